#!/usr/bin/env bash
# The man pages render without a warning, and each describes every option that its program's
# --help lists; q5ctl's describes every verb and service action too.
#
#   man-pages.sh MAN_DIR BIN_DIR      MAN_DIR holds q5.1, q5ctl.1 and q5-radiosim.1
set -uo pipefail
# The checks at the ends of pipelines count their failures in this shell.
shopt -s lastpipe
man_dir=$1
bin=$2
if ! command -v groff >/dev/null; then
  echo "SKIPPED: groff is not installed (Debian package groff-base)"
  exit 77
fi
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The page as plain text, after groff's warnings about it.
render() { LC_ALL=C.UTF-8 groff -man -ww -Tutf8 -P-cbou "$man_dir/$1.1" 2>&1; }

# The long options of a help text, but Qt's own --help-all.
long_options() { grep -oE '^ +(-[a-zA-Z], )?--[a-z][a-z0-9-]*' | grep -oE -- '--[a-z0-9-]+' |
  grep -vx -- --help-all; }

# describes PAGE WHAT: the page names each word of standard input, one a line.
describes() {
  local page=$1 what=$2 text word
  text=$(render "$page")
  while IFS= read -r word; do
    grep -qF -- "$word" <<<"$text" || fail "$page.1 does not describe the $what $word"
  done
}

for page in q5 q5ctl q5-radiosim; do
  warnings=$(LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 "$man_dir/$page.1" 2>&1)
  [[ -z $warnings ]] || fail "$page.1: $warnings"
done

env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/q5" --help | long_options |
  describes q5 option
"$bin/radiosim" --help | long_options | describes q5-radiosim option

verbs=$("$bin/q5ctl" --help | sed -n '/^Verbs:/,/^$/s/^  \([a-z]*\).*/\1/p')
actions=$("$bin/q5ctl" service --help | sed -n '/^Actions:/,/^$/s/^  \([a-z]*\).*/\1/p')
describes q5ctl verb <<<"$verbs"
sed 's/^/service /' <<<"$actions" | describes q5ctl "service action"
while read -r verb; do
  [[ $verb == service ]] && continue
  "$bin/q5ctl" "$verb" --help | long_options | describes q5ctl "option of $verb"
done <<<"$verbs"
while read -r action; do
  "$bin/q5ctl" service "$action" --help | long_options | describes q5ctl "option of service $action"
done <<<"$actions"

[[ $failures -eq 0 ]] && echo "the man pages describe every verb and option"
exit $((failures > 0))
