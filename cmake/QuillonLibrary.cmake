# quillon_sources(OUT DIR...): every .cpp below the given folders, picked up at configure
# time and re-checked on every build, so adding a file needs no CMake change.
function(quillon_sources out)
  set(found)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE more CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
