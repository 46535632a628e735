#!/usr/bin/env bash
# The floor check fails on what it is there to find: in a copy of src/, an
# include planted in each folder's code that reaches a floor above it (or
# the other front end, or the tests' support), and a call from a lower
# floor's object into a function a higher floor defines. The unchanged
# copy passes.
# Usage: tests/floors_check.sh [C++ COMPILER]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cxx=${1:-c++}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$here/src" "$work/src"
check() { SCENARIO_FLOORS_ROOT="$work" bash "$here/scripts/check_floors.sh" "$@"; }

failed=0
if ! out=$(check 2>&1); then
  echo "the unchanged sources do not pass:"
  echo "$out"
  failed=1
fi

# Each folder, and a header of a floor above it.
planted=(
  "base format/records.h"
  "format scenario/scenario_state.h"
  "scenario reader/reading.h"
  "reader track/memorizza_percorso.h"
  "track documents/documents.h"
  "documents run/run.h"
  "documents tool/platform/system.h"
  "run tool/cli/messages.h"
  "tool/platform run/run.h"
  "tool/platform tool/diagnostics/rendered.h"
  "tool/diagnostics tool/session/options.h"
  "tool/session tool/report/html_report.h"
  "tool/inspect tool/editor/editor_text.h"
  "tool/report tool/serve/live_session.h"
  "tool/editor tool/cli/messages.h"
  "tool/serve tool/cli/messages.h"
  "tool/cli tool/commands/command_list.h"
  "tool/commands support/temp_folder.h"
)
for p in "${planted[@]}"; do
  read -r folder header <<<"$p"
  file="$work/src/$folder/planted.h"
  printf '#pragma once\n#include "%s"\n' "$header" >"$file"
  if out=$(check 2>&1); then
    echo "an include of $header in src/$folder passes the check"
    failed=1
  elif [[ "$out" != *"src/$folder/planted.h includes"* ]]; then
    echo "the check fails on an include of $header in src/$folder without naming it:"
    echo "$out"
    failed=1
  fi
  rm "$file"
done

# A call up: the reader calls a function the command line defines, through
# a declaration of its own.
objects="$work/build/CMakeFiles/planted.dir/src"
mkdir -p "$objects/reader" "$objects/tool/cli"
echo 'void upward(); void reads() { upward(); }' >"$work/call.cpp"
echo 'void upward() {}' >"$work/called.cpp"
"$cxx" -c "$work/call.cpp" -o "$objects/reader/call.cpp.o"
"$cxx" -c "$work/called.cpp" -o "$objects/tool/cli/called.cpp.o"
if out=$(check "$work/build" 2>&1); then
  echo "a call from src/reader into src/tool/cli passes the check"
  failed=1
elif [[ "$out" != *"reader/call.cpp.o uses upward()"* ]]; then
  echo "the check fails on a call up without naming it:"
  echo "$out"
  failed=1
fi
# The same two objects the other way round are in order.
mv "$objects/reader/call.cpp.o" "$objects/tool/cli/call.cpp.o"
mv "$objects/tool/cli/called.cpp.o" "$objects/reader/called.cpp.o"
if ! out=$(check "$work/build" 2>&1); then
  echo "a call from src/tool/cli into src/reader fails the check:"
  echo "$out"
  failed=1
fi
exit "$failed"
