# One test program per area: kv_add_test(<name> SOURCES ... [LIBS ...])
# Its cases are registered in CTest as <name>.<Suite>.<Case>, discovered when CTest runs (on the
# win32 target that runs the program through Wine, never at build time).
include(GoogleTest)

function(kv_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} gtest_main gmock)
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES ${T_PROPERTIES})
endfunction()

# Checks a built DLL's export table against a file listing the expected names, one per line.
function(kv_add_export_check dll names_file)
  add_test(NAME exports.${dll}
    COMMAND exportcheck $<TARGET_FILE:${dll}> ${names_file})
endfunction()
