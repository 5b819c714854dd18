# The reference for application authors: `cmake --build build --target docs` (or `make docs`) runs doxygen on
# docs/Doxyfile over the public headers as they are installed, into build/docs/html. A public name without its
# comment fails the target.
find_program(KAVRO_DOXYGEN doxygen)
if(KAVRO_DOXYGEN)
  add_custom_target(docs
    COMMAND ${CMAKE_COMMAND} -E remove_directory ${CMAKE_BINARY_DIR}/docs/html
    COMMAND ${CMAKE_COMMAND} -E env KAVRO_DOCS_VERSION=${PROJECT_VERSION} KAVRO_DOCS_OUTPUT=${CMAKE_BINARY_DIR}/docs
            KAVRO_DOCS_HEADERS=${CMAKE_BINARY_DIR}/include/kavro KAVRO_DOCS_SOURCE=${CMAKE_SOURCE_DIR}
            ${KAVRO_DOXYGEN} ${CMAKE_SOURCE_DIR}/docs/Doxyfile
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    COMMENT "Writing the reference into ${CMAKE_BINARY_DIR}/docs/html" VERBATIM)
  add_dependencies(docs kavro_public_headers)
else()
  add_custom_target(docs
    COMMAND ${CMAKE_COMMAND} -E echo "The reference needs doxygen and graphviz: make docs installs them."
    COMMAND ${CMAKE_COMMAND} -E false VERBATIM)
endif()
# The built reference goes with the package, under share/doc/kavro/html, when `make docs` has made it before
# the install; without it the install goes on without the reference.
install(DIRECTORY ${CMAKE_BINARY_DIR}/docs/html DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/kavro OPTIONAL)
