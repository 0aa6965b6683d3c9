# The --autopilot run: it plays the chosen level and exits 0 when it was finished, 1 when it
# gave up, printing exactly one line on standard output that names the level, the series and how
# it went. Run by ctest with -DGAME=... -DDATA=...
file(REMOVE_RECURSE "${DATA}")

function(run expected_code line)
  file(REMOVE_RECURSE "${DATA}/store")
  execute_process(COMMAND "${GAME}" --headless --autopilot --data-dir "${DATA}/store" ${ARGN}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${ARGN}:\n${out}")
  if(NOT code STREQUAL expected_code)
    message(FATAL_ERROR "${ARGN}: exit code ${code}, expected ${expected_code}\n${err}")
  endif()
  if(NOT out MATCHES "^${line}\n$")
    message(FATAL_ERROR "${ARGN}: standard output is not the one line\n  ${line}")
  endif()
endfunction()

set(number "[0-9]+\\.[0-9]")
run(0 "autopilot: level 2 series 0 finished: game time ${number} s, reference 19\\.4 s, coins [0-9]+, attempts 1"
    --level 2 --series 0)
# Given far too little time it says where it stood and which checkpoint it was heading for.
run(1 "autopilot: level 2 series 0 not finished: stuck at \\(-?${number}, -?${number}, -?${number}\\) heading to checkpoint 1 \\(Checkpoint1\\), game time 3\\.0 s, reference 19\\.4 s, attempts 1"
    --level 2 --series 0 --autopilot-limit 3)
