# Turns a binary file into a C++ source holding it as a byte array and its size, so the program
# carries the data and reads nothing from disk at run time. The same file is the build-time
# generator (run with -P) and the configure-time function that schedules it.
#
#   tessork_embed_binary(<out_var> INPUT <file> NAMESPACE <ns> SYMBOL <name>)
#
# defines `extern const unsigned char <ns>::<name>[]` and `extern const std::size_t <ns>::<name>_size`
# in a generated .cpp whose path is appended to <out_var>. Declare them where they are used.

if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${INPUT}" hex HEX)
  file(SIZE "${INPUT}" size)
  # Sixteen bytes a line keeps the generated file readable in a diff tool and quick to compile.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REPEAT "0x..," 16 line)
  string(REGEX REPLACE "(${line})" "\\1\n  " bytes "${bytes}")
  file(WRITE "${OUTPUT}.tmp"
    "// Generated from ${INPUT} by embed_binary.cmake.\n"
    "#include <cstddef>\n\n"
    "namespace ${NAMESPACE} {\n\n"
    "extern const unsigned char ${SYMBOL}[] = {\n  ${bytes}\n};\n"
    "extern const std::size_t ${SYMBOL}_size = ${size};\n\n"
    "}  // namespace ${NAMESPACE}\n")
  file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
  return()
endif()

set(TESSORK_EMBED_BINARY_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(tessork_embed_binary out_var)
  cmake_parse_arguments(ARG "" "INPUT;NAMESPACE;SYMBOL" "" ${ARGN})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${ARG_SYMBOL}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${ARG_INPUT} -DOUTPUT=${output} -DNAMESPACE=${ARG_NAMESPACE}
            -DSYMBOL=${ARG_SYMBOL} -P ${TESSORK_EMBED_BINARY_SCRIPT}
    DEPENDS ${ARG_INPUT} ${TESSORK_EMBED_BINARY_SCRIPT}
    COMMENT "Embedding ${ARG_INPUT}"
    VERBATIM)
  set(${out_var} ${${out_var}} ${output} PARENT_SCOPE)
endfunction()
