# Writes cc_build_id.h: a hash of the game's sources and of how they are compiled, so that an
# input log names the executable that recorded it (the same on any clone of the same sources).
# Called as cmake -DSOURCE_DIR=... -DOUTPUT=... -DFLAVOUR=... -P build_id.cmake
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/platform/*.cpp ${SOURCE_DIR}/platform/*.h
     ${SOURCE_DIR}/ads/*.cpp ${SOURCE_DIR}/ads/*.h ${SOURCE_DIR}/hud/*.cpp ${SOURCE_DIR}/hud/*.h
     ${SOURCE_DIR}/level/*.cpp ${SOURCE_DIR}/level/*.h ${SOURCE_DIR}/menu/*.cpp ${SOURCE_DIR}/menu/*.h
     ${SOURCE_DIR}/progress/*.cpp ${SOURCE_DIR}/progress/*.h ${SOURCE_DIR}/scenery/*.cpp ${SOURCE_DIR}/scenery/*.h
     ${SOURCE_DIR}/vehicle/*.cpp ${SOURCE_DIR}/vehicle/*.h ${SOURCE_DIR}/promo/*.cpp ${SOURCE_DIR}/promo/*.h)
list(SORT sources)
set(all "${FLAVOUR}")
foreach(f IN LISTS sources)
  file(SHA256 ${SOURCE_DIR}/${f} h)
  string(APPEND all "\n${f} ${h}")
endforeach()
string(SHA256 id "${all}")
string(SUBSTRING ${id} 0 16 id)
set(text "#pragma once\n#define CC_BUILD_ID \"${id}\"\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${text}")
