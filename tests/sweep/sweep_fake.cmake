# The sweep against a stand-in game: the table, the verdicts, the kept logs, the replay commands
# and the exit code.
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${SWEEP}" --game "${FAKE}" --series 0 --levels 1-6 -j 3 --work "${WORK}/runs" --keep "${WORK}/kept"
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT code EQUAL 1)
  message(FATAL_ERROR "exit code ${code}, expected 1 (levels failed)")
endif()
set(expected
    "    1  finished +41.3 s +[0-9.]+ s +120 +1\n"
    "    2  too slow +76.5 s +[0-9.]+ s +5 +3\n"
    "    3  not finished +76.0 s +[0-9.]+ s +- +2\n"
    "    4  crashed +- +[0-9.]+ s +- +-\n"
    "    5  no report +- +[0-9.]+ s +- +-\n"
    "    6  finished +76.0 s +[0-9.]+ s +0 +1\n"
    "sweep: series 0, 2 of 6 levels finished within twice their reference time"
    "level 2: finished after 76.5 s of game time, over twice the reference 38.0 s"
    "level 3: not finished: stuck at \\(12.3, 4.0, -88.1\\) heading to checkpoint 3 \\(Checkpoint3\\) after 76.0 s"
    "level 4: crashed \\(signal 11\\), last said: AddressSanitizer: SEGV"
    "level 5: exit code 0 and no autopilot report, no output"
    "replay: ${FAKE} --replay ${WORK}/kept/series0-level3.log --window")
foreach(line IN LISTS expected)
  if(NOT out MATCHES "${line}")
    message(FATAL_ERROR "the report lacks: ${line}")
  endif()
endforeach()
foreach(level 2 3 4 5)
  if(NOT EXISTS "${WORK}/kept/series0-level${level}.log")
    message(FATAL_ERROR "level ${level}'s input log was not kept")
  endif()
endforeach()
foreach(level 1 6)
  if(EXISTS "${WORK}/kept/series0-level${level}.log")
    message(FATAL_ERROR "level ${level} passed, yet its log was kept")
  endif()
endforeach()
# Every level had a data folder of its own (the stand-in exits 3 on a used one).
if(out MATCHES "was used before")
  message(FATAL_ERROR "a level ran on a used data folder")
endif()

# All passing: exit 0, and an old log of a level that passes now is gone from the folder.
file(WRITE "${WORK}/kept/series0-level6.log" "from an earlier sweep")
execute_process(COMMAND "${SWEEP}" --game "${FAKE}" --levels 6 -j 2 --work "${WORK}/runs2" --keep "${WORK}/kept"
                RESULT_VARIABLE code OUTPUT_VARIABLE out)
if(NOT code EQUAL 0 OR NOT out MATCHES "1 of 1 levels finished")
  message(FATAL_ERROR "a passing sweep: exit ${code}\n${out}")
endif()
if(EXISTS "${WORK}/kept/series0-level6.log")
  message(FATAL_ERROR "level 6 passed, yet its old log stayed")
endif()
