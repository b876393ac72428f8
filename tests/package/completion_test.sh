#!/bin/sh
# The bash completion offers what each program takes at each position.
# Runs the completion function itself, so bash-completion need not be
# installed. usage: completion_test.sh COMPLETION_FILE
set -u
command -v bash >/dev/null || { echo "no bash: completion not checked"; exit 77; }
file=$1
failures=0
# expect <offered words> <command line words...>: the last word is the one
# being completed.
expect() {
  want=$1
  shift
  got=$(FOSSIL_COM2=/dev/null FOSSIL_COM4=tcp:h:1 bash --norc --noprofile -c '
    . "$0"
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    _sidecar "$1" "${COMP_WORDS[COMP_CWORD]}" ""
    echo "${COMPREPLY[*]}"' "$file" "$@" 2>&1)
  if [ "$got" != "$want" ]; then
    echo "FAILED: '$*' offered '$got', not '$want'"
    failures=$((failures + 1))
  fi
}
expect '\#1 \#10' callmark '\#1'
expect "'#5'" callmark "'#5"
expect 'RA' callmark '\#1' R
expect 'SBBS SUPER' callmark '\#1' s
expect 'SBBS SUPER' callmark '\#1' S
expect 'FAX' callmark '\#2' F
expect '/History' callmark '\#1' RA /
expect '' callmark '\#1' RA /History ''
expect '--help --version --watch' /usr/bin/callmark --
expect '--help --version' dialnix --
expect '\#2' callmark --watch '\#2'
expect 'WC' callmark --watch '\#2' w
expect '-h' quillbox -h
expect '' quillbox ''
expect '2 4' dialnix ''
expect 'AT\&V' dialnix 2 'AT\&'
expect 'ATI ATI3 ATI4' dialnix 1 ati
expect 'lastcall' sidecar-inspect l
expect 'folders' sidecar-inspect f
[ "$failures" -eq 0 ] || exit 1
echo "the completion offers the modes, nodes, ports and kinds"
