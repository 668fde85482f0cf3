# Fails when BINARY is linked against Qt Gui or Qt Widgets.
execute_process(COMMAND ldd ${BINARY} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ldd failed on ${BINARY}")
endif()
if(out MATCHES "libQt6(Gui|Widgets)")
  message(FATAL_ERROR "${BINARY} links ${CMAKE_MATCH_0}")
endif()
