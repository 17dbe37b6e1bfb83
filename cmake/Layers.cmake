# One library per layer. Sources are picked up from the layer's folder, so adding a module means
# adding its files. Components register themselves from static initialisers; a shared library keeps
# every one of them, where a static archive would drop the unreferenced ones.

function(riddlet_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> $<$<CXX_COMPILER_ID:Clang>:-Wno-overloaded-virtual>)
endfunction()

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
  # The browser has no shared libraries: there the layers are archives, linked whole (app/).
  if(EMSCRIPTEN)
    add_library(riddlet_${name} STATIC ${sources})
  else()
    add_library(riddlet_${name} SHARED ${sources})
  endif()
  target_include_directories(riddlet_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(riddlet_${name} PUBLIC ${L_LIBS})
  riddlet_link_layers(riddlet_${name} ${L_LAYERS})
  riddlet_warnings(riddlet_${name})
endfunction()
