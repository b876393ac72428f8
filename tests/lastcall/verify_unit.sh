#!/bin/sh
# Checks the Callmark unit with systemd-analyze verify, for the system and
# the user service manager, on a copy of its template that starts this
# build's callmark. Any complaint fails the check; without systemd-analyze
# it is skipped (77).
# Usage: verify_unit.sh UNIT-TEMPLATE CALLMARK-PROGRAM
set -u
unit=$1
program=$2
if ! command -v systemd-analyze >/dev/null 2>&1; then
  echo "systemd-analyze is not installed: the unit is not checked"
  exit 77
fi
dir=$(mktemp -d "${TMPDIR:-/tmp}/sidecar-unit-XXXXXX") || exit 1
: "${dir:?}"
trap 'rm -rf -- "${dir:?}"' EXIT
mkdir -m 700 "${dir:?}/run" || exit 1
copy="${dir:?}/sidecar-callmark@1.service"
sed "s|@CALLMARK_PROGRAM@|$program|g" "$unit" > "$copy" || exit 1
if ! grep -q "^ExecStart=$program --watch #%i " "$copy"; then
  echo "$unit: no ExecStart line that starts callmark --watch"
  exit 1
fi
status=0
for manager in --system --user; do
  ok=yes
  said=$(XDG_RUNTIME_DIR="${dir:?}/run" HOME="$dir" systemd-analyze "$manager" verify --man=no "$copy" 2>&1) || ok=no
  if [ "$ok" = no ] || [ -n "$said" ]; then
    echo "systemd-analyze $manager verify: ${said:-failed}"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "the unit passes systemd-analyze verify for the system and the user manager"
exit "$status"
