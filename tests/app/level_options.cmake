# A level chosen on the command line is stored and the game starts in the gameplay scene; a later
# run with any one of the four values wrong is refused (exit code 2, a message naming the option
# and the value) and leaves every stored value as it was. Run by ctest with -DGAME=... -DDATA=...
file(REMOVE_RECURSE "${DATA}")
set(store "${DATA}/store")

function(run expected_code says)
  execute_process(COMMAND "${GAME}" --headless --seconds 0 --data-dir "${store}" ${ARGN}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  message("${ARGN}:\n${out}")
  if(NOT code STREQUAL expected_code)
    message(FATAL_ERROR "${ARGN}: exit code ${code}, expected ${expected_code}")
  endif()
  if(NOT out MATCHES "${says}")
    message(FATAL_ERROR "${ARGN}: the output does not say: ${says}")
  endif()
endfunction()

run(0 "running scene: 'GamePlayOffroad'" --level 3 --series 0 --mode challange --vehicle 0)

# Each line: one wrong value among right ones.
run(2 "--level needs a level number of 1 or more, got '0'" --level 0 --series 1 --mode free --vehicle 0)
run(2 "--series takes 0 \\(ground missions\\) or 1 \\(winged missions\\), got '2'" --level 8 --series 2 --mode free --vehicle 0)
run(2 "--mode takes free or challange, got 'race'" --level 8 --series 1 --mode race --vehicle 0)
run(2 "--vehicle needs a vehicle index of 0 or more, got '-1'" --level 8 --series 1 --mode free --vehicle -1)
run(2 "--vehicle 999 is past the vehicle list" --level 8 --series 1 --mode free --vehicle 999)
# The vehicle is checked last, against the content: the values before it are not stored either.
run(2 "--vehicle 999 is past the vehicle list" --vehicle 999 --level 8 --series 1 --mode free)

file(WRITE "${DATA}/check.scn" [=[
expect pref LEVEL int 3
expect pref selectMode int 0
expect pref Mode string challange
expect pref SELECTEDPlayer int 0
]=])
execute_process(COMMAND "${GAME}" --headless --script "${DATA}/check.scn" --data-dir "${store}"
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "the stored level choice changed after the refused runs (exit code ${code})")
endif()
