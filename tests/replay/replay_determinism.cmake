# Records a scripted drive, replays it and compares the end states; then refuses logs of
# another build, level and content before anything is stored.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(log "${WORK}/drive.log")

function(end_state out var)
  string(REGEX MATCH "end state: [^\n]*" line "${out}")
  if(NOT line)
    message(FATAL_ERROR "no end state in:\n${out}")
  endif()
  set(${var} "${line}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND "${GAME}" --headless --level 1 --series 0 --vehicle 0 --mode challange --script "${SCRIPT}"
                        --record "${log}" --data-dir "${WORK}/recorded"
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the recorded run failed (${code}):\n${out}\n${err}")
endif()
end_state("${out}" recorded)
if(NOT recorded MATCHES "vehicle at")
  message(FATAL_ERROR "the recorded run ended without a vehicle: ${recorded}")
endif()
file(SIZE "${log}" bytes)
message("recorded: ${recorded} (${bytes} bytes of log)")

execute_process(COMMAND "${GAME}" --replay "${log}" --data-dir "${WORK}/replayed"
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the replay failed (${code}):\n${out}\n${err}")
endif()
end_state("${out}" replayed)
if(NOT replayed STREQUAL recorded)
  message(FATAL_ERROR "the replay ended elsewhere:\n  recorded: ${recorded}\n  replayed: ${replayed}")
endif()

# Refused, exit 2, naming what differs, and no data folder made.
file(READ "${log}" text)
string(REGEX REPLACE "\nbuild [^\n]*" "\nbuild 0000000000000000" other_build "${text}")
file(WRITE "${WORK}/other_build.log" "${other_build}")
file(COPY "${CONTENT}/" DESTINATION "${WORK}/content")
file(APPEND "${WORK}/content/levels/missions.json" " ")
function(refused name file mentions)
  execute_process(COMMAND "${GAME}" --replay "${WORK}/${file}" ${ARGN} --data-dir "${WORK}/${name}"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 2 OR NOT err MATCHES "refused, the log is of another run: .*${mentions}")
    message(FATAL_ERROR "${name}: exit ${code}, expected 2 naming '${mentions}':\n${out}${err}")
  endif()
  if(EXISTS "${WORK}/${name}")
    message(FATAL_ERROR "${name}: the refused replay made its data folder")
  endif()
endfunction()
refused(other_build other_build.log "build [0-9a-f]+ recorded, [0-9a-f]+ here")
refused(other_level drive.log "level 1 recorded, 2 here" --level 2)
refused(other_content drive.log "content [0-9a-f]+ recorded, [0-9a-f]+ here" --content "${WORK}/content")
