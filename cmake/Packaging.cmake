# The Debian package: "cpack -G DEB" in the build folder makes q5_<version>_<arch>.deb of the
# install rules, installed into /usr, with stripped programs and the libraries they link found
# by dpkg-shlibdeps (Debian package dpkg-dev). scripts/package builds and checks it.
set(Q5_PACKAGE_MAINTAINER "The Q5 developers <q5@example.org>"
    CACHE STRING "The Maintainer of the Debian package: a name and an address")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME q5)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Q5 developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "programming software for a 16-channel UHF handheld radio")
if(Q5_BUILD_SIM)
  set(q5_package_programs "the desktop program q5, the command-line tool q5ctl
for scripts and q5-radiosim, a simulated radio on a pseudo-terminal for
trying them without a radio.")
else()
  set(q5_package_programs "the desktop program q5 and the command-line tool
q5ctl for scripts.")
endif()
set(CPACK_PACKAGE_DESCRIPTION
    "Q5 reads the channels and settings of a 16-channel 400-470 MHz FM
handheld radio over its programming cable, edits them in a channel grid
and a settings form, and writes them back, backing the radio up first
and verifying what it wrote. It keeps channel files (*.tr19), imports
and exports CSV channel lists, prints channel sheets and programs many
radios at once. Its windows speak Simplified Chinese, English and
Traditional Chinese.

The package holds ${q5_package_programs}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${Q5_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Besides what the programs link: the icons and the toolbar's pictures are SVG, which Qt draws
# with the plugins of libqt6svg6 (loaded at run time, so dpkg-shlibdeps cannot see them).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6 (>= 6.4)")
# The Chinese windows and the channel sheet need their fonts; Qt's own dialogs take their
# translations from qt6-translations-l10n.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, fonts-dejavu-core, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
