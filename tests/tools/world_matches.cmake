# Generates the world into a fresh folder and compares each file with the checked-in one.
#   -DGEN=world_gen -DWORLD=world.json -DROUTES=routes.json -DOUT=fresh/folder -DCONTENT=content/folder
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND "${GEN}" "${WORLD}" "${ROUTES}" "${OUT}" RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "world_gen failed (${code}): ${err}")
endif()
foreach(f terrains/offroad.json prefabs/world/world.json prefabs/world/environments.json prefabs/world/free_drive.json)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}/${f}" "${CONTENT}/${f}" RESULT_VARIABLE diff)
  if(NOT diff EQUAL 0)
    message(FATAL_ERROR "${CONTENT}/${f} is not what world_gen makes of ${WORLD} and ${ROUTES}: run `cmake --build <build> --target world` and commit the result")
  endif()
endforeach()
