#!/bin/sh
# The Debian package of this build passes lintian with no error, no
# warning and no note of a program built without hardening. Skips (77)
# where lintian is not installed.
# usage: lintian_test.sh CPACK BUILD_DIR
set -u
cpack=$1
build=$2
command -v lintian >/dev/null || { echo "lintian is not installed: the package is not checked"; exit 77; }
dir=$(mktemp -d "${TMPDIR:-/tmp}/sidecar-lintian.XXXXXX") || exit 1
: "${dir:?}"
trap 'rm -rf -- "${dir:?}"' EXIT
"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$dir" >"$dir/cpack.log" 2>&1 || {
  tail -n 20 "$dir/cpack.log"
  exit 1
}
set -- "$dir"/sidecar_*.deb
[ -f "$1" ] || { echo "cpack wrote no sidecar_*.deb"; exit 1; }
lintian --allow-root --display-info --tag-display-limit 0 "$1" >"$dir/tags" 2>/dev/null
if grep -q -e '^[EW]: ' -e ' hardening-' "$dir/tags"; then
  grep -e '^[EW]: ' -e ' hardening-' "$dir/tags"
  exit 1
fi
echo "lintian: $(basename "$1"): 0 errors, 0 warnings, no hardening notes"
