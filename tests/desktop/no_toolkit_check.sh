#!/usr/bin/env bash
# The program on a machine without the window's toolkit: FLTK, X11 and the
# libraries they bring are needed only by the window module, loaded at run
# time where a display is named. Checked four ways against a reference run
# with no display, whose six files every other run must match byte for byte:
#   - the program itself links none of the toolkit's libraries, and with no
#     display the dynamic loader maps neither the module nor any of them;
#   - with a display and the toolkit installed, the window opens (nothing on
#     stderr);
#   - with the same display and the toolkit's libraries hidden (a private
#     mount namespace in which each of them reads as an empty file, as on a
#     machine without them), the run does its whole job on the terminal:
#     status 0, the label "Attendere" alone on stderr;
#   - the same with the module absent.
#
# Usage: no_toolkit_check.sh PROGRAM MODULE
# What cannot be had here (Xvfb, namespaces) skips with status 77, except in
# CI, where it fails.
set -uo pipefail

skip() {
  if [[ "${CI:-}" == true ]]; then
    echo "FAIL: $* (CI must run this test)"
    exit 1
  fi
  echo "SKIP: $*"
  exit 77
}
fail() {
  echo "FAIL: $*"
  exit 1
}

[[ $# -eq 2 ]] || fail "usage: no_toolkit_check.sh PROGRAM MODULE"
program=$1
module=$2
command -v Xvfb >/dev/null || skip "Xvfb not found (scripts/setup.sh installs it)"
unshare -rm true 2>/dev/null || skip "no private mount namespace can be had here (unshare -rm)"

work=$(mktemp -d)
xvfb=
cleanup() {
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

libraries() { ldd "$1" | awk '$2 == "=>" && $3 ~ /^\// {print $1 " " $3}'; }
# The toolkit's libraries: those the module loads and the program does not,
# the C library aside (the shell and the tools below need it).
libraries "$program" | awk '{print $1}' | sort >"$work/program_libs"
libraries "$module" | sort | join -v1 - "$work/program_libs" |
  grep -v '^libc\.so\.' >"$work/toolkit"
grep -q '^libfltk' "$work/toolkit" || fail "the module does not load FLTK: $(cat "$work/toolkit")"
if grep -qE 'libfltk|libX11' "$work/program_libs"; then
  fail "the program links the toolkit itself: $(tr '\n' ' ' <"$work/program_libs")"
fi
echo "toolkit libraries: $(awk '{print $1}' "$work/toolkit" | tr '\n' ' ')"

outputs=(Vardelia_Corvessa.dat Vardelia_Corvessa.sim Vardelia_Corvessa_note.txt
  Vardelia_Corvessa_rallentamenti.txt Vardelia_Corvessa_scheda_treno.txt Vardelia_linea.dat)

# Runs a copy of the program (with the module beside it when $3 is "module")
# in folder $1 with DISPLAY $2, through the command prefix in the rest;
# checks status 0 and the six files against the reference, and leaves its
# stderr in $work/$1.err.
run() {
  local name=$1 dir=$work/$1 display=$2 with=$3
  shift 3
  mkdir "$dir" && cp "$program" "$dir/scenario_build" || fail "cannot copy the program"
  [[ $with == module ]] && { cp "$module" "$dir/" || fail "cannot copy the module"; }
  (cd / && env DISPLAY="$display" "$@" timeout 30 "$dir/scenario_build" </dev/null \
    >/dev/null 2>"$dir.err")
  local status=$?
  [[ $status -eq 0 ]] || fail "$name: status $status: $(cat "$dir.err")"
  [[ $name == reference ]] && return
  local file
  for file in "${outputs[@]}"; do
    cmp -s "$work/reference/$file" "$dir/$file" || fail "$name: $file differs from the reference"
  done
}
expect_label() {
  printf 'Attendere\n' | cmp -s - "$work/$1.err" || fail "$1: stderr '$(cat "$work/$1.err")'"
}

# No display: the loader maps nothing of the toolkit.
run reference "" module env LD_DEBUG=files LD_DEBUG_OUTPUT="$work/loader"
expect_label reference
loaded=$(cat "$work"/loader.* | grep -o 'file=[^ ]*' | sort -u | tr '\n' ' ')
for lib in "$(basename "$module")" $(awk '{print $1}' "$work/toolkit"); do
  [[ $loaded != *"file=$lib "* ]] || fail "with no display the loader mapped $lib: $loaded"
done
echo "no display: the label on stderr, the loader mapped only: $loaded"

Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [[ $(wc -l <"$work/display") -ge 1 ]] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
[[ $(wc -l <"$work/display") -ge 1 ]] || skip "Xvfb did not start: $(tail -3 "$work/xvfb.log")"
display=":$(head -1 "$work/display")"
unset XAUTHORITY

run window "$display" module
[[ ! -s $work/window.err ]] || fail "with the toolkit the window did not open: $(cat "$work/window.err")"
echo "display $display, toolkit installed: the window opened, the six files as the reference"

# Each of the toolkit's libraries an empty file, in a namespace of the run's own.
hide=""
while read -r _ path; do
  hide+="mount --bind /dev/null $(printf '%q' "$(readlink -f "$path")") && "
done <"$work/toolkit"
run hidden "$display" module unshare -rm sh -c "${hide}exec \"\$0\" \"\$@\""
expect_label hidden
echo "display $display, toolkit hidden: status 0, the label on stderr, the six files as the reference"

run absent "$display" none
expect_label absent
echo "display $display, module absent: status 0, the label on stderr, the six files as the reference"
echo "without the toolkit: all checks passed"
