# Bash completion for the Sidecar programs: installed once as "sidecar",
# with a link named after each program, so bash-completion loads it on the
# first <Tab> after any of them.

# _sidecar_words WORD...: the words that begin with the current word, in
# either case (the programs take their modes in either case).
_sidecar_words() {
  local w
  for w in "$@"; do
    [[ ${w^^} == "${cur^^}"* ]] && COMPREPLY+=("$w")
  done
}

# The node of callmark: "#" starts a comment in a shell, so it is offered
# quoted, as \#1, or as '#1' once a quote was typed.
_sidecar_nodes() {
  local n
  for n in 1 2 3 4 5 6 7 8 9 10; do
    if [[ $cur == "'"* ]]; then _sidecar_words "'#$n'"; else _sidecar_words "\\#$n"; fi
  done
}

# The FOSSIL ports that have a line set in the environment (FOSSIL_COMn),
# else the first one.
_sidecar_ports() {
  local v ports=()
  for v in $(compgen -v FOSSIL_COM); do
    [[ ${v#FOSSIL_COM} =~ ^[0-9]+$ ]] && ports+=("${v#FOSSIL_COM}")
  done
  [ ${#ports[@]} -gt 0 ] || ports=(1)
  _sidecar_words "${ports[@]}"
}

_sidecar_files() {
  local IFS=$'\n'
  COMPREPLY+=($(compgen -f -- "$cur"))
  compopt -o filenames 2>/dev/null
}

_sidecar() {
  local program=${1##*/} cur=${COMP_WORDS[COMP_CWORD]} n=$COMP_CWORD
  COMPREPLY=()
  if [ "$n" -eq 1 ] && [[ $cur == -* ]]; then
    local options=(--help -h --version)
    [ "$program" = callmark ] && options+=(--watch)
    _sidecar_words "${options[@]}"
    return 0
  fi
  # callmark --watch takes the same node and mode as a run.
  if [ "$program" = callmark ] && [ "${COMP_WORDS[1]:-}" = --watch ]; then n=$((n - 1)); fi
  case $program in
    callmark)
      case $n in
        1) _sidecar_nodes ;;
        2) _sidecar_words RA SBBS SUPER WC TG FAX ;;
        3) _sidecar_words /History ;;
      esac
      ;;
    dialnix)
      case $n in
        1) _sidecar_ports ;;
        2) _sidecar_words ATZ ATI ATI3 ATI4 'AT\&V' ;;
        3) _sidecar_files ;;
      esac
      ;;
    grabwise)
      [ "$n" -eq 1 ] && _sidecar_files
      ;;
    sidecar-inspect)
      case $n in
        1) _sidecar_words lastcall history folders ;;
        2) _sidecar_files ;;
      esac
      ;;
  esac
  return 0
}

complete -F _sidecar quillbox scrivane callmark grabwise dialnix sidecar-inspect
