# Expands the descriptions into a fresh folder and compares the result with the checked-in file.
#   -DGEN=tool -DIN=descriptions -DOUT=fresh/file -DEXPECT=checked-in/file -DTARGET=regenerating-target
#   [-DARGS=options;before;the;files]
get_filename_component(dir "${OUT}" DIRECTORY)
get_filename_component(tool "${GEN}" NAME)
file(REMOVE_RECURSE "${dir}")
file(MAKE_DIRECTORY "${dir}")
execute_process(COMMAND "${GEN}" ${ARGS} "${IN}" "${OUT}" RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${tool} failed (${code}): ${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}" "${EXPECT}" RESULT_VARIABLE diff)
if(NOT diff EQUAL 0)
  message(FATAL_ERROR "${EXPECT} is not what ${tool} makes of ${IN}: run `cmake --build <build> --target ${TARGET}` and commit the result")
endif()
