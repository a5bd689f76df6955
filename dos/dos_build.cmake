# Builds flat .COM programs from the same sources with Debian's g++ -m16.
#
#   add_dos_program(NAME <name> SOURCES <files relative to the source tree>
#                   [HEAP <bytes>] [STACK <bytes>] [NOT_RESIDENT] [POPUPS OFF])
#
# Where code goes is said where it is written, never here: every source
# under a folder named startup/ is transient, its object's sections renamed
# to .transient.<name> (objcopy --prefix-alloc-sections), and in the other
# objects a definition marked TRANSIENT (resident/transient.h) goes there
# too.  The linker script (com_layout.ld) places the transient sections
# after the resident part, so going resident discards them, and the link
# fails when resident code refers to transient code or data; a program
# that never stays resident (NOT_RESIDENT) skips that check.
#
# POPUPS OFF: a resident program that registers no pop-up (both drivers).
# It links the resident support without the pop-up machinery
# (RESIDENT_KEPT_SOURCES) and the unloading (RESIDENT_UNLOAD_SOURCES),
# whose definitions are marked TRANSIENT_WITHOUT_POPUPS: only a pop-up
# could start an unload, so undoing hooks is then the exit actions' work,
# from the start-up part.  Its sources are compiled with RESIDENT_POPUPS
# 0, which those marks and the code that changes with it test
# (resident/handlers.S, resident/startup/popup_startup.cpp).  Without a
# pop-up nothing switches to the program's own DTA, so its resident part
# can run from PSP offset 5Ch, over the FCBs, the command tail and the
# default DTA (RESIDENT_ORIGIN, com_layout.ld; the start-up code moves it
# there and gives DOS a DTA in the transient part).  Other
# programs list what they use of resident/ themselves and are compiled
# with RESIDENT_POPUPS 1.

find_program(DOS_CXX g++ REQUIRED)
find_program(DOS_LD ld REQUIRED)
find_program(DOS_OBJCOPY objcopy REQUIRED)
find_program(DOS_NM nm REQUIRED)
find_program(DOS_READELF readelf REQUIRED)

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
  dos/startup/heap.cpp
  dos/startup/output.cpp
  dos/startup/console.cpp
  dos/startup/command_line.cpp
  dos/startup/help_switch.cpp
  dos/startup/exit_actions.cpp
  dos/startup/dos_calls.cpp
  dos/startup/software_interrupt.S
  common/startup/hex_word.cpp)
