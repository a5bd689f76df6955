# XIRVAT.COM.  The heap holds the 19-byte FOSSIL information block, which
# stays resident for functions 0Ah and 12h.
set(XIRVAT_DOS_SOURCES
  ${XIRVAT_CORE_SOURCES}
  xirvat/resident_glue.cpp
  xirvat/resident_entry.S
  ${RESIDENT_KEPT_SOURCES}
  resident/call_previous_handler.S
  xirvat/startup/program_main.cpp
  xirvat/startup/xirvat_start.cpp
  xirvat/startup/fossil_report.cpp
  xirvat/startup/fossil_detect.cpp)
# The driver never unloads itself: undoing hooks is the exit actions' work.
add_dos_program(NAME xirvat HEAP 32 SOURCES ${XIRVAT_DOS_SOURCES} TRANSIENT ${RESIDENT_UNLOAD_SOURCES} common/installed_copy.cpp)
