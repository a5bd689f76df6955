# cmake -DIN=<compiler's -S output> -DOUT=<header> -P asm_offsets.cmake
# Turns each "->NAME value" line of the generator's assembly into
# ".set NAME, value" (see asm_offsets.h).  The header is rewritten only
# when it changes, so the .S files are reassembled only then.
file(STRINGS ${IN} lines REGEX "^->")
set(text "# Generated from ${IN} by dos/asm_offsets.cmake: do not edit.\n")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^->([A-Za-z0-9_]+) \\$?(-?[0-9]+)")
    message(FATAL_ERROR "asm_offsets: cannot read '${line}'")
  endif()
  string(APPEND text "    .set ${CMAKE_MATCH_1}, ${CMAKE_MATCH_2}\n")
endforeach()
set(old "")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
