#!/bin/sh
# Checks Callmark's units with systemd-analyze, on copies of their
# templates that start this build's callmark: the system unit with the
# system manager's verify and the user unit with the user manager's (any
# complaint fails), the system unit with the drop-in README shows beside
# it, and the system unit's exposure in `systemd-analyze security`, which
# must be 2.5 or less. Without
# systemd-analyze it is skipped (77).
# Usage: verify_unit.sh UNIT-FOLDER CALLMARK-PROGRAM
set -u
units=$1
program=$2
if ! command -v systemd-analyze >/dev/null 2>&1; then
  echo "systemd-analyze is not installed: the units are not checked"
  exit 77
fi
dir=$(mktemp -d "${TMPDIR:-/tmp}/sidecar-unit-XXXXXX") || exit 1
: "${dir:?}"
trap 'rm -rf -- "${dir:?}"' EXIT
mkdir -m 700 "${dir:?}/run" || exit 1
status=0
for manager in system user; do
  mkdir "${dir:?}/$manager" || exit 1
  copy="${dir:?}/$manager/sidecar-callmark@1.service"
  sed "s|@CALLMARK_PROGRAM@|$program|g" "$units/$manager/sidecar-callmark@.service.in" > "$copy" || exit 1
  if [ "$manager" = system ]; then
    mkdir "$copy.d" && printf '[Service]\nUser=sysop\nReadWritePaths=/home/sysop/dosbox\n' >"$copy.d/drive.conf" || exit 1
  fi
  if ! grep -q "^ExecStart=$program --watch #%i " "$copy"; then
    echo "$manager unit: no ExecStart line that starts callmark --watch"
    status=1
  fi
  said=$(XDG_RUNTIME_DIR="${dir:?}/run" HOME="$dir" systemd-analyze "--$manager" verify --man=no "$copy" 2>&1) || said="${said:-failed}"
  if [ -n "$said" ]; then
    echo "systemd-analyze --$manager verify: $said"
    status=1
  fi
done

# The exposure as systemd-analyze prints it, "... level for UNIT: 0.6 SAFE".
level=$(systemd-analyze security --offline=yes "${dir:?}/system/sidecar-callmark@1.service" 2>&1 |
  sed -n 's/^.*Overall exposure level for [^:]*: \([0-9.]*\) .*$/\1/p')
if [ -z "$level" ]; then
  echo "systemd-analyze security gave no exposure level for the system unit"
  status=1
elif ! awk -v level="$level" 'BEGIN { exit !(level <= 2.5) }'; then
  echo "the system unit's exposure is $level, above 2.5"
  status=1
fi
[ "$status" -eq 0 ] && echo "the units pass systemd-analyze verify; the system unit's exposure is $level"
exit "$status"
