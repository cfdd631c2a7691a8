# Builds resource files into a program as a table of byte arrays, so that a
# program needs no data files beside it and every backend reads them alike.
#
#   quentro_embed_resources(TARGET file...)
#
# adds to TARGET a generated source that defines EmbeddedResources() with
# one entry per file, named by its file name. Run as a script (cmake -P) it
# writes that source; the build reruns it whenever one of the files changes.

if(CMAKE_SCRIPT_MODE_FILE)
  set(body "")
  set(table "")
  set(index 0)
  foreach(file IN LISTS FILES)
    get_filename_component(name "${file}" NAME)
    file(READ "${file}" hex HEX)
    string(LENGTH "${hex}" length)
    math(EXPR size "${length} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){24})" "\\1\n  " bytes "${bytes}")
    string(APPEND body "const unsigned char resource${index}[] = {\n  ${bytes}0};\n")
    string(APPEND table "  {\"${name}\", {reinterpret_cast<const char*>(resource${index}), ${size}}},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  file(WRITE "${OUTPUT}.tmp" "// Generated from the resource files; do not edit.\n#include \"EmbeddedResources.h\"\n\nnamespace {\n${body}\nconst TEmbeddedResource resources[] = {\n${table}};\n}  // namespace\n\nstd::span<const TEmbeddedResource> EmbeddedResources() { return resources; }\n")
  file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
  return()
endif()

set(QUENTRO_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

function(quentro_embed_resources target)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp")
  list(JOIN ARGN "$<SEMICOLON>" files)
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" "-DFILES=${files}" "-DOUTPUT=${output}" -P "${QUENTRO_EMBED_SCRIPT}"
    DEPENDS ${ARGN} "${QUENTRO_EMBED_SCRIPT}"
    COMMENT "Embedding resources into ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
  set_property(SOURCE "${output}" TARGET_DIRECTORY ${target} APPEND PROPERTY INCLUDE_DIRECTORIES
               "${PROJECT_SOURCE_DIR}/src/forms")
endfunction()
