# Installs the built project into a scratch root (DESTDIR) at another prefix
# and checks that the desktop finds each file: the program, its report
# templates where the program looks for them from its own folder, the menu
# entry naming the program and the icon, the icon, the metainfo naming the
# entry, and the bus activation file naming the installed program.
#   cmake -DBUILD=<build folder> -DWORK=<scratch folder> -DID=<desktop id>
#         -DBINDIR=<bin dir> -DDATADIR=<data dir> -DTEMPLATES_FROM_BINDIR=<relative path>
#         -P check_install_layout.cmake
set(prefix /opt/ql-check)
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${WORK} ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
set(root ${WORK}${prefix})

function(expect_file path)
  if(NOT EXISTS ${root}/${path})
    message(SEND_ERROR "not installed: ${path}")
  endif()
endfunction()
# The value of `key=` in a key-file, or of <key> in an XML file.
function(expect_line file regex)
  file(STRINGS ${root}/${file} found REGEX "${regex}")
  if(NOT found)
    message(SEND_ERROR "${file} has no line matching ${regex}")
  endif()
endfunction()

expect_file(${BINDIR}/ql518300c)
cmake_path(APPEND root ${BINDIR} ${TEMPLATES_FROM_BINDIR} OUTPUT_VARIABLE templates)
cmake_path(NORMAL_PATH templates)
foreach(t Template_E.xltx Template_J.xltx)
  if(NOT EXISTS ${templates}/${t})
    message(SEND_ERROR "the program looks for ${t} in ${templates}, where it is not installed")
  endif()
endforeach()
set(desktop ${DATADIR}/applications/${ID}.desktop)
expect_file(${desktop})
expect_line(${desktop} "^Exec=ql518300c$")
expect_line(${desktop} "^Icon=${ID}$")
expect_file(${DATADIR}/icons/hicolor/scalable/apps/${ID}.svg)
set(metainfo ${DATADIR}/metainfo/${ID}.metainfo.xml)
expect_file(${metainfo})
expect_line(${metainfo} "<id>${ID}</id>")
expect_line(${metainfo} "<launchable type=\"desktop-id\">${ID}.desktop</launchable>")
set(service ${DATADIR}/dbus-1/services/org.ql518300c.QL518300C.service)
expect_file(${service})
expect_line(${service} "^Exec=${prefix}/${BINDIR}/ql518300c$")
