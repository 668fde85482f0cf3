# ql_add_test(<name> [CORE] [SANITIZE] [NO_UNITY] [SLOW] SOURCES <files...> LIBS <targets...>)
# One GoogleTest binary whose cases are registered with CTest one by one, so
# that a skipped case shows as skipped. The cases are listed when the tests
# run (not at build time, which would start every binary once more). Qt
# code runs on the offscreen platform; settings go to a private folder of
# the binary inside the build tree. Sample traces are read from samples/
# (QL_SAMPLES_DIR, see testsupport/sample_files.h).
# CORE: the binary tests widget-free code; one more test checks that it links
# neither Qt Gui nor Qt Widgets. Its tests carry the label "core", and the
# target core_tests builds every such binary.
# SANITIZE: the binary tests a reader of outside input that needs Qt Gui (the
# workbooks measure text with a font's metrics), so it is not CORE; its tests
# carry the label "sanitize". Every other binary tests windows: its tests carry
# the label "widgets". scripts/sanitize runs all three kinds (the target
# sanitize_tests builds them).
# The test sources of a binary are compiled several to a unit (a unity build),
# which halves their compile time; their file-local names must then differ
# between the files of one binary. NO_UNITY compiles each file alone.
# SLOW: some cases run for many seconds (they start other programs); the
# binary's cases are started first in a parallel run, where they would
# otherwise trail at its end. Another program (LibreOffice converting a few
# workbooks) takes several times as long on a busy machine as on a quiet one,
# so these cases get 600 s, where the others get 120 s against a hang.
find_package(GTest QUIET)
include(GoogleTest)

function(ql_add_test name)
  if(NOT QL_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "CORE;SANITIZE;NO_UNITY;SLOW" "" "SOURCES;LIBS" ${ARGN})
  # Every test program checks that the point rows' writers in place mark
  # what they write (model/point_rows.h).
  set(row_check ${PROJECT_SOURCE_DIR}/testsupport/row_write_check.cpp)
  set_source_files_properties(${row_check} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  add_executable(${name} ${T_SOURCES} ${row_check})
  if(NOT T_NO_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # A unity source includes the test files, so GCC takes their fixtures in
    # unnamed namespaces for types of an included header and warns on every
    # test case that derives from one.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  set(labels)
  if(T_CORE)
    set_property(GLOBAL APPEND PROPERTY QL_CORE_TESTS ${name})
    set(labels LABELS core)
  elseif(T_SANITIZE)
    set_property(GLOBAL APPEND PROPERTY QL_SANITIZE_TESTS ${name})
    set(labels LABELS sanitize)
  else()
    set_property(GLOBAL APPEND PROPERTY QL_WIDGET_TESTS ${name})
    set(labels LABELS widgets)
  endif()
  set(cost)
  set(timeout 120)
  if(T_SLOW)
    set(cost COST 100)
    set(timeout 600)
  endif()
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
      TIMEOUT ${timeout}
      ${labels}
      ${cost})
  if(T_CORE)
    add_test(NAME ${name}_links_no_widgets
             COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:${name}> -P ${PROJECT_SOURCE_DIR}/cmake/check_no_gui.cmake)
    set_tests_properties(${name}_links_no_widgets PROPERTIES LABELS core)
  endif()
endfunction()

# ql_library(<name> [CORE] SOURCES <files...> [PUBLIC_LIBS <targets...>] [PRIVATE_LIBS <targets...>])
# A static library whose headers are reached from the project root
# (#include "model/trace_record.h").
# CORE: widget-free code. It may link only Qt Core, and its folder's sources
# may not include a Qt Gui, Widgets, PrintSupport or Svg header; the build
# fails when one does.
function(ql_library name)
  cmake_parse_arguments(L "CORE" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_PUBLIC_LIBS} PRIVATE ${L_PRIVATE_LIBS})
  set_property(GLOBAL APPEND PROPERTY QL_LIBRARIES ${name})
  if(L_CORE)
    set_property(GLOBAL APPEND PROPERTY QL_CORE_LIBRARIES ${name})
    add_custom_target(${name}_no_widget_includes
      COMMAND ${CMAKE_COMMAND} -DDIR=${CMAKE_CURRENT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/check_core_includes.cmake
      COMMENT "" VERBATIM)
    add_dependencies(${name} ${name}_no_widget_includes)
  endif()
endfunction()

# After every library is defined: no CORE library may have Qt Gui or Qt
# Widgets in its link closure.
function(ql_check_core_links)
  get_property(core_libs GLOBAL PROPERTY QL_CORE_LIBRARIES)
  foreach(lib IN LISTS core_libs)
    set(seen)
    set(queue ${lib})
    while(queue)
      list(POP_FRONT queue t)
      if(t IN_LIST seen OR NOT TARGET ${t})
        continue()
      endif()
      list(APPEND seen ${t})
      if(t MATCHES "^Qt6::(Gui|Widgets|PrintSupport|Svg|OpenGL)$")
        message(FATAL_ERROR "${lib} is widget-free but links ${t}")
      endif()
      get_target_property(deps ${t} INTERFACE_LINK_LIBRARIES)
      if(deps)
        foreach(d IN LISTS deps)
          if(d MATCHES "^\\$<LINK_ONLY:(.*)>$")
            list(APPEND queue ${CMAKE_MATCH_1})
          elseif(NOT d MATCHES "^\\$<")
            list(APPEND queue ${d})
          endif()
        endforeach()
      endif()
    endwhile()
  endforeach()
endfunction()
