#!/bin/bash
# The watch still records a call under the system unit's sandbox. Where a
# systemd system manager runs and this is root, the watch runs as a
# transient service with the unit's own [Service] settings, as nobody, its
# DOS drive in ReadWritePaths=. Elsewhere the same closures are made by
# hand as far as this machine allows: as root, a mount namespace in which
# every mount is read-only but the drive, no network, nobody's identity,
# no capabilities and no new privileges; for any user, every system call
# the watch makes is one the unit's filter lets through.
# usage: hardened_watch_test.sh UNIT-FOLDER CALLMARK SAMPLESYS
set -u
unit=$1/system/sidecar-callmark@.service.in
callmark=$2
samplesys=$3

# Whether nobody can reach a path: every folder above it must let it pass.
reachable() {
  command -v setpriv >/dev/null &&
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- test -x "$1" 2>/dev/null
}
systemd_run=
[ -d /run/systemd/system ] && [ "$(id -u)" -eq 0 ] && command -v systemd-run >/dev/null && systemd_run=yes
# Below the working folder (the build tree), not in /tmp: the unit gives
# the watch a /tmp of its own. A build tree that nobody cannot reach (a
# clone in a private temporary folder) is left for /var/tmp where the
# sandbox is made by hand; the unit's own /var/tmp is private too.
base=$PWD
if [ "$(id -u)" -eq 0 ] && ! reachable "$base"; then
  [ -z "$systemd_run" ] || { echo "nobody cannot reach $base: the sandboxed service is not tried"; exit 77; }
  base=/var/tmp
fi
dir=$(mktemp -d "$base/hardened-watch.XXXXXX") || exit 1
: "${dir:?}"
chmod 755 "$dir" || exit 1
watch_pid=
finish() {
  [ -n "$watch_pid" ] && kill "$watch_pid" 2>/dev/null && wait "$watch_pid" 2>/dev/null
  [ -n "${service:-}" ] && systemctl stop "$service" >/dev/null 2>&1
  rm -rf -- "${dir:?}"
}
trap finish EXIT
"$samplesys" "$dir/drive" >/dev/null || { echo "samplesys failed"; exit 1; }
# The program as nobody can start it, wherever the build lies.
if [ "$(id -u)" -eq 0 ] && ! reachable "$callmark"; then
  cp -- "$callmark" "$dir/callmark" && chmod 755 "$dir/callmark" || exit 1
  callmark=$dir/callmark
fi
lastcall=$dir/drive/IM/SYSTEM/LastCall.IM
callers=$dir/drive/SBBS/Callers.BBS
cp -- "$lastcall" "$dir/before"
# The unit's sandbox settings: [Service] less what starts the program.
settings=$(sed -n '/^\[Service\]/,/^\[/p' "$unit" |
  grep -E '^[A-Za-z]+=' | grep -vE '^(Type|User|EnvironmentFile|ExecStart|Restart|RestartSec)=')
[ -n "$settings" ] || { echo "$unit: no [Service] settings"; exit 1; }

# One call: the BBS rewrites its caller file, then the watch's line and
# the changed last-call file are waited for.
call_recorded() {
  local tries=0
  cat -- "$dir/callers" >"$callers" || return 1
  until [ "$(grep -c '#1 SBBS' "$dir/out" 2>/dev/null)" -ge 1 ] && ! cmp -s "$lastcall" "$dir/before"; do
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || return 1
    sleep 0.1
  done
}
cp -- "$callers" "$dir/callers"
started() {
  local tries=0
  until grep -q 'Waiting for calls' "$dir/out" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || { echo "the watch did not start"; cat "$dir/out" "$dir/err" 2>/dev/null; return 1; }
    sleep 0.1
  done
}
: >"$dir/out"
env_vars=(DOSDRIVE_C="$dir/drive" IM='C:\IM' SBBS='C:\SBBS' TZ=UTC)

if [ -n "$systemd_run" ]; then
  chown -R nobody: "$dir/drive" || exit 1
  service=sidecar-hardened-watch-$$.service
  props=()
  while IFS= read -r line; do props+=(-p "$line"); done <<<"$settings"
  for v in "${env_vars[@]}"; do props+=(-p "Environment=$v"); done
  systemd-run --quiet --unit="$service" -p User=nobody -p "ReadWritePaths=$dir/drive" \
    -p "StandardOutput=file:$dir/out" "${props[@]}" "$callmark" --watch '#1' SBBS ||
    { echo "systemd-run could not start the watch"; exit 1; }
  started || exit 1
  call_recorded || { echo "the watch as a sandboxed service recorded no call"; cat "$dir/out"; exit 1; }
  systemctl stop "$service"
  result=$(systemctl show -p Result --value "$service" 2>/dev/null)
  echo "the watch records a call as a transient service with the unit's settings (result: ${result:-gone})"
  exit 0
