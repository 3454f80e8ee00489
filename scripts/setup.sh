#!/usr/bin/env bash
# Installs the Debian packages Q5 needs (only those missing), then configures and builds into
# build/. Sourced by ./run and ./test.
set -euo pipefail

Q5_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
Q5_BUILD="${Q5_BUILD:-$Q5_ROOT/build}"

q5_packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-serialport-dev qt6-svg-dev libqt6svg6 libgl-dev
  libsimpleini-dev
  fonts-noto-cjk fonts-dejavu-core
  qt6-translations-l10n
  # The tests read the channel sheet's PDF back with pdftotext and pdfinfo.
  poppler-utils
  # The tests of dist/: the validators of the .desktop file and the metainfo, the MIME
  # database and a query of it, the man pages' renderer and bash's completion functions.
  desktop-file-utils appstream shared-mime-info libglib2.0-bin groff-base bash-completion
  # scripts/package: the Debian package's dependencies come from dpkg-shlibdeps.
  dpkg-dev
)
# Only scripts/fuzz needs these: libFuzzer and the sanitizers' runtime come with Debian's clang.
q5_fuzz_packages=(clang-14 libfuzzer-14-dev libclang-rt-14-dev)

q5_install_packages() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
}

# Configures (extra arguments go to CMake) and builds everything.
q5_build() {
  cmake -S "$Q5_ROOT" -B "$Q5_BUILD" "$@" >/dev/null
  cmake --build "$Q5_BUILD" --parallel "$(nproc)"
}

# Configures and builds only the programs, the language files and the default settings.
q5_build_programs() {
  cmake -S "$Q5_ROOT" -B "$Q5_BUILD" >/dev/null
  cmake --build "$Q5_BUILD" --parallel "$(nproc)" --target q5 radiosim q5_data
}