# The numbers the assembly takes from the C++ types: each generator is
# compiled with -S and its "->NAME value" lines become NAME.inc under
# DOS_GENERATED_DIR, which the .S files include (dos/asm_offsets.h).
#
#   add_dos_offsets(<generator, relative to the source tree, without .cpp>)
#
# The platform layer registers its own here; a program with offsets of its
# own registers them before its add_dos_program.  Every program's assembly
# waits for the headers registered before it.
set(DOS_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
function(add_dos_offsets generator)
  set(header ${DOS_GENERATED_DIR}/${generator}.inc)
  set(assembly ${DOS_GENERATED_DIR}/${generator}.s)
  get_filename_component(header_dir ${header} DIRECTORY)
  file(MAKE_DIRECTORY ${header_dir})
  add_custom_command(OUTPUT ${header} ${assembly}
    COMMAND ${DOS_CXX} ${DOS_CXX_FLAGS} -I${CMAKE_SOURCE_DIR} -MD -MF ${assembly}.d -MT ${header}
            -S ${CMAKE_SOURCE_DIR}/${generator}.cpp -o ${assembly}
    COMMAND ${CMAKE_COMMAND} -DIN=${assembly} -DOUT=${header} -P ${CMAKE_SOURCE_DIR}/dos/asm_offsets.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/${generator}.cpp ${CMAKE_SOURCE_DIR}/dos/asm_offsets.cmake
    DEPFILE ${assembly}.d
    COMMENT "DOS offsets: ${generator}.inc"
    VERBATIM)
  string(MAKE_C_IDENTIFIER ${generator} target)
  add_custom_target(dos_offsets_${target} DEPENDS ${header})
  set_property(GLOBAL APPEND PROPERTY DOS_ASM_OFFSET_HEADERS ${header})
  set_property(GLOBAL APPEND PROPERTY DOS_ASM_OFFSET_TARGETS dos_offsets_${target})
endfunction()
add_dos_offsets(dos/asm_offsets)
add_dos_offsets(resident/resident_offsets)

# Helpers that both parts call.  Each program links them twice: as they
# are, for resident code, and as a transient copy whose symbols carry the
# suffix .transient, which the transient objects are made to call instead
# (objcopy --redefine-syms, list by transient_copy_symbols.cmake).  A
# helper only start-up code calls is then dropped from the resident part
# by --gc-sections, and the link still refuses resident code that calls
# into the transient copy.
set(DOS_SHARED_HELPER_SOURCES
  dos/far_memory.cpp)

function(add_dos_program)
  get_property(offset_headers GLOBAL PROPERTY DOS_ASM_OFFSET_HEADERS)
  get_property(offset_targets GLOBAL PROPERTY DOS_ASM_OFFSET_TARGETS)
  cmake_parse_arguments(P "NOT_RESIDENT" "NAME;HEAP;STACK;POPUPS" "SOURCES;DEFINES" ${ARGN})
  set(popups 1)
  set(resident_origin)
  if(DEFINED P_POPUPS)
    if(NOT P_POPUPS STREQUAL "OFF")
      message(FATAL_ERROR "add_dos_program(${P_NAME}): POPUPS takes OFF only")
    endif()
    set(popups 0)
    # -N: the ELF that the image is cut from then needs no room for its
    # program headers below the entry, which is linked at 0.
    set(resident_origin -N --defsym=RESIDENT_ORIGIN=0x5C)
    list(APPEND P_SOURCES ${RESIDENT_KEPT_SOURCES} ${RESIDENT_UNLOAD_SOURCES})
  endif()
  if(NOT P_HEAP)
    set(P_HEAP 0)
  endif()
  if(NOT P_STACK)
    set(P_STACK 2048)
  endif()
  set(resident_objects)
  set(transient_objects)
  set(helper_symbol_lists)
  set(redefine_helpers)
  foreach(src IN LISTS DOS_SHARED_HELPER_SOURCES)
    set(symbols ${CMAKE_BINARY_DIR}/dos-obj/${P_NAME}/${src}.syms)
    add_custom_command(OUTPUT ${symbols}
      COMMAND ${CMAKE_COMMAND} -DNM=${DOS_NM} -DIN=${CMAKE_BINARY_DIR}/dos-obj/${P_NAME}/${src}.o -DOUT=${symbols}
              -P ${CMAKE_SOURCE_DIR}/dos/transient_copy_symbols.cmake
      DEPENDS ${CMAKE_BINARY_DIR}/dos-obj/${P_NAME}/${src}.o ${CMAKE_SOURCE_DIR}/dos/transient_copy_symbols.cmake
      COMMENT "DOS ${P_NAME}: names of the transient copy of ${src}"
      VERBATIM)
    list(APPEND helper_symbol_lists ${symbols})
    list(APPEND redefine_helpers --redefine-syms=${symbols})
  endforeach()
  foreach(src IN LISTS P_SOURCES DOS_RUNTIME_SOURCES)
    set(obj ${CMAKE_BINARY_DIR}/dos-obj/${P_NAME}/${src}.o)
    set(transient OFF)
    if(src MATCHES "(^|/)startup/")
      set(transient ON)
    endif()
    get_filename_component(obj_dir ${obj} DIRECTORY)
    file(MAKE_DIRECTORY ${obj_dir})
    # Tells resident/transient.h whether its marks are needed.
    set(defines -DRESIDENT_POPUPS=${popups} -DDOS_TRANSIENT_OBJECT=$<BOOL:${transient}>)
    foreach(define IN LISTS P_DEFINES)
      list(APPEND defines -D${define})
    endforeach()
    if(src STREQUAL "dos/startup/crt0.S")
      # The start-up's own messages name the program.
      string(TOUPPER ${P_NAME} upper_name)
      list(APPEND defines "-DDOS_PROGRAM_NAME=\"${upper_name}\"")
    endif()
    set(generated)
    if(src MATCHES "\\.S$")
      # Assembly includes the generated offsets; the first build must make them first.
      set(generated ${offset_headers})
    endif()
    set(mark_transient)
    if(transient)
      set(mark_transient COMMAND ${DOS_OBJCOPY} --prefix-alloc-sections=.transient ${redefine_helpers} ${obj})
      list(APPEND generated ${helper_symbol_lists})
    elseif(NOT src IN_LIST DOS_SHARED_HELPER_SOURCES AND src MATCHES "\\.cpp$")
      # An object all of whose definitions are marked transient.
      string(JOIN "|" symbol_lists ${helper_symbol_lists})
      set(mark_transient COMMAND ${CMAKE_COMMAND} -DREADELF=${DOS_READELF} -DOBJCOPY=${DOS_OBJCOPY} -DOBJ=${obj}
                                 -DSYMBOLS=${symbol_lists} -P ${CMAKE_SOURCE_DIR}/dos/transient_only_object.cmake)
      list(APPEND generated ${helper_symbol_lists} ${CMAKE_SOURCE_DIR}/dos/transient_only_object.cmake)
    endif()
    add_custom_command(OUTPUT ${obj}
      COMMAND ${DOS_CXX} ${DOS_CXX_FLAGS} ${defines} -I${CMAKE_SOURCE_DIR} -I${DOS_GENERATED_DIR} -MD -MF ${obj}.d
              -c ${CMAKE_SOURCE_DIR}/${src} -o ${obj}
      ${mark_transient}
      DEPENDS ${CMAKE_SOURCE_DIR}/${src} ${generated}
      DEPFILE ${obj}.d
      COMMENT "DOS ${P_NAME}: ${src}"
      VERBATIM)
    if(transient)
      list(APPEND transient_objects ${obj})
    else()
      list(APPEND resident_objects ${obj})
    endif()
  endforeach()
  foreach(src IN LISTS DOS_SHARED_HELPER_SOURCES)
    set(obj ${CMAKE_BINARY_DIR}/dos-obj/${P_NAME}/${src}.transient.o)
    add_custom_command(OUTPUT ${obj}
      COMMAND ${DOS_CXX} ${DOS_CXX_FLAGS} -DRESIDENT_POPUPS=${popups} -I${CMAKE_SOURCE_DIR} -I${DOS_GENERATED_DIR}
              -MD -MF ${obj}.d -c ${CMAKE_SOURCE_DIR}/${src} -o ${obj}
      COMMAND ${DOS_OBJCOPY} --prefix-alloc-sections=.transient ${redefine_helpers} ${obj}
      DEPENDS ${CMAKE_SOURCE_DIR}/${src} ${helper_symbol_lists}
      DEPFILE ${obj}.d
      COMMENT "DOS ${P_NAME}: ${src}, transient copy"
      VERBATIM)
    list(APPEND transient_objects ${obj})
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
    # RESIDENT_ORIGIN comes before the script, which tests whether it is defined.
    COMMAND ${DOS_LD} -m elf_i386 --oformat elf32-i386 -z noexecstack -L ${CMAKE_SOURCE_DIR}/dos
            ${resident_origin} -T ${script}
            --gc-sections --no-warn-rwx-segments
            --defsym=HEAP_RESERVE=${P_HEAP} --defsym=STACK_SIZE=${P_STACK}
            -Map=${DOS_OUTPUT_DIR}/${P_NAME}.map -o ${elf}
            ${resident_objects} ${transient_objects}
    COMMAND ${DOS_OBJCOPY} -O binary ${elf} ${com}
    DEPENDS ${resident_objects} ${transient_objects} ${script} ${CMAKE_SOURCE_DIR}/dos/com_layout.ld
    COMMENT "DOS ${P_NAME}: link ${P_NAME}.com"
    VERBATIM)
  add_custom_target(${P_NAME}_com ALL DEPENDS ${com})
  add_dependencies(${P_NAME}_com ${offset_targets})
  set_property(GLOBAL APPEND PROPERTY DOS_PROGRAMS ${P_NAME})
endfunction()
