# A crash leaves a report in the data folder (the version, the signal, the last log lines, a
# backtrace), the next start says where it is (a log line, and a message once the menu shows),
# and the start after that says nothing. The script's `crash` aborts (SIGABRT: AddressSanitizer
# leaves that signal to the game). Run by ctest with -DGAME=... -DDATA=...
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}")
set(store "${DATA}/store")

function(game script out_var code_var)
  execute_process(COMMAND "${GAME}" --headless --data-dir "${store}" --script "${DATA}/${script}"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  message("${script} (${code}):\n${out}")
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${code_var} "${code}" PARENT_SCOPE)
endfunction()

function(must_contain text what)
  string(FIND "${text}" "${what}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected to find '${what}' in:\n${text}")
  endif()
endfunction()

file(WRITE "${DATA}/crash.scn" [=[
prefs set policy int 1
load 0
run 0.5
crash
]=])
file(WRITE "${DATA}/menu.scn" [=[
prefs set policy int 1
load 0
run 3.1
expect scene MenuScene
expect log "toast: The game crashed last time. Its report is in "
]=])
file(WRITE "${DATA}/again.scn" [=[
load 0
run 3.1
expect scene MenuScene
]=])

game(crash.scn out code)
if(code STREQUAL "0" OR code MATCHES "^[0-9]+$")
  message(FATAL_ERROR "the crash script ended normally (exit code ${code})")
endif()
if(NOT EXISTS "${store}/crash-report.txt")
  message(FATAL_ERROR "no crash report in ${store}")
endif()
if(EXISTS "${store}/crash-report.new")
  message(FATAL_ERROR "the prepared report file was left behind")
endif()
file(READ "${store}/crash-report.txt" report)
message("the report:\n${report}")
must_contain("${report}" "crashed: SIGABRT (6)")
must_contain("${report}" "last log lines:")
must_contain("${report}" "scene 'Startup' loaded")
must_contain("${report}" "crash: aborting as the script asks")
must_contain("${report}" "backtrace:")
if(NOT report MATCHES "Crude Courier [0-9]+\\.[0-9]+")
  message(FATAL_ERROR "the report names no version")
endif()
if(NOT report MATCHES "crude-courier\\(main\\+")
  message(FATAL_ERROR "the backtrace has no frame of the game")
endif()

game(menu.scn out code)
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "the start after the crash failed (exit code ${code})")
endif()
must_contain("${out}" "the last run crashed; its report is ${store}/crash-report-1.txt")
must_contain("${out}" "toast: The game crashed last time. Its report is in ${store}/crash-report-1.txt")
if(NOT EXISTS "${store}/crash-report-1.txt" OR EXISTS "${store}/crash-report.txt")
  message(FATAL_ERROR "the report was not kept as crash-report-1.txt")
endif()
file(READ "${store}/crash-report-1.txt" kept)
if(NOT kept STREQUAL report)
  message(FATAL_ERROR "the kept report differs from the one written")
endif()

game(again.scn out code)
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "the third start failed (exit code ${code})")
endif()
string(FIND "${out}" "crashed" said)
if(NOT said EQUAL -1)
  message(FATAL_ERROR "the crash was announced a second time:\n${out}")
endif()
if(EXISTS "${store}/crash-report.new")
  message(FATAL_ERROR "a normal end left the prepared report file")
endif()
