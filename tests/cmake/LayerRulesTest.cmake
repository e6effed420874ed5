# Runs the layer check on tiny trees written here and compares its verdict with each case.
# cmake -DFENDREL_LAYERS_MODULE=<FendrelLayers.cmake> -DWORK_DIR=<scratch> -P LayerRulesTest.cmake
cmake_minimum_required(VERSION 3.25)

# Each case: name, expected outcome (pass or the text the failure must show), then files as
# "<path>=<include line>" pairs.
set(cases
  "downwardIncludesPass|pass|calc/Money.h=|export/Writer.cpp=#include \"Money.h\"|app/Window.cpp=#include \"Writer.h\""
  "coreIncludingTheWindowFails|calc/Money.cpp includes \"Window.h\" from app/|calc/Money.cpp=#include \"Window.h\"|app/Window.h="
  "onlineIncludingTheWindowFails|online/Pane.cpp includes \"Window.h\" from app/|online/Pane.cpp=#include \"Window.h\"|app/Window.h="
  "exportIncludingPlatformFails|export/Writer.cpp includes \"Store.h\" from platform/|export/Writer.cpp=#include \"Store.h\"|platform/Store.h="
  "relativePathUpwardFails|export/Writer.cpp includes \"../app/Window.h\" from app/|export/Writer.cpp=#include \"../app/Window.h\"|app/Window.h="
  "spacedDirectiveFails|calc/Money.cpp includes \"Window.h\" from app/|calc/Money.cpp=  #  include \"Window.h\"|app/Window.h="
  "ownHeaderOfTheSameNameWins|pass|calc/Util.h=|calc/Money.cpp=#include \"Util.h\"|app/Util.h="
  "systemAndUnknownHeadersPass|pass|calc/Money.cpp=#include <QWidget>\n#include \"moc_Money.cpp\""
  "cliUsesThePlatformLayer|pass|platform/LocaleBridge.h=|cli/main.cpp=#include \"LocaleBridge.h\""
  "cliIncludingTheWindowFails|cli/main.cpp includes \"Window.h\" from app/|cli/main.cpp=#include \"Window.h\"|app/Window.h="
  "exportUsesThePlatformFileLayer|pass|platform/files/AtomicFile.h=|export/Writer.cpp=#include \"AtomicFile.h\""
  "platformUsesItsFileLayer|pass|platform/files/AtomicFile.h=|platform/Store.cpp=#include \"AtomicFile.h\"\n#include \"files/AtomicFile.h\""
  "fileLayerIncludingPlatformFails|platform/files/AtomicFile.cpp includes \"Store.h\" from platform/|platform/files/AtomicFile.cpp=#include \"Store.h\"|platform/Store.h="
  "fileLayerIncludingExportFails|platform/files/AtomicFile.cpp includes \"Writer.h\" from export/|platform/files/AtomicFile.cpp=#include \"Writer.h\"|export/Writer.h="
  "fileLayerIncludingItselfPasses|pass|platform/files/AtomicFile.cpp=#include \"AtomicFile.h\"|platform/files/AtomicFile.h="
)

set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(POP_FRONT fields name expected)
  set(tree "${WORK_DIR}/${name}")
  file(REMOVE_RECURSE "${tree}")
  foreach(entry IN LISTS fields)
    string(REGEX REPLACE "=.*" "" path "${entry}")
    string(REGEX REPLACE "^[^=]*=" "" content "${entry}")
    string(REPLACE "\\n" "\n" content "${content}")
    file(WRITE "${tree}/${path}" "${content}\n")
  endforeach()

  execute_process(
    COMMAND ${CMAKE_COMMAND} -DFENDREL_LAYER_ROOT=${tree} -P ${FENDREL_LAYERS_MODULE}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(expected STREQUAL "pass")
    if(NOT status EQUAL 0)
      message(SEND_ERROR "${name}: expected the check to pass, it failed:\n${output}")
      math(EXPR failures "${failures} + 1")
    endif()
  else()
    string(FIND "${output}" "${expected}" at)
    if(status EQUAL 0 OR at EQUAL -1)
      message(SEND_ERROR "${name}: expected a failure naming '${expected}', got status ${status}:\n${output}")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
if(failures)
  message(FATAL_ERROR "${failures} layer rule case(s) failed")
endif()
