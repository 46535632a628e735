#!/usr/bin/env bash
# The folders of src/ are floors, bottom up, in the README's order: the core
# (base, format, scenario, reader, track, documents), then its two front
# ends side by side, the one-shot program (run) and the tool, whose own
# folders are floors again (platform, diagnostics, session, inspect and
# report, editor and serve, cli, commands, and the tool's main at the top).
# A file may include headers of its own floor and lower ones, never a
# higher one, and neither front end the other's. Tests (*_test.cpp) may
# reach higher, to build what they test; nothing in src/ includes the tests'
# support.
#
# Given a build folder, the compiled objects are checked too: no object of
# a floor calls a function (or uses a variable) defined in a higher one,
# which catches a call up through a header of a lower floor that a higher
# floor implements.
#
# Prints each breach and fails when there is one.
# Usage: scripts/check_floors.sh [BUILD_FOLDER] (run from anywhere; with
# SCENARIO_FLOORS_ROOT set, the tree checked is that folder instead).
set -euo pipefail
root=${SCENARIO_FLOORS_ROOT:-$(cd "$(dirname "$0")/.." && pwd)}
build=${1:-}
cd "$root"

# The floor of each folder of src/ ("reader", "tool/cli", "tool" for the
# tool's main); run lies beside the tool, level with its lowest floor.
declare -A floor=(
  [base]=1 [format]=2 [scenario]=3 [reader]=4 [track]=5 [documents]=6
  [run]=7
  [tool/platform]=7 [tool/diagnostics]=8 [tool/session]=9
  [tool/inspect]=10 [tool/report]=10 [tool/editor]=11 [tool/serve]=11
  [tool/cli]=12 [tool/commands]=13 [tool]=14
)

# Whether a file of the folder $1 may use what the folder $2 holds: the
# same folder, or a lower floor of the core or of its own front end.
allowed() {
  [ "$1" = "$2" ] && return 0
  case "$1:$2" in run:tool* | tool*:run) return 1 ;; esac
  [ "${floor[$2]}" -lt "${floor[$1]}" ]
}

broken=0

# --- includes ---------------------------------------------------------------
# Every include of every file, "FILE:PATH", in one pass.
while IFS=: read -r file path; do
  folder=${file#src/}
  folder=${folder%/*}
  if [ -z "${floor[$folder]:-}" ]; then
    echo "check_floors: no floor for the folder src/$folder" >&2
    exit 2
  fi
  test_file=0
  case "$file" in *_test.cpp) test_file=1 ;; esac
  first=${path%%/*}
  case "$first" in
    tool)
      rest=${path#tool/}
      if [[ "$rest" == */* ]]; then included="tool/${rest%%/*}"; else included=tool; fi
      ;;
    support)
      if [ "$test_file" = 0 ]; then
        echo "$file includes the tests' support ($path): test code belongs in tests/"
        broken=1
      fi
      continue
      ;;
    *)
      [ -z "${floor[$first]:-}" ] && continue  # a library's header, or a generated one
      included=$first
      ;;
  esac
  [ "$test_file" = 1 ] && continue
  if ! allowed "$folder" "$included"; then
    echo "$file includes $path, from a floor not below its own"
    broken=1
  fi
done < <(find src -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.def' \) -print0 |
  sort -z | xargs -0 sed -n 's@^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*@\1@; T; F; p' |
  paste -d: - -)

# --- calls, in the compiled objects -----------------------------------------
if [ -n "$build" ]; then
  mapfile -t objects < <(find "$build/CMakeFiles" -path '*.dir/src/*.o' \
    ! -path '*/scenario_tests.dir/*' ! -path '*fuzz*' ! -path '*bench*' ! -name '*_test.cpp.o' |
    sort)
  if [ "${#objects[@]}" = 0 ]; then
    echo "check_floors: no object files under $build: build the programs first" >&2
    exit 2
  fi
  # nm -A's lines as "OBJECT KIND SYMBOL".
  split() { awk '{ split($1, f, ":"); print f[1], $(NF - 1), $NF }'; }
  declare -A definer
  while read -r object kind sym; do
    o=${object#*.dir/src/}
    case "$kind" in T | D | B | R) definer[$sym]=${o%/*} ;; esac
  done < <(nm -A -g --defined-only "${objects[@]}" | split)
  while read -r object kind sym; do
    d=${definer[$sym]:-}
    [ -z "$d" ] && continue
    f=${object#*.dir/src/}
    f=${f%/*}
    if ! allowed "$f" "$d"; then
      echo "${object#*.dir/} uses $(c++filt "$sym"), defined in src/$d, a floor not below its own"
      broken=1
    fi
  done < <(nm -A -u "${objects[@]}" | split)
fi
exit "$broken"
