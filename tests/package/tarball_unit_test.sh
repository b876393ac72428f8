#!/bin/sh
# The portable tarball's install step writes Callmark's units so that they
# start the tarball's own callmark, wherever it was unpacked (a folder
# name with a space and a % included), and systemd-analyze verify passes
# on both. Given a tarball it unpacks that; given a source tree and a
# callmark it lays the tarball's folders out from them, as cpack does.
# Without systemd-analyze it is skipped (77).
# usage: tarball_unit_test.sh TARBALL
#        tarball_unit_test.sh --layout SOURCE-DIR CALLMARK
set -u
command -v systemd-analyze >/dev/null 2>&1 || { echo "systemd-analyze is not installed: the tarball's unit is not checked"; exit 77; }
dir=$(mktemp -d "${TMPDIR:-/tmp}/sidecar-tarball-XXXXXX") || exit 1
: "${dir:?}"
trap 'rm -rf -- "${dir:?}"' EXIT
where="${dir:?}/un packed 100%"
mkdir -p -- "$where" "$dir/run" || exit 1
chmod 700 "$dir/run"
if [ "$1" = --layout ]; then
  top=$where/sidecar
  mkdir -p -- "$top/bin" "$top/share/sidecar/systemd/system" "$top/share/sidecar/systemd/user" || exit 1
  cp -- "$3" "$top/bin/callmark" &&
    cp -- "$2/systemd/install-unit" "$top/share/sidecar/" &&
    cp -- "$2/systemd/system/sidecar-callmark@.service.in" "$top/share/sidecar/systemd/system/" &&
    cp -- "$2/systemd/user/sidecar-callmark@.service.in" "$top/share/sidecar/systemd/user/" || exit 1
else
  tar -xzf "$1" -C "$where" || exit 1
  set -- "$where"/*/
  [ $# -eq 1 ] && [ -d "$1" ] || { echo "the tarball does not hold one folder"; exit 1; }
  top=${1%/}
fi
[ -x "$top/share/sidecar/install-unit" ] || { echo "the tarball has no share/sidecar/install-unit"; exit 1; }
if grep -rqs '_CPack_Packages' "$top"; then
  echo "the tarball names cpack's staging folder: $(grep -rls '_CPack_Packages' "$top")"
  exit 1
fi
status=0
for manager in system user; do
  out=$dir/$manager
  "$top/share/sidecar/install-unit" "--$manager" "$out" >/dev/null || { echo "install-unit --$manager failed"; exit 1; }
  unit=$out/sidecar-callmark@.service
  # As systemd reads it: the specifier %% is one %.
  start=$(sed -n 's/^ExecStart=//p' "$unit")
  want="\"$top/bin/callmark\" --watch #%i"
  want=$(printf '%s' "$want" | sed 's/%\([^i]\)/%%\1/g; s/%$/%%/')
  case $start in
    "$want "*) ;;
    *) echo "the $manager unit starts '$start', not the tarball's callmark"; status=1 ;;
  esac
  cp -- "$unit" "$out/sidecar-callmark@1.service" || exit 1
  said=$(XDG_RUNTIME_DIR="$dir/run" HOME="$dir" systemd-analyze "--$manager" verify --man=no "$out/sidecar-callmark@1.service" 2>&1) || said=${said:-failed}
  if [ -n "$said" ]; then
    echo "systemd-analyze --$manager verify: $said"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "the tarball's install step writes units that start its own callmark and pass systemd-analyze verify"
exit "$status"
