# XIRVAT.COM: the core, the DOS entry and glue, the resident support
# without pop-ups, and the start-up under startup/ (dropped when the
# program goes resident).  The heap holds the 19-byte FOSSIL information
# block, which stays resident for functions 0Ah and 12h.
add_dos_offsets(xirvat/dos/state_offsets)
add_dos_program(NAME xirvat HEAP 32 POPUPS OFF SOURCES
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
  common/startup/installed_copy.cpp)
