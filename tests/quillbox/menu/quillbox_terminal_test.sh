#!/bin/sh
# Quillbox in a real terminal: an 80 x 25 tmux window over a made-up
# system. Opens the Bulletin Boards menu, converts RemoteAccess, leaves
# with Esc; then the exit code is 0, Folder.Cfg is as expected and the
# work file is gone.
#   quillbox_terminal_test.sh QUILLBOX FIXTURE
set -u
. "$(dirname "$0")/../../support/tmux_window.sh"
quillbox=$(abs "$1")
fixture=$(abs "$2")
skip_without_tmux

dir=$(mktemp -d "${TMPDIR:-/tmp}/quillbox-terminal-XXXXXX") || exit 1
: "${dir:?}"
trap cleanup EXIT
converted() { cmp -s "$dir/IM/Folder.Cfg" "$dir/expected/Folder.Cfg"; }
ended() { [ -s "$dir/exit" ]; }

"$fixture" "$dir" || fail "the fixture could not be written"

export LC_ALL=C.UTF-8
printf 'set -g status off\nset -g escape-time 0\n' > "$dir/tmux.conf"
cat > "$dir/run.sh" <<RUN
cd "$dir/work" || exit 99
DOSDRIVE_C="$dir" IM='C:\\IM' RA='C:\\RA' "$quillbox"
echo \$? > "$dir/exit"
RUN
tm -f "$dir/tmux.conf" new-session -d -s qb -x 80 -y 25 "sh '$dir/run.sh'" || fail "tmux could not start"

wait_for screen_has "Convert BBS Configuration Files" || fail "the main screen did not appear"
screen_has "Bulletin Boards" || fail "no top bar"
[ -f "$dir/work/QUILLBOX.DAT" ] || fail "no work file while running"

tm send-keys -t qb b
wait_for screen_has "Remote Access" || fail "the Bulletin Boards menu did not open"
tm send-keys -t qb r
wait_for converted || fail "Folder.Cfg is not what the conversion must write"

tm send-keys -t qb Escape
sleep 0.3
tm send-keys -t qb Escape
wait_for ended || fail "Quillbox did not end after Esc"

code=$(cat "$dir/exit")
[ "$code" = 0 ] || fail "exit code $code"
converted || fail "Folder.Cfg changed after the conversion"
[ ! -e "$dir/work/QUILLBOX.DAT" ] || fail "the work file was left behind"
echo "quillbox in tmux: converted RemoteAccess and ended with exit code 0"
