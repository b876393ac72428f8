#!/bin/sh
# The built programs answer --help, -h and --version as their only
# argument before anything else: exit 0, the text on standard output,
# nothing on standard error, no file of the sample system read into a
# change, no screen cleared (one case on a pseudo-terminal). Then the exit
# codes a script relies on: a callmark mode not known ends with 1, and a
# failure line reaches standard error only when the screen is redirected.
# usage: program_info_test.sh SAMPLESYS PROGRAM...
set -u
samplesys=$1
shift
dir=$(mktemp -d "${TMPDIR:-/tmp}/sidecar-info.XXXXXX") || exit 1
: "${dir:?}"
trap 'rm -rf -- "${dir:?}"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

"$samplesys" "$dir/sample" >/dev/null || { echo "samplesys failed" >&2; exit 1; }
# shellcheck disable=SC1091
. "$dir/sample/sidecar.env"
# A line that a program must not open: an --help that reached the
# program's flow would fail on it.
export FOSSIL_COM1="$dir/no-such-line"
cd "$dir/sample" || exit 1
snapshot() { find . -printf '%p %s %T@ %m\n' | sort; }
snapshot >"$dir/before"
esc=$(printf '\033')

for program in "$@"; do
  name=$(basename "$program")
  for option in --help -h --version; do
    "$program" "$option" >"$dir/out" 2>"$dir/err"
    rc=$?
    [ "$rc" -eq 0 ] || fail "$name $option ended with $rc"
    [ ! -s "$dir/err" ] || fail "$name $option wrote to standard error: $(head -n 3 "$dir/err")"
    ! grep -q "$esc" "$dir/out" || fail "$name $option wrote an escape sequence"
    if [ "$option" = --version ]; then
      [ "$(cat "$dir/out")" = "$name (Sidecar) 0.90" ] || fail "$name --version wrote '$(cat "$dir/out")'"
    else
      head -n 1 "$dir/out" | grep -q "^$name - " || fail "$name $option: first line '$(head -n 1 "$dir/out")'"
      grep -q '^Usage:$' "$dir/out" || fail "$name $option has no Usage section"
      grep -q '^Exit codes:$' "$dir/out" || fail "$name $option has no Exit codes section"
    fi
  done
done
snapshot | diff "$dir/before" - >"$dir/changes" || fail "an info option changed the sample: $(head -n 5 "$dir/changes")"

# Not the sole argument: refused (exit 2), and no help is shown.
for program in "$@"; do
  name=$(basename "$program")
  case $name in callmark | grabwise | sidecar-inspect) ;; *) continue ;; esac
  "$program" --help extra >"$dir/out" 2>&1 </dev/null
  ! grep -q "^$name - " "$dir/out" || fail "$name took --help with a second argument"
done

# What a script learns from callmark with its screen sent away.
callmark=
for program in "$@"; do [ "$(basename "$program")" = callmark ] && callmark=$program; done
if [ -n "$callmark" ]; then
  "$callmark" '#1' RAA >/dev/null 2>"$dir/err"
  rc=$?
  [ "$rc" -eq 1 ] || fail "callmark with a mode not known ended with $rc"
  [ "$(cat "$dir/err")" = "Callmark #node bbsmode [/History]" ] || fail "callmark's usage on stderr: '$(cat "$dir/err")'"
  "$callmark" >/dev/null 2>"$dir/err"
  rc=$?
  [ "$rc" -eq 0 ] && [ ! -s "$dir/err" ] || fail "callmark without arguments: $rc, stderr '$(cat "$dir/err")'"
  IM=/nowhere "$callmark" '#1' RA >/dev/null 2>"$dir/err"
  rc=$?
  [ "$rc" -eq 1 ] || fail "callmark without FD.Sys ended with $rc"
  [ "$(cat "$dir/err")" = "/nowhere\\FD.Sys Not Found!" ] || fail "callmark's failure on stderr: '$(cat "$dir/err")'"
fi

# On a pseudo-terminal, where the programs clear the screen: the help of
# the full-screen program comes as plain lines, and nothing is cleared.
if command -v script >/dev/null; then
  for program in "$@"; do
    case $(basename "$program") in quillbox | callmark) ;; *) continue ;; esac
    TERM=xterm script -qec "'$program' --help" /dev/null </dev/null >"$dir/pty" 2>&1
    ! grep -q "$esc" "$dir/pty" || fail "$(basename "$program") --help on a terminal wrote an escape sequence"
    grep -q "^$(basename "$program") - " "$dir/pty" || fail "$(basename "$program") --help on a terminal showed no help"
  done
  # On a terminal the failure is shown once, on the screen only.
  if [ -n "$callmark" ]; then
    script -qec "'$callmark' '#1' RAA 2>'$dir/err'" /dev/null </dev/null >"$dir/pty" 2>&1
    rc=$?
    [ "$rc" -eq 1 ] || fail "callmark on a terminal with a mode not known ended with $rc"
    [ ! -s "$dir/err" ] || fail "callmark on a terminal also wrote to stderr: $(cat "$dir/err")"
    grep -q "Callmark #node bbsmode" "$dir/pty" || fail "callmark on a terminal showed no usage"
  fi
else
  echo "no script(1): the terminal case is not tried"
fi

[ "$failures" -eq 0 ] || exit 1
echo "every program answers --help, -h and --version alone"
