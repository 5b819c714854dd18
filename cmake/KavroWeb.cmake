# Programs as pages for the browser (Emscripten): kavro_web_page(TARGET TITLE) links TARGET as TARGET.js with
# its TARGET.wasm and TARGET.data (the system folder with the fonts its font map names, read from Debian's font
# folders) and writes TARGET.html, the page that shows it in a canvas. What the program writes (SPY.LOG,
# kavro.cfg, register.log) stays in the page's memory for the visit.
set(KAVRO_WEB_FONT_DIRS /usr/share/fonts/truetype/liberation2 /usr/share/fonts/truetype/liberation
    CACHE STRING "Folders the fonts packed into the pages are taken from")

# The font files system/fonts.map names, each found once in the font folders.
file(STRINGS ${CMAKE_SOURCE_DIR}/system/fonts.map _map_lines REGEX "^[A-Za-z0-9]")
set(_web_fonts)
foreach(_line ${_map_lines})
  string(REGEX REPLACE "^[^ \t]+[ \t]+([^ \t]+).*$" "\\1" _file "${_line}")
  unset(_found CACHE)
  find_file(_found ${_file} PATHS ${KAVRO_WEB_FONT_DIRS} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT _found)
    message(FATAL_ERROR "The page needs the font ${_file} (system/fonts.map), not found in ${KAVRO_WEB_FONT_DIRS}: "
      "install fonts-liberation2 (scripts/install-deps does).")
  endif()
  list(APPEND _web_fonts ${_found})
endforeach()
unset(_found CACHE)
list(REMOVE_DUPLICATES _web_fonts)
add_custom_target(web_fonts
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/system/fonts
  COMMAND ${CMAKE_COMMAND} -E copy ${_web_fonts} ${CMAKE_BINARY_DIR}/system/fonts
  DEPENDS system_dir palettes)

function(kavro_web_page target title)
  set_target_properties(${target} PROPERTIES SUFFIX .js)
  add_dependencies(${target} web_fonts)
  # The system folder is packed when the program is linked: a change to it links again.
  file(GLOB _system CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/system/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${_system} ${CMAKE_SOURCE_DIR}/cmake/web-page.html.in)
  target_link_options(${target} PRIVATE
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/system@/system"
    -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=1048576 -sEXIT_RUNTIME=1)
  set(KAVRO_PAGE_TITLE "${title}")
  set(KAVRO_PAGE_SCRIPT "${target}.js")
  configure_file(${CMAKE_SOURCE_DIR}/cmake/web-page.html.in ${CMAKE_BINARY_DIR}/${target}.html @ONLY)
endfunction()