fi

command -v strace >/dev/null || { echo "no systemd manager and no strace: the sandboxed watch is not tried"; exit 77; }
command -v systemd-analyze >/dev/null || { echo "no systemd-analyze: the unit's system call filter is not known"; exit 77; }
# The filter's calls, its groups opened: allowed from the first
# SystemCallFilter= line's groups, less those of the ~ line.
expand() {
  systemd-analyze syscall-filter "$@" 2>/dev/null | awk '
    /^@/ { next } /^ *#/ { next }
    { gsub(/^[ \t]+/, ""); if ($0 != "" && $0 !~ /^@/) print }' | sort -u
}
filters=$(grep '^SystemCallFilter=' "$unit")
allow=$(printf '%s\n' "$filters" | sed -n 's/^SystemCallFilter=\([^~].*\)$/\1/p')
deny=$(printf '%s\n' "$filters" | sed -n 's/^SystemCallFilter=~\(.*\)$/\1/p')
# Each group names its nested groups by name: open them too.
open_groups() {
  local groups=$1 seen="" g
  while [ -n "$groups" ]; do
    set -- $groups
    g=$1; shift; groups="$*"
    case " $seen " in *" $g "*) continue ;; esac
    seen="$seen $g"
    groups="$groups $(systemd-analyze syscall-filter "$g" 2>/dev/null | sed -n 's/^ *\(@[a-z-]*\)$/\1/p' | tr '\n' ' ')"
  done
  # shellcheck disable=SC2086
  expand $seen
}
open_groups "$allow" >"$dir/allowed"
[ -n "$deny" ] && open_groups "$deny" >"$dir/denied"
touch "$dir/denied"
[ -s "$dir/allowed" ] || { echo "systemd-analyze listed no system calls for $allow"; exit 1; }

done_what="strace on the watch"
mkdir "$dir/log" || exit 1
run=(strace -f -qq -o "$dir/log/trace" -- "$callmark" --watch '#1' SBBS)
if [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null && command -v setpriv >/dev/null; then
  chown -R nobody: "$dir" || exit 1
  # Every mount read-only, then the drive writable again; /proc and /dev
  # as they were, as the unit's own protections cover them.
  cat >"$dir/sandbox" <<'SANDBOX'
mount --make-rprivate / || exit 1
awk '{ print $2 }' /proc/self/mounts | grep -vE '^/(proc|dev|sys)(/|$)' | sort -u | while read -r m; do
  mount -o remount,bind,ro "$m" 2>/dev/null
done
# The drive, and the folder of strace's log.
for rw in "$DRIVE" "$LOG"; do
  mount --bind "$rw" "$rw" && mount -o remount,bind,rw "$rw" || exit 1
done
[ ! -w /usr ] || { echo "/usr is still writable"; exit 1; }
shift
exec "$@"
SANDBOX
  run=(unshare --mount --net --ipc --uts -- env DRIVE="$dir/drive" LOG="$dir/log" sh "$dir/sandbox" -
       setpriv --reuid=nobody --regid=nogroup --clear-groups --bounding-set=-all --inh-caps=-all --no-new-privs --
       "${run[@]}")
  done_what="the watch as nobody, with no capabilities, no new privileges, no network and every mount but the drive read-only, under strace"
fi
env "${env_vars[@]}" "${run[@]}" >"$dir/out" 2>"$dir/err" &
watch_pid=$!
started || exit 1
call_recorded || { echo "the sandboxed watch recorded no call"; cat "$dir/out" "$dir/err"; exit 1; }
# SIGTERM to callmark itself, the traced child; strace ends with it.
pid=$(awk '/execve\(/ && $0 ~ /callmark/ { print $1; exit }' "$dir/log/trace")
[ -n "$pid" ] && kill -TERM "$pid"
wait "$watch_pid"
rc=$?
watch_pid=
[ "$rc" -eq 0 ] || { echo "the sandboxed watch ended with $rc after SIGTERM"; cat "$dir/err"; exit 1; }

# The calls made from callmark's start on.
sed -n "/^$pid  *execve(/,\$p" "$dir/log/trace" | sed -n 's/^[0-9]*  *\([a-z0-9_]*\)(.*/\1/p' | sort -u >"$dir/used"
outside=$(comm -23 "$dir/used" "$dir/allowed"; comm -12 "$dir/used" "$dir/denied")
if [ -n "$outside" ]; then
  echo "the watch makes system calls the unit's filter refuses: $(echo $outside)"
  exit 1
fi
echo "recorded a call with $done_what; its $(wc -l <"$dir/used") system calls all pass the unit's filter"
