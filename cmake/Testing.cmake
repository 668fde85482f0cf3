# ql_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest binary whose cases are registered with CTest one by one, so
# that a skipped case shows as skipped. The cases are listed when the tests
# run (not at build time, which would start every binary once more). Qt
# code runs on the offscreen platform; settings go to a private folder of
# the binary inside the build tree. Sample traces are read from samples/
# (QL_SAMPLES_DIR, see testsupport/sample_files.h).
find_package(GTest QUIET)
include(GoogleTest)

function(ql_add_test name)
  if(NOT QL_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    QL_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    QL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QL_SAMPLES_DIR="${PROJECT_SOURCE_DIR}/samples")
  # GTEST_SKIP shows as skipped through the pattern the module sets on every
  # case ("[  SKIPPED ]"). Each property takes one value: the module splits
  # list values apart.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      ENVIRONMENT "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config/${name}"
      ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen"
      TIMEOUT 120)
endfunction()

# ql_library(<name> SOURCES <files...> [PUBLIC_LIBS <targets...>] [PRIVATE_LIBS <targets...>])
# A static library whose headers are reached from the project root
# (#include "core/model/trace_record.h").
function(ql_library name)
  cmake_parse_arguments(L "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_PUBLIC_LIBS} PRIVATE ${L_PRIVATE_LIBS})
  set_property(GLOBAL APPEND PROPERTY QL_LIBRARIES ${name})
endfunction()
