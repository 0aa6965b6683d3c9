# Installs the build (BUILD) into a fresh prefix (ROOT) and runs the installed game there.
#   -DBUILD=... -DROOT=... plus installed_game_runs.cmake's -DGAME -DCONTENT -DSCRIPT -DDATA
file(REMOVE_RECURSE "${ROOT}")
# Stripped: a sanitizer build's game is large, and only its running is tested here.
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${ROOT}" --strip
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${code}): ${out}")
endif()
foreach(f share/applications/org.crudecourier.CrudeCourier.desktop share/metainfo/org.crudecourier.CrudeCourier.metainfo.xml
          share/icons/hicolor/scalable/apps/crude-courier.svg share/icons/hicolor/48x48/apps/crude-courier.png
          share/man/man6/crude-courier.6.gz share/doc/crude-courier/copyright share/crude-courier/build.json)
  if(NOT EXISTS "${ROOT}/${f}")
    message(FATAL_ERROR "cmake --install did not put ${f} in place")
  endif()
endforeach()
file(GLOB_RECURSE fonts "${ROOT}/*.ttf")
if(fonts)
  message(FATAL_ERROR "fonts were copied into the installation: ${fonts}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/installed_game_runs.cmake)
# Kept only when something failed, for a look.
file(REMOVE_RECURSE "${ROOT}")
