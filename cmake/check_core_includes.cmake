# Fails when a source or header in DIR (not its tests) includes a header of
# Qt Gui, Widgets, PrintSupport or Svg.
file(GLOB files ${DIR}/*.h ${DIR}/*.cpp)
foreach(f IN LISTS files)
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]Qt(Gui|Widgets|PrintSupport|Svg)/")
  if(lines)
    message(FATAL_ERROR "${f} is widget-free code but includes: ${lines}")
  endif()
endforeach()
