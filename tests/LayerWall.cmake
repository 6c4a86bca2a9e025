# The wall of the game layer, read from its sources: no file under SOURCES (src/game)
# includes an SDL, OpenGL, GLU or GLUT header, or a header of the drawing (src/draw)
# or of the program (src/app). The compile of the game library catches most such
# includes as it happens (cmake/no-platform-headers); this reads every file, headers
# that no source of the library includes too.
#
#   cmake -DSOURCES=src/game -P tests/LayerWall.cmake
if(NOT SOURCES)
  message(FATAL_ERROR "usage: cmake -DSOURCES=<dir> -P LayerWall.cmake")
endif()

file(GLOB_RECURSE files ${SOURCES}/*.h ${SOURCES}/*.cpp)
set(found "")
foreach(file IN LISTS files)
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(include IN LISTS includes)
    if(include MATCHES "[<\"](SDL[^>\"]*|GL/[^>\"]*|draw/[^>\"]*|app/[^>\"]*)[>\"]")
      string(APPEND found "\n  ${file}: ${include}")
    endif()
  endforeach()
endforeach()

list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "no sources under ${SOURCES}")
endif()
if(found)
  message(FATAL_ERROR "the game layer must not include these:${found}")
endif()
message("${count} files of the game layer include no SDL, OpenGL, drawing or program header")
