# SPDX-License-Identifier: GPL-3.0-or-later
# The About window and the program's desktop identity (application id, icons, opening of
# links). The icons are drawn into ${TARVEL_ICON_DIR} by resources/ and compiled in here.
add_library(tarvel_about STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Desktop.cpp ${CMAKE_CURRENT_LIST_DIR}/Desktop.h
  ${CMAKE_CURRENT_LIST_DIR}/Unit2.cpp ${CMAKE_CURRENT_LIST_DIR}/Unit2.h
)
target_include_directories(tarvel_about PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(tarvel_about PUBLIC Qt6::Widgets PRIVATE tarvel_theme tarvel_warnings)
target_compile_definitions(tarvel_about PRIVATE TARVEL_APP_ID="${TARVEL_APP_ID}")
# Unit2.cpp includes ui_Unit2.h, which AUTOUIC makes from the form description Unit2.ui.
set_target_properties(tarvel_about PROPERTIES
  AUTOMOC ON AUTOUIC ON AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/resources)

set(icon_resources)
foreach(icon tarvel tarvel-window)
  foreach(size IN LISTS TARVEL_ICON_SIZES)
    list(APPEND icon_resources ${TARVEL_ICON_DIR}/${icon}-${size}.png)
  endforeach()
endforeach()
qt_add_resources(tarvel_about tarvel_icons
  PREFIX /icons
  BASE ${TARVEL_ICON_DIR}
  FILES ${icon_resources}
  OUTPUT_TARGETS icon_resource_targets
)
# The images are drawn by a target of another folder: every target that compiles them in (Qt
# makes an object library of its own for the resources of a static library) waits for it, or
# a parallel build by Makefiles finds no rule for them.
foreach(t tarvel_about ${icon_resource_targets})
  add_dependencies(${t} tarvel_icon_files)
endforeach()
