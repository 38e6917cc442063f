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
#
# The dependencies on libraries are found by dpkg-shlibdeps, as CPack would find them, but here
# (CPackShlibDeps.cmake, read by cpack before it packs): the full query tool is a module in the
# private folder /usr/lib/tarvel, which tarvel-query loads by its full path and the dynamic
# loader never searches, so it needs no ldconfig; CPack's own search would make maintainer
# scripts that call ldconfig for any shared object under /usr/lib/<folder>.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
set(shlibdeps_binaries $<TARGET_FILE:tarvel-dict> $<TARGET_FILE:tarvel-query>)
foreach(t IN ITEMS tarvel tarvel-query-full enchant_tarvel)
  if(TARGET ${t})
    list(APPEND shlibdeps_binaries $<TARGET_FILE:${t}>)
  endif()
endforeach()
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/CPackShlibDeps.cmake CONTENT "\
# Written by dist/Package.cmake: the package's dependencies on the libraries its programs link.
if(CPACK_GENERATOR STREQUAL \"DEB\")
  set(work \"${CMAKE_BINARY_DIR}/package/shlibdeps\")
  file(REMOVE_RECURSE \"\${work}\")
  # dpkg-shlibdeps reads a debian/control, which may be empty.
  file(MAKE_DIRECTORY \"\${work}/DEBIAN\")
  file(WRITE \"\${work}/debian/control\" \"\")
  execute_process(COMMAND dpkg-shlibdeps --ignore-missing-info -O ${shlibdeps_binaries}
    WORKING_DIRECTORY \"\${work}\" OUTPUT_VARIABLE found ERROR_VARIABLE errors
    RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
  file(REMOVE_RECURSE \"\${work}\")
  if(NOT status EQUAL 0 OR NOT found MATCHES \"^shlibs:Depends=.\")
    message(FATAL_ERROR \"dpkg-shlibdeps found no dependencies: \${errors}\")
  endif()
  string(REGEX REPLACE \"^.*Depends=\" \"\" found \"\${found}\")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS \"\${CPACK_DEBIAN_PACKAGE_DEPENDS}, \${found}\")
endif()
")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackShlibDeps.cmake)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-wayland")
# Enchant's ordering, which makes programs check Russian with the package's module, is the
# administrator's to change: a conffile, kept on upgrades and removed on purge.
if(TARGET enchant_tarvel)
  file(WRITE ${CMAKE_BINARY_DIR}/package-control/conffiles "/etc/enchant/enchant.ordering\n")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/package-control/conffiles)
endif()
# The control files with the permissions Debian's policy gives them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
