# Every built .COM must reach its processor check, and refuse an older
# processor, with instructions an 8086 runs: the entry jump, and the
# start-up code from StartupFor8086 up to ProcessorChecked (the memory
# check, both refusals, the stack switch and the FLAGS test; see
# dos/startup/crt0.S).  objdump decodes both as 8086 code; a prefix or an
# opcode that the 8086 does not have fails, and so does a jump that leaves
# the checked code.
#
#   cmake -DOBJDUMP=objdump -DBIN=<build>/dos-bin -P startup_8086_check.cmake

cmake_minimum_required(VERSION 3.16)

# First bytes of instructions the 8086 lacks or runs otherwise: operand-
# and address-size prefixes, FS and GS, 0Fh (POP CS on the 8086, the
# two-byte opcodes from the 80286 on), PUSHA/POPA, BOUND, ARPL, PUSH and
# IMUL with an immediate, INS/OUTS, shifts by an immediate, ENTER/LEAVE.
set(forbidden 66 67 64 65 0f 60 61 62 63 68 69 6a 6b 6c 6d 6e 6f c0 c1 c8 c9)
# Prefixes the 8086 has, skipped to reach the opcode.
set(prefixes 26 2e 36 3e f0 f2 f3)

function(map_symbol map name out)
  string(REGEX MATCH "0x0*([0-9a-f]+) +${name}\n" found "${map}")
  if(NOT found)
    message(FATAL_ERROR "no ${name} in the map")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# Decodes [first, stop) of the image (addresses as loaded at 100h) and
# checks each instruction; sets <out> to the list of "address|text".
function(decode com first stop label out)
  execute_process(COMMAND ${OBJDUMP} -D -b binary -m i8086 --adjust-vma=0x100
                          --start-address=0x${first} --stop-address=0x${stop} ${com}
                  OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "objdump failed on ${com}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(decoded)
  math(EXPR last "0x${stop}")
  set(next "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^ *([0-9a-f]+):\t([0-9a-f ]+)\t(.*)$")
      continue()
    endif()
    set(address ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" bytes)
    string(STRIP "${CMAKE_MATCH_3}" text)
    string(REPLACE " " ";" byte_list "${bytes}")
    set(opcode "")
    foreach(byte IN LISTS byte_list)
      if(NOT byte IN_LIST prefixes)
        set(opcode ${byte})
        break()
      endif()
    endforeach()
    if(opcode IN_LIST forbidden OR text MATCHES "\\(bad\\)|%e[a-z][a-z]|%[fg]s")
      message(SEND_ERROR "${label}: ${address}: ${bytes} (${text}) is no 8086 instruction")
    endif()
    list(LENGTH byte_list length)
    math(EXPR next "0x${address} + ${length}")
    list(APPEND decoded "${address}|${text}")
  endforeach()
  if(NOT next EQUAL last)
    message(SEND_ERROR "${label}: the decoding does not end at ${stop}")
  endif()
  set(${out} "${decoded}" PARENT_SCOPE)
endfunction()

file(GLOB coms ${BIN}/*.com)
set(names)
foreach(com IN LISTS coms)
  get_filename_component(name ${com} NAME_WE)
  list(APPEND names ${name})
  string(REGEX REPLACE "\\.com$" ".map" map_file ${com})
  file(READ ${map_file} map)
  map_symbol("${map}" StartupFor8086 start)
  map_symbol("${map}" ProcessorChecked checked)
  map_symbol("${map}" ComStart com_start)
  string(REGEX MATCH "\n\\.entry +0x[0-9a-f]+ +0x([0-9a-f]+)" found "${map}")
  math(EXPR entry_end "0x100 + 0x${CMAKE_MATCH_1}" OUTPUT_FORMAT HEXADECIMAL)
  string(REGEX REPLACE "^0x" "" entry_end ${entry_end})

  # The entry: a register jump to ComStart, which lies in the checked part.
  decode(${com} 100 ${entry_end} "${name} entry" entry)
  list(GET entry 0 load)
  if(NOT load MATCHES "\\|mov +\\$0x0*${com_start},%ax$")
    message(SEND_ERROR "${name}: the entry does not load ComStart (${load})")
  endif()
  math(EXPR s "0x${start}")
  math(EXPR c "0x${com_start}")
  math(EXPR e "0x${checked}")
  if(c LESS s OR NOT c LESS e)
    message(SEND_ERROR "${name}: ComStart lies outside the checked start-up code")
  endif()

  decode(${com} ${start} ${checked} "${name} start-up" startup)
  foreach(instruction IN LISTS startup)
    if(instruction MATCHES "\\|(j[a-z]+|loop[a-z]*|call) +0x([0-9a-f]+)$")
      math(EXPR target "0x${CMAKE_MATCH_2}")
      if(target LESS s OR target GREATER e)
        message(SEND_ERROR "${name}: ${instruction} leaves the checked start-up code")
      endif()
    elseif(instruction MATCHES "\\|(jmp|call)[a-z]* ")
      message(SEND_ERROR "${name}: ${instruction}: an indirect jump before the check")
    endif()
  endforeach()
endforeach()

foreach(program tavrix xirvat portmode chirrup)
  if(NOT program IN_LIST names)
    message(FATAL_ERROR "${program}.com was not found in ${BIN}")
  endif()
endforeach()
list(LENGTH names count)
message(STATUS "8086 start-up checked in ${count} programs")
