#!/bin/sh
# Quillbox stopped by a signal in a real terminal (tmux, 80 x 25), once by
# Ctrl-C and once by SIGTERM: exit code 130 or 143, the work file removed,
# Folder.Cfg as it was, and the terminal back in its usual modes.
#   quillbox_signal_test.sh QUILLBOX FIXTURE
set -u
. "$(dirname "$0")/../support/tmux_window.sh"
quillbox=$(abs "$1")
fixture=$(abs "$2")
skip_without_tmux

dir=$(mktemp -d "${TMPDIR:-/tmp}/quillbox-signal-XXXXXX") || exit 1
: "${dir:?}"
trap cleanup EXIT
has_flag() { tr ' ' '\n' < "$1" | grep -qx -- "$2"; }

export LC_ALL=C.UTF-8
printf 'set -g status off\nset -g escape-time 0\n' > "${dir:?}/tmux.conf"

# One run: $1 names it, $2 is how it is stopped (ctrl-c or term), $3 the
# exit code it must end with.
run_case() {
  sys="${dir:?}/$1"
  mkdir -p -- "$sys" || fail "no folder for $1"
  "$fixture" "$sys" || fail "the fixture could not be written"
  cp -- "$sys/IM/Folder.Cfg" "$sys/Folder.Cfg.before" || fail "no Folder.Cfg"
  # The shell catches both signals itself, so that it lives on to write
  # down how Quillbox ended; Quillbox starts with them at their defaults.
  cat > "$sys/run.sh" <<RUN
trap : INT TERM
cd "$sys/work" || exit 99
DOSDRIVE_C="$sys" IM='C:\\IM' RA='C:\\RA' sh -c 'echo \$\$ > "$sys/pid"; exec "$quillbox"'
echo \$? > "$sys/exit"
stty -a > "$sys/stty"
RUN
  tm -f "${dir:?}/tmux.conf" new-session -d -s qb -x 80 -y 25 "sh '$sys/run.sh'; sleep 30" || fail "tmux could not start"
  wait_for screen_has "Convert BBS Configuration Files" || fail "$1: the main screen did not appear"
  [ -f "$sys/work/QUILLBOX.DAT" ] || fail "$1: no work file while running"
  case $2 in
    ctrl-c) tm send-keys -t qb C-c ;;
    term) kill -TERM "$(cat "$sys/pid")" ;;
  esac
  wait_for test -s "$sys/stty" || fail "$1: Quillbox did not end"
  code=$(cat "$sys/exit")
  [ "$code" = "$3" ] || fail "$1: exit code $code, not $3"
  [ ! -e "$sys/work/QUILLBOX.DAT" ] || fail "$1: the work file was left behind"
  cmp -s "$sys/IM/Folder.Cfg" "$sys/Folder.Cfg.before" || fail "$1: Folder.Cfg changed"
  has_flag "$sys/stty" icanon || fail "$1: the terminal was left without icanon: $(cat "$sys/stty")"
  has_flag "$sys/stty" echo || fail "$1: the terminal was left without echo: $(cat "$sys/stty")"
  tm kill-server >/dev/null 2>&1
  echo "quillbox in tmux, $2: exit code $code, work file removed, terminal back"
}

run_case interrupt ctrl-c 130
run_case terminate term 143
