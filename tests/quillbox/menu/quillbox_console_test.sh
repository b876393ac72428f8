#!/bin/sh
# Quillbox on the console of wine, in an 80 x 25 tmux window over a
# made-up system. The top bar follows the arrows, F1 shows the help page,
# B opens the Bulletin Boards menu and R converts RemoteAccess; Esc leaves
# with 0 and the work file gone. With NO_COLOR the highlight is black on
# light grey and nothing else has a colour. Ctrl-C ends the run with 130,
# removes the work file and gives the console back.
#   quillbox_console_test.sh WINE QUILLBOX.EXE FIXTURE.EXE
set -u
. "$(dirname "$0")/../../support/tmux_window.sh"
wine=$1
quillbox=$(abs "$2")
fixture=$(abs "$3")
skip_without_tmux

dir=$(mktemp -d "${TMPDIR:-/tmp}/quillbox-console-XXXXXX") || exit 1
: "${dir:?}"
trap cleanup EXIT
# Wine's drive Z: is the root of this system.
windows_dir="Z:$(printf '%s' "$dir" | tr / '\\')"
screen_lacks() { ! screen_has "$1"; }
converted() { cmp -s "$dir/IM/Folder.Cfg" "$dir/expected/Folder.Cfg"; }
ended() { [ -s "$dir/exit" ]; }
esc=$(printf '\033')
row() { tm capture-pane -e -p -t qb 2>/dev/null | sed -n "$1p"; }
# Black on light grey, as tmux shows it.
reversed() { row "$1" | grep -qE -- "${esc}\[(30m${esc}\[47|47m${esc}\[30|30;47|47;30)m$2"; }
# Wine's first start in a new prefix takes a while: up to 60 s.
wait_long() {
  i=0
  while ! "$@"; do
    i=$((i + 1))
    [ "$i" -ge 600 ] && return 1
    sleep 0.1
  done
}

"$wine" "$fixture" "$windows_dir" || fail "the fixture could not be written"

export LC_ALL=C.UTF-8
printf 'set -g status off\nset -g escape-time 0\n' > "$dir/tmux.conf"
# Ctrl-C reaches every process of the window; the shell lives on to
# record Quillbox's exit code.
start() {
  rm -f "$dir/exit"
  cat > "$dir/run.sh" <<RUN
trap 'echo interrupted' INT
cd "$dir/work" || exit 99
$1 DOSDRIVE_C='$windows_dir' IM='C:\\IM' RA='C:\\RA' "$wine" "$quillbox" 2>"$dir/err"
echo \$? > "$dir/exit"
RUN
  tm -f "$dir/tmux.conf" new-session -d -s qb -x 80 -y 25 "exec sh '$dir/run.sh'" || fail "tmux could not start"
  wait_long screen_has "Convert BBS Configuration Files" || fail "the main screen did not appear"
}
leave() {
  tm send-keys -t qb Escape
  sleep 0.3
  tm send-keys -t qb Escape
  wait_for ended || fail "Quillbox did not end after Esc"
  [ "$(cat "$dir/exit")" = 0 ] || fail "exit code $(cat "$dir/exit") $1"
  [ ! -e "$dir/work/QUILLBOX.DAT" ] || fail "the work file was left behind $1"
  tm kill-server >/dev/null 2>&1
}

start ""
screen_has "Bulletin Boards" || fail "no top bar"
[ -f "$dir/work/QUILLBOX.DAT" ] || fail "no work file while running"
tm send-keys -t qb Right
wait_for screen_has "Convert Mail Tosser Configuration Files" || fail "Right did not move to Mail Tossers"
tm send-keys -t qb Left
wait_for screen_has "Convert BBS Configuration Files" || fail "Left did not move back to Bulletin Boards"
tm send-keys -t qb F1
wait_for screen_has "Press any key to continue" || fail "F1 showed no help page"
tm send-keys -t qb x
wait_for screen_lacks "Press any key" || fail "a key did not close the help page"
tm send-keys -t qb b
wait_for screen_has "Remote Access" || fail "the Bulletin Boards menu did not open"
tm send-keys -t qb r
wait_for converted || fail "Folder.Cfg is not what the conversion must write"
leave ""
converted || fail "Folder.Cfg changed after the conversion"
[ ! -s "$dir/err" ] || fail "standard error: '$(cat "$dir/err")'"

start "NO_COLOR=1"
reversed 1 "Bulletin Boards" || fail "the current menu is not black on light grey"
reversed 25 " *Convert BBS Configuration Files" || fail "the status bar is not black on light grey"
tm send-keys -t qb b
wait_for screen_has "Remote Access" || fail "the Bulletin Boards menu did not open with NO_COLOR"
reversed 3 ".*Remote Access" || fail "the selected item is not black on light grey"
# Only black, light grey and white: none of 31-36, 41-46, 90-96, 100-106.
if tm capture-pane -e -p -t qb | grep -qE "${esc}\[([0-9;]*;)?(3[1-6]|4[1-6]|9[0-6]|10[0-6])(;[0-9;]*)?m"; then
  fail "NO_COLOR left colours on the screen"
fi
leave "with NO_COLOR"

start ""
tm send-keys -t qb b
wait_for screen_has "Remote Access" || fail "the Bulletin Boards menu did not open before Ctrl-C"
tm send-keys -t qb C-c
wait_for ended || fail "Quillbox did not end on Ctrl-C"
[ "$(cat "$dir/exit")" = 130 ] || fail "exit code $(cat "$dir/exit") on Ctrl-C"
[ ! -e "$dir/work/QUILLBOX.DAT" ] || fail "the work file was left behind on Ctrl-C"
wait_for screen_lacks "Remote Access" || fail "the console still shows the menu after Ctrl-C"
echo "quillbox on wine's console: arrows, F1, B and R, NO_COLOR, Esc and Ctrl-C as on a terminal"
