# The pieces shared by the tests that drive Quillbox in a tmux window.
# It defines functions only and runs nothing. Source it first; set $dir to
# the test's own temporary folder before calling any of them: they work
# inside $dir alone and refuse to run while it is unset or empty.

abs() { case $1 in /*) echo "$1" ;; *) echo "$(pwd)/$1" ;; esac; }

skip_without_tmux() {
  if ! command -v tmux >/dev/null 2>&1; then
    echo "tmux is not installed: test skipped"
    exit 77
  fi
}

tm() { tmux -u -S "${dir:?}/tmux.sock" "$@"; }

cleanup() {
  tm kill-server >/dev/null 2>&1
  rm -rf -- "${dir:?}"
}

fail() {
  echo "FAIL: $*"
  echo "--- screen:"
  tm capture-pane -p -t qb 2>/dev/null
  exit 1
}

# Waits up to 10 s for a command to succeed.
wait_for() {
  i=0
  while ! "$@"; do
    i=$((i + 1))
    [ "$i" -ge 100 ] && return 1
    sleep 0.1
  done
}

screen_has() { tm capture-pane -p -t qb 2>/dev/null | grep -q -- "$1"; }
