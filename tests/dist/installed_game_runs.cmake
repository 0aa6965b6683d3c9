# Runs an installed game (GAME) headless with a scenario (SCRIPT) and checks that it passes
# against the content folder it was installed with (CONTENT), not the source tree's.
#   -DGAME=root/usr/bin/crude-courier -DCONTENT=root/usr/share/crude-courier -DSCRIPT=f.scn -DDATA=scratch
file(REMOVE_RECURSE "${DATA}")
execute_process(COMMAND "${GAME}" --headless --script "${SCRIPT}" --data-dir "${DATA}"
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "the installed game exited with ${code}")
endif()
string(FIND "${out}" "content folder: ${CONTENT}\n" at)
if(at LESS 0)
  message(FATAL_ERROR "the installed game did not read its content from ${CONTENT}")
endif()
# The text is drawn with the system's fonts, which the package depends on rather than carries.
if(out MATCHES "fonts: ")
  message(FATAL_ERROR "the installed game did not find its fonts")
endif()
