include(GoogleTest)

# One registration for every test program. Widget tests set the offscreen platform
# themselves when none is set; the environment here covers the rest. Discovery runs
# at test time, so listing the tests never needs a display at build time.
set(ZENSOMAT_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
if(ZENSOMAT_SANITIZE)
  list(APPEND ZENSOMAT_TEST_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()

# ENVIRONMENT adds variables for this program's tests only.
function(zensomat_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zensomat_warnings)
  # The version as project() names it: what the program shows must come from there.
  target_compile_definitions(${name} PRIVATE ZENSOMAT_PROJECT_VERSION="${PROJECT_VERSION}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${ZENSOMAT_TEST_ENVIRONMENT};${ARG_ENVIRONMENT}" TIMEOUT 120)
endfunction()
