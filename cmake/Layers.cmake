# One object library per layer. Sources are picked up from the layer's folder, so adding a module
# means adding its files. Each program links the objects of every layer it names, once: components
# register themselves from static initialisers, which an archive would drop unless something
# names them, and a program that loads no libraries of its own starts without resolving their
# symbols. A layer names its lower layers only for their headers and outside libraries.

function(riddlet_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> $<$<CXX_COMPILER_ID:Clang>:-Wno-overloaded-virtual>)
endfunction()

# Programs name every layer they run, lowest first.
function(riddlet_link_layers target)
  foreach(layer ${ARGN})
    target_link_libraries(${target} PUBLIC riddlet_${layer})
  endforeach()
endfunction()

# riddlet_layer(name LAYERS lower layers... LIBS outside libraries... EXCLUDE files... EXCLUDE_DIRS folders...)
# EXCLUDE and EXCLUDE_DIRS leave out what belongs to the other backend, relative to the layer.
function(riddlet_layer name)
  cmake_parse_arguments(L "" "" "LAYERS;LIBS;EXCLUDE;EXCLUDE_DIRS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(file ${L_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  foreach(dir ${L_EXCLUDE_DIRS})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
  endforeach()
  if(NOT sources)
    # A layer that has no code yet still stands in the link chain.
    add_library(riddlet_${name} INTERFACE)
    target_link_libraries(riddlet_${name} INTERFACE ${L_LIBS})
    foreach(layer ${L_LAYERS})
      target_link_libraries(riddlet_${name} INTERFACE riddlet_${layer})
    endforeach()
    return()
  endif()
  add_library(riddlet_${name} OBJECT ${sources})
  target_include_directories(riddlet_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(riddlet_${name} PUBLIC ${L_LIBS})
  foreach(layer ${L_LAYERS})
    target_link_libraries(riddlet_${name} PUBLIC riddlet_${layer})
  endforeach()
  riddlet_warnings(riddlet_${name})
endfunction()
