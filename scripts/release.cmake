# The release archives, build/release/TAVRIX.ZIP and the FreeDOS package
# tavrix-VERSION.zip, assembled by scripts/make-release.sh from the DOS
# programs and the texts in docs/release.  Without zip there is no release
# (and its tests are skipped).
find_program(ZIP_EXECUTABLE zip)
if(NOT ZIP_EXECUTABLE)
  message(WARNING "zip not found: the release archives are not built")
  return()
endif()

file(STRINGS ${CMAKE_SOURCE_DIR}/VERSION TAVRIX_VERSION LIMIT_COUNT 1)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/VERSION)
set(TAVRIX_RELEASE_DIR ${CMAKE_BINARY_DIR}/release)
set(TAVRIX_RELEASE_ZIP ${TAVRIX_RELEASE_DIR}/TAVRIX.ZIP)
set(TAVRIX_PACKAGE_ZIP ${TAVRIX_RELEASE_DIR}/tavrix-${TAVRIX_VERSION}.zip)

set(release_programs tavrix xirvat portmode chirrup)
set(release_inputs ${CMAKE_SOURCE_DIR}/scripts/make-release.sh ${CMAKE_SOURCE_DIR}/VERSION ${CMAKE_SOURCE_DIR}/RELEASE_DATE)
file(GLOB release_texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/release/*)
list(APPEND release_inputs ${release_texts})
foreach(program ${release_programs})
  list(APPEND release_inputs ${DOS_OUTPUT_DIR}/${program}.com)
endforeach()

add_custom_command(OUTPUT ${TAVRIX_RELEASE_ZIP} ${TAVRIX_PACKAGE_ZIP}
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/make-release.sh ${CMAKE_SOURCE_DIR} ${DOS_OUTPUT_DIR} ${TAVRIX_RELEASE_DIR}
  DEPENDS ${release_inputs}
  COMMENT "Release archives for Tavrix ${TAVRIX_VERSION}"
  VERBATIM)
add_custom_target(release ALL DEPENDS ${TAVRIX_RELEASE_ZIP} ${TAVRIX_PACKAGE_ZIP})
foreach(program ${release_programs})
  add_dependencies(release ${program}_com)
endforeach()
