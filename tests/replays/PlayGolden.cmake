# Plays every golden replay of golden.txt with the headless runner and compares its
# ticks, score at game over and state hash with the manifest's.
#
#   cmake -DRUNNER=build/ci/replay_runner -DREPLAYS=tests/replays -P tests/replays/PlayGolden.cmake
#
# RUNNER may carry a launcher in front of the runner (an emulator, another C library's
# loader) as a list: -DRUNNER="qemu-aarch64;-L;/usr/aarch64-linux-gnu;build/cross-arm64/replay_runner".
# Where a run is slow (under an emulator), -DSHORTEST=ON plays only the game of fewest
# ticks, and -DGAME=<file> only that one (so that the games can be played side by side).
# Needs nothing but CMake, so a build of the game layer alone can run it.
if(NOT RUNNER OR NOT REPLAYS)
  message(FATAL_ERROR "usage: cmake -DRUNNER=<replay_runner> -DREPLAYS=<dir> [-DSHORTEST=ON | -DGAME=<file>] -P PlayGolden.cmake")
endif()

file(STRINGS ${REPLAYS}/golden.txt lines)
set(games)
set(fewest_ticks)
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  string(REGEX MATCH "^([^ ]+) ([0-9]+) ([0-9]+) (-?[0-9]+) ([0-9a-f]+)$" parsed "${line}")
  if(NOT parsed)
    message(FATAL_ERROR "golden.txt: cannot read the line '${line}'")
  endif()
  if(GAME)
    if(CMAKE_MATCH_1 STREQUAL GAME)
      set(games "${line}")
    endif()
  elseif(SHORTEST)
    if("${fewest_ticks}" STREQUAL "" OR CMAKE_MATCH_3 LESS fewest_ticks)
      set(fewest_ticks ${CMAKE_MATCH_3})
      set(games "${line}")
    endif()
  else()
    list(APPEND games "${line}")
  endif()
endforeach()

set(played 0)
set(failed 0)
foreach(line IN LISTS games)
  string(REGEX MATCH "^([^ ]+) ([0-9]+) ([0-9]+) (-?[0-9]+) ([0-9a-f]+)$" parsed "${line}")
  set(file ${CMAKE_MATCH_1})
  set(want "ticks ${CMAKE_MATCH_3}, score ${CMAKE_MATCH_4}, hash ${CMAKE_MATCH_5}")
  execute_process(COMMAND ${RUNNER} ${REPLAYS}/${file}
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
  string(REGEX MATCH "ticks: ([0-9]+)" ticks "${output}")
  set(ticks ${CMAKE_MATCH_1})
  string(REGEX MATCH "score at game over: ([-0-9a-z]+)" score "${output}")
  set(score ${CMAKE_MATCH_1})
  string(REGEX MATCH "hash: ([0-9a-f]+)" hash "${output}")
  set(hash ${CMAKE_MATCH_1})
  set(got "ticks ${ticks}, score ${score}, hash ${hash}")
  math(EXPR played "${played} + 1")
  if(NOT status EQUAL 0 OR NOT got STREQUAL want)
    math(EXPR failed "${failed} + 1")
    message("${file}: ${got} (status ${status}), expected ${want} ${errors}")
  else()
    message("${file}: ${got}")
  endif()
endforeach()

if(played EQUAL 0)
  message(FATAL_ERROR "golden.txt lists no replay")
endif()
if(failed GREATER 0)
  message(FATAL_ERROR "${failed} of ${played} golden replays played differently")
endif()
if(played EQUAL 1)
  message("the golden replay plays as recorded")
else()
  message("all ${played} golden replays play as recorded")
endif()
