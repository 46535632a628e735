#!/usr/bin/env bash
# The TextMate grammar of editors/vscode with VS Code's own tokenizer
# (grammar_check.mjs) on the built-in documents. Skipped (status 77) where
# Node.js or the npm packages are missing, except in CI (CI=true):
# scripts/setup.sh installs them.
#
#   grammar_check.sh SCENARIO_TOOL
set -u
here=$(cd "$(dirname "$0")" && pwd)
missing() {
  if [ "${CI:-}" = "true" ]; then
    echo "editor_grammar: $1; CI must run this test" >&2
    exit 1
  fi
  echo "editor_grammar: skipped: $1"
  exit 77
}
command -v node >/dev/null 2>&1 || missing "Node.js is not installed (run scripts/setup.sh)"
[ -f "$here/node_modules/vscode-textmate/package.json" ] ||
  missing "vscode-textmate is not installed (run scripts/setup.sh)"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
"$1" new "$folder/D" >/dev/null 2>&1 || { echo "editor_grammar: scenario new failed" >&2; exit 1; }
node "$here/grammar_check.mjs" "$here/../../editors/vscode/syntaxes/scenario.tmLanguage.json" \
  "$folder"/D/*_linea.txt "$folder"/D/*-.txt
