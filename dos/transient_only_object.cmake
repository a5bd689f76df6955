# An object outside startup/ whose every definition carries a transient
# mark (resident/transient.h) is transient whole, as a start-up object is:
# it is pointed at the transient copy of the shared helpers too
# (dos_build.cmake), so that its calls do not keep the resident copies.
# An object with anything resident is left as it is.
#   -DREADELF= -DOBJCOPY= -DOBJ= -DSYMBOLS=<the helpers' symbol lists, |-separated>
execute_process(COMMAND ${READELF} -SW ${OBJ} OUTPUT_VARIABLE sections RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "readelf ${OBJ} failed")
endif()
string(REPLACE "\n" ";" lines "${sections}")
set(transient_seen OFF)
foreach(line IN LISTS lines)
  # [Nr] Name Type Addr Off Size ES Flg ...
  if(line MATCHES "\\] ([^ ]+) +[A-Z_]+ +[0-9a-f]+ [0-9a-f]+ ([0-9a-f]+) [0-9a-f]+ +([A-Za-z]*) ")
    set(name ${CMAKE_MATCH_1})
    set(size ${CMAKE_MATCH_2})
    set(flags ${CMAKE_MATCH_3})
    if(flags MATCHES "A" AND NOT size MATCHES "^0+$")
      if(NOT name MATCHES "^\\.transient\\.")
        return()
      endif()
      set(transient_seen ON)
    endif()
  endif()
endforeach()
if(transient_seen)
  string(REPLACE "|" ";" lists "${SYMBOLS}")
  set(redefine)
  foreach(list IN LISTS lists)
    list(APPEND redefine --redefine-syms=${list})
  endforeach()
  execute_process(COMMAND ${OBJCOPY} ${redefine} ${OBJ} RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "objcopy ${OBJ} failed")
  endif()
endif()
