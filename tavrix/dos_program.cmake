# TAVRIX.COM: the core, the DOS entry and glue, the resident support
# without pop-ups, and the start-up under startup/ (dropped when the
# program goes resident).
add_dos_offsets(tavrix/dos/state_offsets)
set(TAVRIX_DOS_SOURCES
  ${TAVRIX_CORE_SOURCES}
  resident/call_previous_handler.S
  resident/call_lower.cpp
  tavrix/dos/driver_state.cpp
  tavrix/dos/serve.cpp
  tavrix/dos/resident_entry.S
  tavrix/startup/program_main.cpp
  tavrix/startup/report_digiboards.cpp
  tavrix/startup/tavrix_start.cpp
  common/startup/number_conversion.cpp
  common/startup/installed_copy.cpp)
add_dos_program(NAME tavrix POPUPS OFF SOURCES ${TAVRIX_DOS_SOURCES})
# TAVRIXS.COM: the same sources with no route served by the entry itself, so
# that every call takes the C++ path; only the tests that compare the two
# paths load it, and it is not part of the release.
add_dos_program(NAME tavrixs POPUPS OFF DEFINES ENTRY_FAST_ROUTES=0 SOURCES ${TAVRIX_DOS_SOURCES})
