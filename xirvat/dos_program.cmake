# XIRVAT.COM: the core, the DOS entry and glue, the resident support
# without pop-ups, and the start-up under startup/ (dropped when the
# program goes resident).  It takes no heap: the state is the last of the
# resident part, and start-up keeps of it only the output areas PORTS=n
# gives.
add_dos_offsets(xirvat/dos/state_offsets)
set(XIRVAT_DOS_SOURCES
  ${XIRVAT_CORE_SOURCES}
  resident/call_previous_handler.S
  resident/call_lower.cpp
  xirvat/dos/driver_state.cpp
  xirvat/dos/serve.cpp
  xirvat/dos/resident_entry.S
  xirvat/dos/timer_entry.S
  xirvat/startup/program_main.cpp
  xirvat/startup/xirvat_start.cpp
  xirvat/startup/fossil_report.cpp
  xirvat/startup/fossil_detect.cpp
  xirvat/startup/ports_keyword.cpp
  dos/startup/request_stacks_move.cpp
  common/startup/number_conversion.cpp
  common/startup/installed_copy.cpp)
add_dos_program(NAME xirvat POPUPS OFF SOURCES ${XIRVAT_DOS_SOURCES})
# XIRVATS.COM: the same sources with no route served by the entry itself, so
# that every call takes the C++ path; only the tests that compare the two
# paths load it, and it is not part of the release.
add_dos_program(NAME xirvats POPUPS OFF DEFINES ENTRY_FAST_ROUTES=0 SOURCES ${XIRVAT_DOS_SOURCES})
