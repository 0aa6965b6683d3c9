# Runs one fuzzer for RUNS inputs from seed 1: new inputs go to WORK (wiped first), never into
# the seed folders, and so do the inputs of any crash.
#   cmake -DFUZZER=... -DWORK=... -DSEEDS=dir|dir -DRUNS=N [-DEXTRA=flag] -P run_fuzzer.cmake
#
# The same run every time: no corpus reloads on a timer, and no address randomisation where
# setarch can turn it off (compared pointers feed the fuzzer's mutations).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus" "${WORK}/crashes")
string(REPLACE "|" ";" seeds "${SEEDS}")
set(launch)
execute_process(COMMAND setarch -R true RESULT_VARIABLE no_setarch OUTPUT_QUIET ERROR_QUIET)
if(no_setarch EQUAL 0)
  set(launch setarch -R)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env "CC_FUZZ_CONTENT=${WORK}/content"
                        ${launch} "${FUZZER}" "${WORK}/corpus" ${seeds} -runs=${RUNS} -seed=1 -reload=0
                        "-artifact_prefix=${WORK}/crashes/" -print_final_stats=1 ${EXTRA}
                RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${FUZZER}: exit code ${code}; the failing input is in ${WORK}/crashes")
endif()
