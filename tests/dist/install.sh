#!/usr/bin/env bash
# cmake --install into a fresh prefix whose bin/ can be written, as ~/.local is: every file in
# its place, the simulated radio as q5-radiosim, and a read and a write that work with the
# settings seeded into the user's folder and nothing written beside the programs. Then the
# prefix moves, and the programs still find their data.
#
#   install.sh BUILD_DIR VERSION APP_ID
set -uo pipefail
build=$1
version=$2
app_id=$3
work=$(mktemp -d)
sim=
trap '[[ $sim ]] && kill "$sim" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }
for file in bin/q5 bin/q5ctl bin/q5-radiosim \
  share/q5/cha_dll.lng share/q5/eng_dll.lng share/q5/ty.lng share/q5/sysini.ini \
  "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
  share/mime/packages/q5.xml share/icons/hicolor/scalable/apps/q5.svg \
  share/man/man1/q5.1.gz share/man/man1/q5ctl.1.gz share/man/man1/q5-radiosim.1.gz \
  share/bash-completion/completions/q5ctl share/doc/q5/copyright; do
  [[ -f $prefix/$file ]] || fail "$file is not installed"
done
[[ -e $prefix/bin/radiosim ]] && fail "bin/radiosim is installed; the simulated radio is q5-radiosim"
gzip -t "$prefix/share/man/man1/q5ctl.1.gz" || fail "q5ctl.1.gz is no gzip file"

# A user of their own: configuration, backups.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
unset Q5_PASSWORD Q5_NEW_PASSWORD

# run_radio BIN: q5ctl of BIN reads the simulated radio of BIN, then writes what it read.
run_radio() {
  local bin=$1 device
  coproc SIMULATED { exec "$bin/q5-radiosim" --pty --sample; }
  sim=$SIMULATED_PID
  read -r -t 10 -u "${SIMULATED[0]}" device || { fail "$bin/q5-radiosim did not start"; return; }
  "$bin/q5ctl" read -o "$work/radio.tr19" --port "$device" >"$work/read.out" 2>&1 ||
    fail "$bin/q5ctl read: $(cat "$work/read.out")"
  "$bin/q5ctl" write -i "$work/radio.tr19" --port "$device" >"$work/write.out" 2>&1 ||
    fail "$bin/q5ctl write: $(cat "$work/write.out")"
  kill "$sim"
  wait "$sim" 2>/dev/null
  sim=
}

run_radio "$prefix/bin"
cmp -s "$XDG_CONFIG_HOME/Q5/sysini.ini" "$prefix/share/q5/sysini.ini" ||
  fail "the settings were not seeded into $XDG_CONFIG_HOME/Q5 from share/q5/sysini.ini"
[[ -e $prefix/bin/sysini.ini ]] && fail "bin/sysini.ini was written beside the programs"
backup=$(find "$XDG_DATA_HOME/Q5/backups" -name '*.q5backup' 2>/dev/null | head -n 1)
if [[ -z $backup ]]; then
  fail "the write kept no backup in $XDG_DATA_HOME/Q5/backups"
else
  grep -qx "program version: $version" "$backup" || fail "the backup's program version is not $version"
fi

# The prefix moves, and the user's settings go: the moved prefix seeds them again.
mv "$prefix" "$work/moved"
rm -rf "$XDG_CONFIG_HOME"
run_radio "$work/moved/bin"
cmp -s "$XDG_CONFIG_HOME/Q5/sysini.ini" "$work/moved/share/q5/sysini.ini" ||
  fail "the moved prefix did not seed the settings"

[[ $failures -eq 0 ]] && echo "the installed programs read and write the radio with their own settings"
exit $((failures > 0))
