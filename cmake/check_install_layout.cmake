# Installs the built project into a scratch root (DESTDIR) at another prefix
# and checks that the desktop finds each file: the program, its report
# templates where the program looks for them from its own folder, the menu
# entry naming the program and the icon, the icon, the metainfo naming the
# entry, and the bus activation file naming the installed program. A second
# install, to a prefix alone, names the program there; neither writes into
# the build folder (but for CMake's own install_manifest.txt).
#   cmake -DBUILD=<build folder> -DWORK=<scratch folder> -DID=<desktop id>
#         -DBINDIR=<bin dir> -DDATADIR=<data dir> -DTEMPLATES_FROM_BINDIR=<relative path>
#         -P check_install_layout.cmake
set(prefix /opt/ql-check)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(TOUCH ${WORK}/before-install)
# The build folder's times are whole seconds on some file systems.
execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1)
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${WORK}/root ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
set(plain ${WORK}/plain)
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DESTDIR ${CMAKE_COMMAND} --install ${BUILD} --prefix ${plain}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install --prefix ${plain} failed: ${rc}")
endif()
execute_process(COMMAND find ${BUILD} -mindepth 1 -path ${WORK} -prune -o -path ${BUILD}/Testing -prune
                        -o -newer ${WORK}/before-install ! -path ${BUILD}/install_manifest.txt -print
                OUTPUT_VARIABLE written OUTPUT_STRIP_TRAILING_WHITESPACE)
if(written)
  message(SEND_ERROR "the install wrote into the build folder:\n${written}")
endif()
set(root ${WORK}/root${prefix})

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
set(root ${plain})
expect_file(${BINDIR}/ql518300c)
expect_line(${service} "^Exec=${plain}/${BINDIR}/ql518300c$")
