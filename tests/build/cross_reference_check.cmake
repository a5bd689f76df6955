# Links resident code that calls transient code with the project's linker
# script and expects the link to fail with the cross-reference error.
set(objs)
foreach(src entry.S resident_user.cpp startup/startup_only.cpp)
  set(obj ${WORK}/${src}.o)
  get_filename_component(dir ${obj} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  execute_process(COMMAND ${CXX} -m16 -march=i386 -Os -ffreestanding -fno-exceptions -fno-rtti
                          -ffunction-sections -fno-pic -fcf-protection=none -fno-asynchronous-unwind-tables
                          -c ${SRC}/${src} -o ${obj} RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "compiling ${src} failed")
  endif()
  if(src MATCHES "^startup/")
    # As the DOS build marks start-up objects (dos/dos_build.cmake).
    execute_process(COMMAND ${OBJCOPY} --prefix-alloc-sections=.transient ${obj} RESULT_VARIABLE rc)
    if(rc)
      message(FATAL_ERROR "marking ${src} transient failed")
    endif()
  endif()
  list(APPEND objs ${obj})
endforeach()
# Both layouts: the resident part where it is loaded, and linked to run
# from inside the PSP (as the drivers are, dos/dos_build.cmake).
set(layouts "loaded at 100h" "inside the PSP")
set(options_loaded_at_100h "")
set(options_inside_the_PSP -N --defsym=RESIDENT_ORIGIN=0x5C)
foreach(layout IN LISTS layouts)
  string(REPLACE " " "_" key "${layout}")
  execute_process(COMMAND ${LD} -m elf_i386 -L ${DOS} ${options_${key}} -T ${DOS}/com.ld
                          --defsym=HEAP_RESERVE=0 --defsym=STACK_SIZE=256
                          -u ResidentCaller -o ${WORK}/bad.com ${objs}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${layout}: resident code calling start-up code linked without complaint")
  endif()
  if(NOT err MATCHES "prohibited cross reference from .resident")
    message(FATAL_ERROR "${layout}: the link failed for another reason: ${err}")
  endif()
  message(STATUS "${layout}: refused as expected: ${err}")
endforeach()
