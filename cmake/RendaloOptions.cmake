# Compiler settings every target of the project links: warnings, the Qt definitions that keep
# text conversions explicit, and the sanitizers when RENDALO_SANITIZE is on.
add_library(rendalo_options INTERFACE)
target_compile_features(rendalo_options INTERFACE cxx_std_20)
target_compile_options(rendalo_options INTERFACE
  $<$<CXX_COMPILER_ID:GNU,Clang,AppleClang>:-Wall -Wextra -Wpedantic>
  $<$<CXX_COMPILER_ID:MSVC>:/W4 /permissive->)
target_compile_definitions(rendalo_options INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)

if(RENDALO_SANITIZE)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    # Every finding ends the program, so that a test that meets one fails.
    set(sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
    target_compile_options(rendalo_options INTERFACE ${sanitize_flags})
    target_link_options(rendalo_options INTERFACE ${sanitize_flags})
  elseif(MSVC)
    target_compile_options(rendalo_options INTERFACE /fsanitize=address)
  else()
    message(FATAL_ERROR "RENDALO_SANITIZE: no sanitizers known for ${CMAKE_CXX_COMPILER_ID}")
  endif()
endif()

# Fails the configuration when a library or executable of the project does not link
# rendalo_options, so that no target is built without the common settings.
function(rendalo_check_targets)
  set(missing)
  set(directories ${PROJECT_SOURCE_DIR})
  while(directories)
    list(POP_FRONT directories directory)
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    list(APPEND directories ${subdirectories})
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "EXECUTABLE|LIBRARY" OR type STREQUAL "INTERFACE_LIBRARY")
        continue()
      endif()
      get_target_property(libraries ${target} LINK_LIBRARIES)
      if(NOT "rendalo_options" IN_LIST libraries)
        list(APPEND missing ${target})
      endif()
    endforeach()
  endwhile()
  if(missing)
    message(FATAL_ERROR "These targets do not link rendalo_options: ${missing}")
  endif()
endfunction()
