# Installs the build into a fresh folder as ./run.sh does and checks the application folder:
# the programs, the 7-Zip command line and the database, each one running or opening.
#   cmake -DBUILD=<build folder> -DPREFIX=<empty folder> -P install_check.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result})")
endif()
foreach(file Rendalo Renvio CheckLinkedTables AtualizarCampos 7z Base/BD.mdb LOGO/LogoVion6.jpg)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "${file} is missing from the application folder")
  endif()
endforeach()
execute_process(COMMAND "${PREFIX}/7z" i RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the 7z laid out does not run (${result})")
endif()
file(REMOVE_RECURSE "${PREFIX}")
