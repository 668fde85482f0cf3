# ql_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest binary registered with CTest as one test. Qt code runs on the
# offscreen platform; settings go to a private folder inside the build tree.
# Sample traces are read from samples/ (QL_SAMPLES_DIR, see
# testsupport/sample_files.h).
find_package(GTest QUIET)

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
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config/${name}"
    TIMEOUT 300)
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
