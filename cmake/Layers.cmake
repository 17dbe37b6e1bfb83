# One library per layer. Sources are picked up from the layer's folder, so adding a module means
# adding its files. Components register themselves from static initialisers; a shared library keeps
# every one of them, where a static archive would drop the unreferenced ones.

function(riddlet_warnings target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(shadow -Wshadow=local)
  else()
    set(shadow -Wshadow)  # clang's -Wshadow leaves members alone, like gcc's =local
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic ${shadow} -Wnon-virtual-dtor)
endfunction()

function(riddlet_link_layers target)
  foreach(layer ${ARGN})
    target_link_libraries(${target} PUBLIC riddlet_${layer})
  endforeach()
endfunction()

# riddlet_layer(name LAYERS lower layers... LIBS outside libraries...)
function(riddlet_layer name)
  cmake_parse_arguments(L "" "" "LAYERS;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A layer that has no code yet still stands in the link chain.
    add_library(riddlet_${name} INTERFACE)
    target_link_libraries(riddlet_${name} INTERFACE ${L_LIBS})
    foreach(layer ${L_LAYERS})
      target_link_libraries(riddlet_${name} INTERFACE riddlet_${layer})
    endforeach()
    return()
  endif()
  add_library(riddlet_${name} SHARED ${sources})
  target_include_directories(riddlet_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(riddlet_${name} PUBLIC ${L_LIBS})
  riddlet_link_layers(riddlet_${name} ${L_LAYERS})
  riddlet_warnings(riddlet_${name})
endfunction()
