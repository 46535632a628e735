#!/usr/bin/env bash
# How long an author waits in Neovim for the findings of a key typed: the
# Neovim test (tests/editor/nvim_check.sh, headless Neovim with the
# project's set-up against `scenario lsp`) types keys in a train source and
# prints the median time from a key to the findings of the text it made;
# this holds that figure to its budget. Exit status 1 when it is missed or
# the test did not run to its end.
#
#   bench/editor_keystroke.sh SCENARIO_TOOL
set -u
budget_ms=50
here=$(cd "$(dirname "$0")" && pwd)
[[ $# -eq 1 ]] || { echo "usage: editor_keystroke.sh SCENARIO_TOOL" >&2; exit 2; }
out=$(bash "$here/../tests/editor/nvim_check.sh" "$1" 2>&1)
status=$?
line=$(grep -o 'keystroke to findings: median [0-9.]* ms, from [0-9.]* to [0-9.]* ms over [0-9]* keystrokes' <<<"$out")
if [[ $status -ne 0 || -z "$line" ]]; then
  echo "editor_keystroke: the Neovim test ended with status $status:" >&2
  echo "$out" >&2
  exit 1
fi
echo "$line"
median=$(sed -E 's/^keystroke to findings: median ([0-9.]+) ms.*/\1/' <<<"$line")
echo
echo "Budget"
if awk -v m="$median" -v b="$budget_ms" 'BEGIN { exit !(m <= b) }'; then
  printf '  %-58s %8.2f ms <= %8.2f ms met\n' "a key's findings in Neovim, end to end" "$median" "$budget_ms"
else
  printf '  %-58s %8.2f ms <= %8.2f ms MISSED\n' "a key's findings in Neovim, end to end" "$median" "$budget_ms"
  exit 1
fi
