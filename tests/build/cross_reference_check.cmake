# Links resident code that calls transient code with the project's linker
# script and expects the link to fail with the cross-reference error: once
# for a call into a start-up object, once for a call of a function marked
# TRANSIENT in a resident object.
foreach(src entry.S resident_user.cpp startup/startup_only.cpp marked_user.cpp)
  set(obj ${WORK}/${src}.o)
  get_filename_component(dir ${obj} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  set(whole_transient 0)
  if(src MATCHES "^startup/")
    set(whole_transient 1)
  endif()
  execute_process(COMMAND ${CXX} -m16 -march=i386 -Os -ffreestanding -fno-exceptions -fno-rtti
                          -ffunction-sections -fno-pic -fcf-protection=none -fno-asynchronous-unwind-tables
                          -I${ROOT} -DDOS_TRANSIENT_OBJECT=${whole_transient}
                          -c ${SRC}/${src} -o ${obj} RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "compiling ${src} failed")
  endif()
  if(whole_transient)
    # As the DOS build marks start-up objects (dos/dos_build.cmake).
    execute_process(COMMAND ${OBJCOPY} --prefix-alloc-sections=.transient ${obj} RESULT_VARIABLE rc)
    if(rc)
      message(FATAL_ERROR "marking ${src} transient failed")
    endif()
  endif()
endforeach()

# caller, its objects, the transient function it reaches
set(cases
  "ResidentCaller|resident_user.cpp startup/startup_only.cpp|StartupOnly"
  "MarkedCaller|marked_user.cpp|MarkedStartupOnly")
# Both layouts: the resident part where it is loaded, and linked to run
# from inside the PSP (as the drivers are, dos/dos_build.cmake).
set(layouts "loaded at 100h" "inside the PSP")
set(options_loaded_at_100h "")
set(options_inside_the_PSP -N --defsym=RESIDENT_ORIGIN=0x5C)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 caller)
  list(GET fields 1 srcs)
  list(GET fields 2 callee)
  separate_arguments(srcs)
  set(objs ${WORK}/entry.S.o)
  foreach(src IN LISTS srcs)
    list(APPEND objs ${WORK}/${src}.o)
  endforeach()
  foreach(layout IN LISTS layouts)
    string(REPLACE " " "_" key "${layout}")
    execute_process(COMMAND ${LD} -m elf_i386 -L ${DOS} ${options_${key}} -T ${DOS}/com.ld
                            --defsym=HEAP_RESERVE=0 --defsym=STACK_SIZE=256
                            -u ${caller} -o ${WORK}/bad.com ${objs}
                    RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(rc EQUAL 0)
      message(FATAL_ERROR "${caller}, ${layout}: resident code calling ${callee} linked without complaint")
    endif()
    if(NOT err MATCHES "prohibited cross reference from .resident to `${callee}")
      message(FATAL_ERROR "${caller}, ${layout}: the link failed for another reason: ${err}")
    endif()
    message(STATUS "${caller}, ${layout}: refused as expected: ${err}")
  endforeach()
endforeach()
