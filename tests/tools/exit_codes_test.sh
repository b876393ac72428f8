#!/bin/sh
# Each program's --help and its manual page tell the same exit codes: the
# codes that head the entries of --help's "Exit codes" section are those
# of the page's EXIT STATUS section, and every entry gives a meaning. A
# program given as PROGRAM:HEADER names its codes once, in the ExitCode
# enum of HEADER: --help lists exactly its values.
# usage: exit_codes_test.sh MANDIR PROGRAM[:HEADER]...
set -u
mandir=$1
shift
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

for argument in "$@"; do
  program=${argument%%:*}
  header=
  [ "$program" = "$argument" ] || header=${argument#*:}
  name=$(basename "$program")
  help=$("$program" --help) || { fail "$name --help ended with $?"; continue; }
  entries=$(printf '%s\n' "$help" | awk '/^Exit codes:$/ { on = 1; next } /^$/ { on = 0 } on && /^  [0-9]/')
  [ -n "$entries" ] || { fail "$name --help lists no exit code"; continue; }
  # An entry is its codes and then, after blanks, what they mean.
  printf '%s\n' "$entries" | grep -Ev '^  [0-9]+(, [0-9]+)* +[^ ]' >/dev/null &&
    fail "$name --help has an exit code without its meaning: $(printf '%s\n' "$entries" | grep -Ev '^  [0-9]+(, [0-9]+)* +[^ ]')"
  from_help=$(printf '%s\n' "$entries" | sed -E 's/^  ([0-9]+(, [0-9]+)*).*/\1/' | tr ',' '\n' | tr -d ' ' | sort -n -u | tr '\n' ' ')
  if [ -n "$header" ]; then
    from_enum=$(sed -n '/^enum ExitCode /,/^};/p' "$header" | grep -oE '= [0-9]+' | tr -d '= ' | sort -n -u | tr '\n' ' ')
    [ -n "$from_enum" ] || fail "$name: $header names no exit code"
    [ "$from_help" = "$from_enum" ] || fail "$name: --help tells the exit codes '$from_help', its ExitCode enum '$from_enum'"
  fi
  page="$mandir/$name.1"
  [ -f "$page" ] || { fail "no manual page $page"; continue; }
  from_page=$(sed -n '/^\.SH EXIT STATUS/,/^\.SH [^E]/p' "$page" | awk '/^\.TP/ { getline; print }' |
    grep -oE '[0-9]+' | sort -n -u | tr '\n' ' ')
  [ "$from_help" = "$from_page" ] || fail "$name: --help tells the exit codes '$from_help', its manual page '$from_page'"
done

[ "$failures" -eq 0 ] || exit 1
echo "--help and the manual page tell the same exit codes for every program"
