# Runs check_include_cycles.cmake on two small trees written under WORK: one
# whose .h + .cpp pairs include each other in a circle (the check must fail
# and name the files of the chain), one without (the check must pass, though
# its build tree and hidden folder hold the same circle).
# Usage: cmake -DCHECK=<check_include_cycles.cmake> -DWORK=<scratch folder> -P check_include_cycles_test.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT CHECK OR NOT WORK)
  message(FATAL_ERROR "check_include_cycles_test: pass -DCHECK=<script> -DWORK=<scratch folder>")
endif()

# Writes <root>/<lib>/a.h, a.cpp, b.h and b.cpp, including each other by
# the root-relative name "<lib>/x.h": a.cpp includes b.h, and b.cpp includes
# a.h when <circle> is true.
function(write_pairs root lib circle)
  set(dir ${root}/${lib})
  file(WRITE ${dir}/a.h "#pragma once\nint A();\n")
  file(WRITE ${dir}/a.cpp "#include \"${lib}/a.h\"\n#include \"${lib}/b.h\"\nint A() { return B(); }\n")
  file(WRITE ${dir}/b.h "#pragma once\nint B();\n")
  if(circle)
    file(WRITE ${dir}/b.cpp "#include \"${lib}/b.h\"\n#include \"${lib}/a.h\"\nint B() { return 1; }\n")
  else()
    file(WRITE ${dir}/b.cpp "#include \"${lib}/b.h\"\nint B() { return 1; }\n")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
write_pairs(${WORK}/circle lib TRUE)
write_pairs(${WORK}/clean lib FALSE)
write_pairs(${WORK}/clean build-x/lib TRUE)
write_pairs(${WORK}/clean .hidden/lib TRUE)
write_pairs(${WORK}/clean other/lib TRUE)
file(WRITE ${WORK}/clean/other/CMakeCache.txt "")

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK}/circle -P ${CHECK} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a circle between file pairs:\n${out}")
endif()
string(REGEX REPLACE "[ \n]+" " " flat "${out}")
if(NOT flat MATCHES "lib/a\\.cpp -> lib/b\\.h ~ lib/b\\.cpp -> lib/a\\.h")
  message(FATAL_ERROR "the check failed without naming the chain a.cpp -> b.h ~ b.cpp -> a.h:\n${out}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK}/clean -P ${CHECK} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the check failed a tree without a circle:\n${out}")
endif()
message(STATUS "the include-cycle check fails on a circle between file pairs and passes a tree without one")
