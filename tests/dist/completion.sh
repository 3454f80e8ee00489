#!/usr/bin/env bash
# The bash completion of q5ctl, loaded as bash-completion loads it, against the q5ctl of the
# build: each line is completed as readline would split it with the cursor at its end.
#
#   completion.sh COMPLETION_FILE BIN_DIR
set -uo pipefail
completion=$(realpath "$1")
bin=$(realpath "$2")
if [[ ! -r /usr/share/bash-completion/bash_completion ]]; then
  echo "SKIPPED: bash-completion is not installed (Debian package bash-completion)"
  exit 77
fi
source /usr/share/bash-completion/bash_completion
source "$completion"
# Options for the completion in progress; there is none here.
compopt() { :; }
PATH="$bin:$PATH"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch radio.tr19 list.csv taken.q5backup calibration.r17 other.txt
mkdir folder

# Splits a line as readline does: blanks end a word, and a run of "=" or ":" is a word of its
# own. The last word is the one being completed, empty after a blank.
split_line() {
  local line=$1 word="" c i
  COMP_WORDS=()
  for ((i = 0; i < ${#line}; i++)); do
    c=${line:i:1}
    if [[ $c == " " ]]; then
      [[ $word ]] && COMP_WORDS+=("$word")
      word=""
    else
      local breaks=0 broke=0
      [[ $c == [=:] ]] && breaks=1
      [[ ${word: -1} == [=:] ]] && broke=1
      if [[ $word && $breaks != "$broke" ]]; then
        COMP_WORDS+=("$word")
        word=""
      fi
      word+=$c
    fi
  done
  COMP_WORDS+=("$word")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
}

# The candidates for LINE, one a line.
candidates() {
  COMP_LINE=$1
  COMP_POINT=${#1}
  split_line "$1"
  COMPREPLY=()
  _q5ctl q5ctl "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}"
}

failures=0
# expect LINE WORD...: each WORD is offered, each !WORD is not.
expect() {
  local line=$1 offered word
  shift
  offered=$(candidates "$line")
  for word in "$@"; do
    if [[ $word == !* ]]; then
      grep -qxF -- "${word#!}" <<<"$offered" || continue
      echo "FAIL: \"$line\" offers ${word#!}: $(tr '\n' ' ' <<<"$offered")"
    else
      grep -qxF -- "$word" <<<"$offered" && continue
      echo "FAIL: \"$line\" does not offer $word: $(tr '\n' ' ' <<<"$offered")"
    fi
    failures=$((failures + 1))
  done
}

expect "q5ctl " read write restore info service backups export import diff ports --version
expect "q5ctl wr" write !read
expect "q5ctl service " read adjust aging supply squelch modify !write
expect "q5ctl read --p" --port= --ports= --password= !--trace
expect "q5ctl write --no-" --no-backup --no-verify
expect "q5ctl write -" -i --input= --user-names= --watch --full
expect "q5ctl service modify --c" --class=
expect "q5ctl read --port " 1 16 !17 !0
expect "q5ctl read --port=1" 1 10 16 !2
expect "q5ctl read --ports " all !1
expect "q5ctl ports --" --port= --json --settings= !--ports= !--password=
expect "q5ctl ports --port " !1 !16
expect "q5ctl info --lang " 1 2 3
expect "q5ctl export --format " csv pdf
expect "q5ctl service modify --class " 0 3
expect "q5ctl write -i " radio.tr19 folder !list.csv !other.txt
expect "q5ctl write --input=" radio.tr19 !list.csv
expect "q5ctl import -i " list.csv !radio.tr19
expect "q5ctl export -o " list.csv !radio.tr19
expect "q5ctl restore -i " taken.q5backup !radio.tr19
expect "q5ctl service adjust -i " calibration.r17 !radio.tr19
expect "q5ctl diff " radio.tr19 list.csv taken.q5backup !other.txt
expect "q5ctl write --backup-dir " folder !radio.tr19

[[ $failures -eq 0 ]] && echo "q5ctl's completion offers what it should"
exit $((failures > 0))
