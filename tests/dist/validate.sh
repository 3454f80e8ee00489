#!/usr/bin/env bash
# Runs a validator when it is installed; fails on its exit status or on a line of its output
# that says error or warning (desktop-file-validate exits 0 after a warning).
#
#   validate.sh PACKAGE TOOL [ARGUMENT...]     PACKAGE is the Debian package that has TOOL
set -uo pipefail
package=$1
tool=$2
shift 2
if ! command -v "$tool" >/dev/null; then
  echo "SKIPPED: $tool is not installed (Debian package $package; scripts/setup.sh installs it)"
  exit 77
fi
output=$("$tool" "$@" 2>&1)
status=$?
[[ $output ]] && echo "$output"
if [[ $status -ne 0 ]] || grep -qiE '(^|: )(error|warning)[: ]|^[EW]: ' <<<"$output"; then
  echo "FAIL: $tool $*"
  exit 1
fi
echo "$tool: $* passes"
