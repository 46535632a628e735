#!/usr/bin/env bash
# `scenario lsp` with a real editor as its client: Debian's Neovim, headless,
# driven by nvim_check.lua. Skipped (status 77) where Neovim is missing,
# except in CI (CI=true): scripts/setup.sh installs it.
#
#   nvim_check.sh SCENARIO_TOOL
set -u
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v nvim >/dev/null 2>&1; then
  if [ "${CI:-}" = "true" ]; then
    echo "editor_nvim: Neovim is not installed; CI must run this test" >&2
    exit 1
  fi
  echo "editor_nvim: skipped: Neovim is not installed (run scripts/setup.sh)"
  exit 77
fi
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
"$1" new "$folder/D" >/dev/null 2>&1 || { echo "editor_nvim: scenario new failed" >&2; exit 1; }
# No user configuration, no shada, no swap files: the editor as shipped,
# with the project's Neovim set-up loaded by the script.
SCENARIO_TOOL="$1" SCENARIO_FOLDER="$folder/D" \
  SCENARIO_PLUGIN="$here/../../editors/neovim/scenario.lua" timeout 120 \
  nvim --headless -u NONE -i NONE -n -c "luafile $here/nvim_check.lua" </dev/null
