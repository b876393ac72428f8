#!/bin/sh
# Quillbox in two kinds of terminal, in an 80 x 25 tmux window over a
# made-up system. With NO_COLOR the screen holds no colour: the current
# menu, the selected item, the status bar and the banner are in reverse
# video. With a TERM that has no terminfo description Quillbox ends with
# 1 and its line on standard error says to install ncurses-term.
#   quillbox_terminal_kinds_test.sh QUILLBOX FIXTURE
set -u
. "$(dirname "$0")/../../support/tmux_window.sh"
quillbox=$(abs "$1")
fixture=$(abs "$2")
skip_without_tmux

dir=$(mktemp -d "${TMPDIR:-/tmp}/quillbox-kinds-XXXXXX") || exit 1
: "${dir:?}"
trap cleanup EXIT
ended() { [ -s "$dir/exit" ]; }
esc=$(printf '\033')
# The rows of the screen with their attributes, as tmux shows them.
row() { tm capture-pane -e -p -t qb 2>/dev/null | sed -n "$1p"; }
reversed() { row "$1" | grep -qF -- "${esc}[7m$2"; }

"$fixture" "$dir" || fail "the fixture could not be written"
export LC_ALL=C.UTF-8
printf 'set -g status off\nset -g escape-time 0\n' > "$dir/tmux.conf"
cat > "$dir/run.sh" <<RUN
cd "$dir/work" || exit 99
NO_COLOR=1 DOSDRIVE_C="$dir" IM='C:\\IM' RA='C:\\RA' "$quillbox"
echo \$? > "$dir/exit"
RUN
tm -f "$dir/tmux.conf" new-session -d -s qb -x 80 -y 25 "sh '$dir/run.sh'" || fail "tmux could not start"

wait_for screen_has "Convert BBS Configuration Files" || fail "the main screen did not appear"
reversed 1 "Bulletin Boards" || fail "the current menu is not in reverse video"
reversed 12 " InterMail Message Folder Converter" || fail "the banner is not in reverse video"
reversed 25 "Convert BBS Configuration Files" || fail "the status bar is not in reverse video"
tm send-keys -t qb b
wait_for screen_has "Remote Access" || fail "the Bulletin Boards menu did not open"
reversed 3 " Remote Access " || fail "the selected item is not in reverse video"
# No foreground or background colour anywhere: 30-37, 39 aside (the
# default), 40-47, 49 aside, 90-97, 100-107, or 256 colours.
if tm capture-pane -e -p -t qb | grep -qE "${esc}\[([0-9;]*;)?(3[0-8]|4[0-8]|9[0-7]|10[0-7])(;[0-9;]*)?m"; then
  fail "NO_COLOR left colours on the screen"
fi
tm send-keys -t qb Escape
sleep 0.3
tm send-keys -t qb Escape
wait_for ended || fail "Quillbox did not end after Esc"
[ "$(cat "$dir/exit")" = 0 ] || fail "exit code $(cat "$dir/exit") with NO_COLOR"
tm kill-server >/dev/null 2>&1

# A terminal that nothing here describes. ncurses keeps the little it
# allocated for a terminal it then could not set up; a sanitized build's
# leak check is told so, and of nothing else.
rm -f "$dir/exit"
printf 'leak:new_prescr\n' > "$dir/lsan.supp"
cat > "$dir/run.sh" <<RUN
cd "$dir/work" || exit 99
LSAN_OPTIONS=suppressions="$dir/lsan.supp":print_suppressions=0 TERM=sidecar-no-such-terminal DOSDRIVE_C="$dir" IM='C:\\IM' RA='C:\\RA' "$quillbox" 2>"$dir/err"
echo \$? > "$dir/exit"
RUN
tm -f "$dir/tmux.conf" new-session -d -s qb -x 80 -y 25 "sh '$dir/run.sh'" || fail "tmux could not start"
wait_for ended || fail "Quillbox did not end with a terminal it cannot drive"
[ "$(cat "$dir/exit")" = 1 ] || fail "exit code $(cat "$dir/exit") with an unknown terminal"
want="Quillbox: cannot drive the terminal (TERM=sidecar-no-such-terminal): no description of it is installed; install ncurses-term"
[ "$(cat "$dir/err")" = "$want" ] || fail "standard error with an unknown terminal: '$(cat "$dir/err")'"
[ ! -e "$dir/work/QUILLBOX.DAT" ] || fail "the work file was left behind"
echo "quillbox: monochrome with NO_COLOR, and the unknown terminal's line names ncurses-term"
