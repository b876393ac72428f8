#!/bin/sh
# Shows Dialnix talking to a modem without a modem: starts the simulated
# modem on a pseudo-terminal and sends it each command in turn. Dialnix's
# output goes through a file, as a script would see it, so it does not
# clear the screen; what it wrote on standard error follows, less the
# failure line its output already holds.
#
# usage: tools/modemsim/demo.sh [BUILD_DIR] [COMMAND ...]
#   BUILD_DIR  the build tree holding dialnix and modemsim (default build/release)
#   COMMAND    modem commands to send (default: ATI3 AT&V)
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build/release
if [ $# -gt 0 ] && [ -d "$1" ]; then
  build=$1
  shift
fi
dialnix=$build/src/dialnix/dialnix
modemsim=$build/tools/modemsim/modemsim
for program in "$dialnix" "$modemsim"; do
  if [ ! -x "$program" ]; then
    echo "demo.sh: $program is missing; build first (cmake --preset release && cmake --build --preset release)" >&2
    exit 1
  fi
done
[ $# -gt 0 ] || set -- ATI3 'AT&V'

work=$(mktemp -d "${TMPDIR:-/tmp}/dialnix-demo.XXXXXX") || exit 1
: "${work:?}"
sim=
finish() {
  [ -n "$sim" ] && kill "$sim" 2>/dev/null && wait "$sim" 2>/dev/null
  rm -rf -- "${work:?}"
}
trap finish EXIT
trap 'exit 130' INT TERM

# The simulator prints the terminal it answers on as its first line.
"$modemsim" --pty >"$work/line" &
sim=$!
tries=0
while [ ! -s "$work/line" ]; do
  tries=$((tries + 1))
  if [ $tries -gt 50 ] || ! kill -0 "$sim" 2>/dev/null; then
    echo "demo.sh: the simulated modem did not start" >&2
    exit 1
  fi
  sleep 0.1
done
line=$(head -n 1 "$work/line")
echo "Simulated modem on $line (FOSSIL_COM1=$line)"

status=0
shown=no
for command in "$@"; do
  printf "\\n\$ dialnix 1 '%s'\\n" "$command"
  FOSSIL_COM1=$line "$dialnix" 1 "$command" >"$work/stdout" 2>"$work/stderr" </dev/null || status=$?
  # The title lines once, for the first command.
  if [ "$shown" = yes ]; then
    awk 'NR == 1 { first = $0; next }
         NR == 2 { if ($0 ~ /^Sidecar v /) { dropped = 1; next } print first }
         NR == 3 && dropped && $0 == "" { next }
         { print }
         END { if (NR == 1) print first }' "$work/stdout"
  else
    cat -- "$work/stdout"
  fi
  shown=yes
  awk 'FILENAME == ARGV[1] { out[++n] = $0; next }
       { for (i = 1; i <= n; i++) if (index(out[i], $0)) next; print }' "$work/stdout" "$work/stderr" >&2
done
exit $status
