# Writes the objcopy --redefine-syms list that names a shared helper's
# transient copy: every global symbol the object IN defines, as
# "name name.transient", one a line, into OUT (see dos_build.cmake).
execute_process(COMMAND ${NM} --defined-only --extern-only --format=posix ${IN}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "nm ${IN} failed")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(text "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+) ")
    string(APPEND text "${CMAKE_MATCH_1} ${CMAKE_MATCH_1}.transient\n")
  endif()
endforeach()
file(WRITE ${OUT} "${text}")
