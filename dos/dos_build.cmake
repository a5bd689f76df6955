# Builds flat .COM programs from the same sources with Debian's g++ -m16.
#
#   add_dos_program(NAME <name> SOURCES <files relative to the source tree>
#                   [TRANSIENT <files>] [HEAP <bytes>] [STACK <bytes>]
#                   [NOT_RESIDENT])
#
# Every source under a folder named startup/, and every source listed after
# TRANSIENT, is transient: the linker script
# places it after the resident part, so going resident discards it.  The
# link fails when resident code refers to transient code or data; a program
# that never stays resident (NOT_RESIDENT) skips that check.

find_program(DOS_CXX g++ REQUIRED)
find_program(DOS_LD ld REQUIRED)
find_program(DOS_OBJCOPY objcopy REQUIRED)

set(DOS_CXX_FLAGS
  -m16 -march=i386 -Os -std=gnu++17
  -ffreestanding -fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-use-cxa-atexit
  -fno-pic -fno-stack-protector -fcf-protection=none -mno-mmx -mno-sse -mno-sse2
  -mregparm=3 -mpreferred-stack-boundary=2 -fomit-frame-pointer -ffunction-sections -fdata-sections
  -fno-tree-loop-distribute-patterns -fno-asynchronous-unwind-tables -fno-unwind-tables
  -fno-jump-tables -fno-common
  # Larger arrays would be aligned to 32 bytes: resident padding for nothing.
  -malign-data=abi
  -Wall -Wextra)
if(TAVRIX_WERROR)
  list(APPEND DOS_CXX_FLAGS -Werror)
endif()
set(DOS_LINKER_SCRIPT ${CMAKE_SOURCE_DIR}/dos/com.ld)
set(DOS_OUTPUT_DIR ${CMAKE_BINARY_DIR}/dos-bin)
file(MAKE_DIRECTORY ${DOS_OUTPUT_DIR})

# The run time every program links: resident helpers first, start-up after.
set(DOS_RUNTIME_SOURCES
  dos/com_entry.S
  dos/cxx_support.cpp
  dos/far_memory.cpp
  dos/bios_ticks.cpp
  dos/startup/crt0.S
  dos/startup/runtime.cpp
  dos/startup/output.cpp
  dos/startup/console.cpp
  dos/startup/command_line.cpp
  dos/startup/exit_actions.cpp
  dos/startup/dos_calls.cpp
  dos/startup/software_interrupt.S)
# Shared sources that only the run time's start-up part uses.
set(DOS_RUNTIME_TRANSIENT_SOURCES
  common/hex_word.cpp)

function(add_dos_program)
  cmake_parse_arguments(P "NOT_RESIDENT" "NAME;HEAP;STACK" "SOURCES;TRANSIENT" ${ARGN})
  if(NOT P_HEAP)
    set(P_HEAP 0)
  endif()
  if(NOT P_STACK)
    set(P_STACK 2048)
  endif()
  set(resident_objects)
  set(transient_objects)
  set(transient_sources ${P_TRANSIENT} ${DOS_RUNTIME_TRANSIENT_SOURCES})
  foreach(src IN LISTS P_SOURCES DOS_RUNTIME_SOURCES transient_sources)
    set(obj ${CMAKE_BINARY_DIR}/dos-obj/${P_NAME}/${src}.o)
    if(src IN_LIST transient_sources)
      # The object's path decides where the linker script puts it.
      set(obj ${CMAKE_BINARY_DIR}/dos-obj/${P_NAME}/startup/${src}.o)
    endif()
    get_filename_component(obj_dir ${obj} DIRECTORY)
    file(MAKE_DIRECTORY ${obj_dir})
    set(defines)
    if(src STREQUAL "dos/startup/crt0.S")
      # The start-up's own messages name the program.
      string(TOUPPER ${P_NAME} upper_name)
      set(defines "-DDOS_PROGRAM_NAME=\"${upper_name}\"")
    endif()
    add_custom_command(OUTPUT ${obj}
      COMMAND ${DOS_CXX} ${DOS_CXX_FLAGS} ${defines} -I${CMAKE_SOURCE_DIR} -MD -MF ${obj}.d -c ${CMAKE_SOURCE_DIR}/${src} -o ${obj}
      DEPENDS ${CMAKE_SOURCE_DIR}/${src}
      DEPFILE ${obj}.d
      COMMENT "DOS ${P_NAME}: ${src}"
      VERBATIM)
    if(src MATCHES "/startup/")
      list(APPEND transient_objects ${obj})
    else()
      list(APPEND resident_objects ${obj})
    endif()
  endforeach()
  set(script ${DOS_LINKER_SCRIPT})
  if(P_NOT_RESIDENT)
    set(script ${CMAKE_SOURCE_DIR}/dos/com_plain.ld)
  endif()
  set(com ${DOS_OUTPUT_DIR}/${P_NAME}.com)
  set(elf ${CMAKE_BINARY_DIR}/dos-obj/${P_NAME}/${P_NAME}.elf)
  # The link goes to ELF and the image is cut out of it afterwards: ld
  # collects unused sections only when its output is ELF, and ignores
  # --gc-sections for the binary format of the linker script.
  add_custom_command(OUTPUT ${com}
    COMMAND ${DOS_LD} -m elf_i386 --oformat elf32-i386 -z noexecstack -L ${CMAKE_SOURCE_DIR}/dos -T ${script}
            --gc-sections --no-warn-rwx-segments
            --defsym=HEAP_RESERVE=${P_HEAP} --defsym=STACK_SIZE=${P_STACK}
            -Map=${DOS_OUTPUT_DIR}/${P_NAME}.map -o ${elf}
            ${resident_objects} ${transient_objects}
    COMMAND ${DOS_OBJCOPY} -O binary ${elf} ${com}
    DEPENDS ${resident_objects} ${transient_objects} ${script} ${CMAKE_SOURCE_DIR}/dos/com_layout.ld
    COMMENT "DOS ${P_NAME}: link ${P_NAME}.com"
    VERBATIM)
  add_custom_target(${P_NAME}_com ALL DEPENDS ${com})
  set_property(GLOBAL APPEND PROPERTY DOS_PROGRAMS ${P_NAME})
endfunction()
