# Proves that the layer rule bites: configures the throwaway project beside this script once per
# case and expects the configure to fail, with the rule's message, exactly where a core target
# links a library of windows. With CORE_PROGRAMS (built executables, separated by "|"), checks
# instead that none of them loads a window library.
#
#   cmake -DSOURCE=<this folder> -DBINARY=<scratch folder> -DLAYERS=<RendaloLayers.cmake>
#         -DGENERATOR=<generator> -DQT6_DIR=<Qt6_DIR> -DCXX=<compiler> -P check.cmake
#   cmake -DCORE_PROGRAMS="<file>|<file>..." -P check.cmake

set(failures "")

if(DEFINED CORE_PROGRAMS)
  find_program(LDD ldd REQUIRED)
  string(REPLACE "|" ";" programs "${CORE_PROGRAMS}")
  foreach(program IN LISTS programs)
    execute_process(COMMAND ${LDD} ${program} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                    ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      list(APPEND failures "ldd ${program} failed: ${err}")
    elseif(out MATCHES "libQt6(Gui|Widgets|PrintSupport|OpenGL)[^ ]*")
      list(APPEND failures "${program} loads ${CMAKE_MATCH_0}")
    endif()
  endforeach()
else()
  # case|expected outcome
  set(cases
    "core alone|passes"
    "widgets linked publicly|fails"
    "gui linked privately|fails"
    "widgets through a library of the project|fails"
    "a core suite linking widgets|fails")
  foreach(entry IN LISTS cases)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 case)
    list(GET entry 1 expected)
    # One scratch folder for every case: the compiler is looked at once.
    execute_process(
      COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR}
              -DCMAKE_CXX_COMPILER=${CXX} -DQt6_DIR=${QT6_DIR} -DRENDALO_LAYERS=${LAYERS}
              -DCASE=${case}
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(expected STREQUAL "passes" AND NOT rc EQUAL 0)
      list(APPEND failures "\"${case}\" should configure, but failed:\n${err}")
    elseif(expected STREQUAL "fails")
      if(rc EQUAL 0)
        list(APPEND failures "\"${case}\" configured, but a core target links windows")
      elseif(NOT err MATCHES "is a core library and must not link Qt6::(Gui|Widgets)")
        list(APPEND failures "\"${case}\" failed for another reason:\n${err}")
      endif()
    endif()
  endforeach()
endif()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
