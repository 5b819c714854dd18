# Writes the public headers into OUTPUT_DIR (cmake -DSOURCE_DIR=src -DOUTPUT_DIR=... -DLAYERS=a,b,... -P):
# every header of the layers above the kit but their NAME_internal.h and the kit's kit.h in their folders,
# app/testing.h as testing.h, each include of a layer's header written as <kavro/LAYER/NAME.h> so that only
# include/ is needed on the include path, and kavro.h including them all but the testing header. Each of them
# ends by bringing the toolkit's namespace to global scope, so that a program written with plain names builds,
# unless it defines KAVRO_NO_GLOBAL_NAMES before its first include. A file is rewritten only when it changes; a
# header that is gone from the source goes from OUTPUT_DIR too.
cmake_minimum_required(VERSION 3.16)
set(_private_layers platform)
set(_kit_public kit.h)

string(REPLACE "," ";" LAYERS "${LAYERS}")
set(_wanted)
set(_umbrella "/// \\file\n/// The whole KAVRO toolkit: every public header, lowest layer first.\n#pragma once\n")
string(REPLACE ";" "|" _alternatives "${LAYERS}")
set(_global_names "\n#ifndef KAVRO_NO_GLOBAL_NAMES\nusing namespace kavro;\n#endif\n")

function(write_if_changed path text)
  if(EXISTS ${path})
    file(READ ${path} _old)
    if(_old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${path} "${text}")
endfunction()

foreach(layer ${LAYERS})
  if(layer IN_LIST _private_layers)
    continue()
  endif()
  file(GLOB _files RELATIVE ${SOURCE_DIR}/${layer} ${SOURCE_DIR}/${layer}/*.h)
  list(SORT _files)
  foreach(name ${_files})
    if(layer STREQUAL "kit" AND NOT name IN_LIST _kit_public)
      continue()
    endif()
    # NAME_internal.h is what a layer offers its own tests, never an application.
    if(name MATCHES "_internal\\.h$")
      continue()
    endif()
    file(READ ${SOURCE_DIR}/${layer}/${name} _text)
    string(REGEX REPLACE "#include \"((${_alternatives})/[A-Za-z0-9_]+\\.h)\"" "#include <kavro/\\1>" _text "${_text}")
    string(APPEND _text "${_global_names}")
    if(layer STREQUAL "app" AND name STREQUAL "testing.h")
      set(_out testing.h)
    else()
      set(_out ${layer}/${name})
      string(APPEND _umbrella "#include <kavro/${layer}/${name}>\n")
    endif()
    get_filename_component(_dir ${OUTPUT_DIR}/${_out} DIRECTORY)
    file(MAKE_DIRECTORY ${_dir})
    write_if_changed(${OUTPUT_DIR}/${_out} "${_text}")
    list(APPEND _wanted ${_out})
  endforeach()
endforeach()
string(APPEND _umbrella "${_global_names}")
write_if_changed(${OUTPUT_DIR}/kavro.h "${_umbrella}")
list(APPEND _wanted kavro.h)

file(GLOB_RECURSE _present RELATIVE ${OUTPUT_DIR} ${OUTPUT_DIR}/*)
foreach(name ${_present})
  if(NOT name IN_LIST _wanted)
    file(REMOVE ${OUTPUT_DIR}/${name})
  endif()
endforeach()
# The umbrella is the build's mark that the headers are written.
file(TOUCH_NOCREATE ${OUTPUT_DIR}/kavro.h)
