# Writes the date of the build into OUT, only when it differs from what is
# there, so that the program is relinked once a day at most. Honours
# SOURCE_DATE_EPOCH for reproducible builds.
string(TIMESTAMP year "%Y")
string(TIMESTAMP month "%m")
string(TIMESTAMP day "%d")
math(EXPR month "${month}")
math(EXPR day "${day}")
set(text "// Generated at build time.\nconstexpr int kBuildYear = ${year};\nconstexpr int kBuildMonth = ${month};\nconstexpr int kBuildDay = ${day};\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
