#!/usr/bin/env bash
# The one version of project(VERSION) in q5 --version (without a display), q5ctl --version,
# the metainfo's release and the man pages. (The backups' is checked by install.sh.)
#
#   versions.sh VERSION BIN_DIR METAINFO MAN_DIR
set -uo pipefail
version=$1
bin=$2
metainfo=$3
man_dir=$4
failures=0
# same WHAT GIVEN EXPECTED
same() {
  [[ $2 == "$3" ]] && return
  echo "FAIL: $1 gives \"$2\", not \"$3\""
  failures=$((failures + 1))
}

same "q5 --version" "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/q5" --version)" \
  "Q5 $version"
same "q5ctl --version" "$("$bin/q5ctl" --version)" "q5ctl $version"
same "the metainfo" "$(grep -o '<release version="[^"]*"' "$metainfo")" "<release version=\"$version\""
for page in q5 q5ctl q5-radiosim; do
  same "$page.1" "$(sed -n 's/^\.TH [^ ]* 1 "[^"]*" "\([^"]*\)".*/\1/p' "$man_dir/$page.1")" \
    "Q5 $version"
done
[[ $failures -eq 0 ]] && echo "every place gives version $version"
exit $((failures > 0))
