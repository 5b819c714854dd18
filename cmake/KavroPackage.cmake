# The installable toolkit: one library libkavro made of every layer's objects (static by default, shared
# with -DBUILD_SHARED_LIBS=ON), the public headers under include/kavro, the system folder under
# share/kavro/system, kavro.pc for pkg-config and the CMake package Kavro (Kavro::kavro).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(KAVRO_INSTALL_SYSTEMDIR ${CMAKE_INSTALL_DATADIR}/kavro/system)
set(KAVRO_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Kavro)

# The layers' own objects, compiled once. The classes that nothing in a program names stay in a static
# libkavro.a as they do in the layer libraries: the application's file names them (LinkedToolkitClasses).
set(_objects)
foreach(layer ${KAVRO_LAYERS})
  list(APPEND _objects $<TARGET_OBJECTS:kavro_${layer}>)
endforeach()
# The sdl device's objects, when it is built, and the display libraries it links.
set(_display_libraries)
if(TARGET kavro_sdl)
  list(APPEND _objects $<TARGET_OBJECTS:kavro_sdl>)
  set(_display_libraries PkgConfig::SDL2 PkgConfig::X11)
endif()
if(BUILD_SHARED_LIBS)
  foreach(layer ${KAVRO_LAYERS} sdl)
    if(TARGET kavro_${layer})
      set_target_properties(kavro_${layer} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    endif()
  endforeach()
endif()
add_library(kavro_library ${_objects})
set_target_properties(kavro_library PROPERTIES
  OUTPUT_NAME kavro EXPORT_NAME kavro
  ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib
  VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
target_link_libraries(kavro_library PRIVATE ${_display_libraries} Freetype::Freetype PNG::PNG)
target_include_directories(kavro_library INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_compile_features(kavro_library INTERFACE cxx_std_17)

# The public headers as installed: every header of the layers above the kit, the kit's own interface
# (kit.h), and the testing header as kavro/testing.h, with their includes written as <kavro/...>; plus
# the umbrella kavro/kavro.h. The platform layer and the kit's other headers are the library's own.
file(GLOB _headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*/*.h)
set(_public_headers ${CMAKE_BINARY_DIR}/include/kavro/kavro.h)
string(REPLACE ";" "," _layers "${KAVRO_LAYERS}")
add_custom_command(OUTPUT ${_public_headers}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/src -DOUTPUT_DIR=${CMAKE_BINARY_DIR}/include/kavro
          -DLAYERS=${_layers} -P ${CMAKE_SOURCE_DIR}/cmake/public-headers.cmake
  DEPENDS ${_headers} ${CMAKE_SOURCE_DIR}/cmake/public-headers.cmake
  COMMENT "Writing the public headers" VERBATIM)
add_custom_target(kavro_public_headers ALL DEPENDS ${_public_headers})

install(TARGETS kavro_library EXPORT KavroTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/include/kavro DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The system folder as shipped: the font map and the palettes, never what runs wrote into build/system.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/system/ DESTINATION ${KAVRO_INSTALL_SYSTEMDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/system/datas DESTINATION ${KAVRO_INSTALL_SYSTEMDIR}
  FILES_MATCHING PATTERN "*.col")

# A static libkavro needs the kit's libraries on the program's link line; a shared one carries them. SDL2 and
# X11 are among them only when the sdl device is built (KAVRO_WITH_SDL).
set(_pc_modules freetype2 libpng)
if(KAVRO_WITH_SDL)
  set(_pc_modules sdl2 x11 ${_pc_modules})
endif()
string(REPLACE ";" " " _pc_modules "${_pc_modules}")
if(BUILD_SHARED_LIBS)
  set(KAVRO_PC_REQUIRES "Requires.private: ${_pc_modules}")
  set(KAVRO_STATIC 0)
else()
  set(KAVRO_PC_REQUIRES "Requires: ${_pc_modules}")
  set(KAVRO_STATIC 1)
endif()
set(KAVRO_WITH_SDL_BOOL 0)
if(KAVRO_WITH_SDL)
  set(KAVRO_WITH_SDL_BOOL 1)
endif()
# kavro.pc names the prefix it is installed under (cmake --install --prefix decides it), so it is written
# at install time.
set(KAVRO_PREFIX "@KAVRO_PREFIX@")
configure_file(${CMAKE_SOURCE_DIR}/cmake/kavro.pc.in ${CMAKE_BINARY_DIR}/kavro.pc.in @ONLY)
install(CODE "
  file(READ \"${CMAKE_BINARY_DIR}/kavro.pc.in\" _pc)
  string(REPLACE \"@KAVRO_PREFIX@\" \"\${CMAKE_INSTALL_PREFIX}\" _pc \"\${_pc}\")
  file(WRITE \"${CMAKE_BINARY_DIR}/kavro.pc\" \"\${_pc}\")
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\" TYPE FILE
       FILES \"${CMAKE_BINARY_DIR}/kavro.pc\")")

install(EXPORT KavroTargets NAMESPACE Kavro:: DESTINATION ${KAVRO_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/KavroConfig.cmake.in
  ${CMAKE_BINARY_DIR}/KavroConfig.cmake INSTALL_DESTINATION ${KAVRO_INSTALL_CMAKEDIR}
  PATH_VARS KAVRO_INSTALL_SYSTEMDIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/KavroConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/KavroConfig.cmake ${CMAKE_BINARY_DIR}/KavroConfigVersion.cmake
  DESTINATION ${KAVRO_INSTALL_CMAKEDIR})
