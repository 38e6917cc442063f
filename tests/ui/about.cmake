# SPDX-License-Identifier: GPL-3.0-or-later
# Tests of the About window, the icons, the desktop integration files, the Windows resource
# script and the installed tree.
set(about_dir ${CMAKE_CURRENT_LIST_DIR})

add_executable(about_window_test ${about_dir}/AboutWindowTest.cpp)
target_link_libraries(about_window_test PRIVATE tarvel_about Qt6::Test tarvel_warnings)
set_target_properties(about_window_test PROPERTIES AUTOMOC ON)
add_test(NAME about_window COMMAND about_window_test)

add_executable(icon_files_test ${about_dir}/IconFilesTest.cpp)
target_link_libraries(icon_files_test PRIVATE tarvel_about Qt6::Test tarvel_warnings)
target_compile_definitions(icon_files_test PRIVATE TARVEL_ICON_DIR="${TARVEL_ICON_DIR}")
set_target_properties(icon_files_test PROPERTIES AUTOMOC ON)
add_test(NAME icon_files COMMAND icon_files_test)

set_tests_properties(about_window icon_files PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)

set(linux_dir ${PROJECT_SOURCE_DIR}/resources/linux)
add_test(NAME desktop_entry_valid
  COMMAND desktop-file-validate ${linux_dir}/${TARVEL_APP_ID}.desktop)
# desktop-file-validate fails only on errors; its warnings count as failures here too.
set_tests_properties(desktop_entry_valid PROPERTIES FAIL_REGULAR_EXPRESSION "error|warning")
add_test(NAME metainfo_valid
  COMMAND appstreamcli validate --no-net --strict ${linux_dir}/${TARVEL_APP_ID}.metainfo.xml)

add_test(NAME windows_resource_compiles
  COMMAND ${about_dir}/check-windows-resource.sh x86_64-w64-mingw32-windres
    ${PROJECT_SOURCE_DIR}/resources/windows/tarvel.rc ${TARVEL_ICON_DIR}
    ${CMAKE_CURRENT_BINARY_DIR}/windows-resource)

set(install_prefix ${CMAKE_CURRENT_BINARY_DIR}/installed)
add_test(NAME install_tree
  COMMAND ${about_dir}/check-install.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} ${install_prefix}
    ${TARVEL_APP_ID})
add_test(NAME installed_program_runs
  COMMAND ${about_dir}/check-installed-program.sh ${install_prefix})
set_tests_properties(install_tree PROPERTIES FIXTURES_SETUP installed_tree)
set_tests_properties(installed_program_runs PROPERTIES
  FIXTURES_REQUIRED installed_tree SKIP_RETURN_CODE 77)
