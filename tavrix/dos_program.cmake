# TAVRIX.COM: the core, the resident support, the DOS entry and glue, and
# the start-up under startup/ (dropped when the program goes resident).
add_dos_program(NAME tavrix SOURCES
  ${TAVRIX_CORE_SOURCES}
  ${RESIDENT_KEPT_SOURCES}
  resident/call_previous_handler.S
  tavrix/dos/driver_state.cpp
  tavrix/dos/serve.cpp
  tavrix/dos/resident_entry.S
  tavrix/startup/program_main.cpp
  tavrix/startup/report_digiboards.cpp
  tavrix/startup/tavrix_start.cpp
  # The driver never unloads itself: undoing hooks is the exit actions' work.
  TRANSIENT ${RESIDENT_UNLOAD_SOURCES}
  # Only the command line needs the number conversion, only start-up the
  # look for an installed copy.
  common/number_conversion.cpp
  common/installed_copy.cpp)
