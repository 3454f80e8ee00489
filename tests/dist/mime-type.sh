#!/usr/bin/env bash
# The MIME type of channel files: a MIME database built from the package's XML alone gives
# application/x-q5-tr19 to a file named *.tr19, and by its first line to one of another name,
# with or without a UTF-8 byte-order mark.
#
#   mime-type.sh MIME_XML
set -uo pipefail
xml=$(realpath "$1")
for tool in update-mime-database:shared-mime-info gio:libglib2.0-bin; do
  if ! command -v "${tool%%:*}" >/dev/null; then
    echo "SKIPPED: ${tool%%:*} is not installed (Debian package ${tool#*:})"
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/share/mime/packages" "$work/files"
cp "$xml" "$work/share/mime/packages/q5.xml"
update-mime-database "$work/share/mime" 2>/dev/null || { echo "FAIL: update-mime-database"; exit 1; }

printf 'BAND 400-470MHz\r\n' >"$work/files/named.tr19"
printf 'TARVOS MEMORY CHANNEL\r\n\r\n' >"$work/files/radio-channels"
printf '\xef\xbb\xbfTARVOS MEMORY CHANNEL\r\n\r\n' >"$work/files/radio-channels-bom"
failures=0
for file in "$work"/files/*; do
  type=$(XDG_DATA_HOME="$work/none" XDG_DATA_DIRS="$work/share" GIO_USE_VFS=local \
    gio info -a standard::content-type "$file" 2>&1 | sed -n 's/^ *standard::content-type: //p')
  if [[ $type != application/x-q5-tr19 ]]; then
    echo "FAIL: $(basename "$file") is \"$type\", not application/x-q5-tr19"
    failures=$((failures + 1))
  fi
done
[[ $failures -eq 0 ]] && echo "channel files are application/x-q5-tr19 by name and by content"
exit $((failures > 0))
