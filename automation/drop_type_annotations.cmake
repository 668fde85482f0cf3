# Drops the annotations org.qtproject.QtDBus.QtTypeName from the introspection
# text of the generated adaptor HEADER: they name C++ types for qdbusxml2cpp
# and are no part of the interface a client sees.
file(READ ${HEADER} text)
string(REGEX REPLACE "\"      <annotation [^\n]*org\\.qtproject\\.QtDBus\\.QtTypeName[^\n]*\n" "" text "${text}")
file(WRITE ${HEADER} "${text}")
