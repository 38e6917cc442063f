# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, made by CPack from what `cmake --install` installs, with its prefix /usr:
#   cpack -G DEB --config build/CPackConfig.cmake     (or scripts/package.sh)
# writes build/package/tarvel_<version>_<arch>.deb. It is a native package: the project makes
# it from its own tree, so its version has no Debian revision and its changelog is changelog.gz.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_PACKAGE_CONTACT "Тарвель developers <tarvel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "look-up tool for the Russian spelling dictionary")
# The extended description, under the summary above; one string, so that no ";" comes in.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Тарвель (tarvel) finds words in the Russian spelling dictionary while you type\n"
  "them: with every keystroke the word list jumps to the first headword that\n"
  "begins with the typed text, ignoring case, and shows its entry text, the word\n"
  "forms. The terminal tool tarvel-query looks words up the same way, and\n"
  "tarvel-dict makes dictionary files, from hunspell data or from a Microsoft\n"
  "Access file. A dictionary comes with it, so that it works with no file of\n"
  "the user's.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://example.org/)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_THREADS 0) # xz on every core
set(CPACK_STRIP_FILES ON)
# The libraries the programs link, from their binaries; then what they load or run at run time:
# the window's platform plugins, the font that stands in for the forms' Arial and MS Sans Serif,
# and (recommended) the opener of the About window's links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-wayland")
# The control files with the permissions Debian's policy gives them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
