# Install step: runs the built rendalo-layout on the installed application folder, which adds
# Base/BD.mdb made from schema.sql, the default logo and the DOC folders where they are missing.
# rendalo_layout and rendalo_bindir are set by the install code before this script.
if(IS_ABSOLUTE "${rendalo_bindir}")
  set(folder "$ENV{DESTDIR}${rendalo_bindir}")
else()
  set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${rendalo_bindir}")
endif()
cmake_path(NORMAL_PATH folder)
if(NOT EXISTS "${rendalo_layout}")
  message(FATAL_ERROR "${rendalo_layout} is not built; build the project before installing it")
endif()
message(STATUS "Laying out: ${folder}")
execute_process(COMMAND "${rendalo_layout}" "${folder}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "rendalo-layout failed (${result}) on ${folder}")
endif()
