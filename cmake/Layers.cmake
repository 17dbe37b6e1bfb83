# One object library per layer. Sources are picked up from the layer's folder, so adding a module
# means adding its files. Each program links the objects of every layer it names, once: components
# register themselves from static initialisers, which an archive would drop unless something
# names them, and a program that loads no libraries of its own starts without resolving their
# symbols. A layer names its lower layers only for their outside libraries; their headers come
# through its own include path. Tests, bench and fuzz include from the repository's root.

# Each layer's include path is a folder of links to just the top folders it may include, itself
# among them, read from the [layers] section of cmake/Layers.txt: an include of a folder above or
# beside it is refused by the compiler, not only by the layering test.
set(RIDDLET_LAYER_INCLUDES ${PROJECT_BINARY_DIR}/layer-includes)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/Layers.txt)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/Layers.txt order_lines)
set(in_layers FALSE)
set(declared_layers)
foreach(line IN LISTS order_lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  if(line MATCHES "^\\[(.*)\\]$")
    string(COMPARE EQUAL "${CMAKE_MATCH_1}" layers in_layers)
  elseif(in_layers AND line MATCHES "^([A-Za-z0-9_]+):(.*)$")
    list(APPEND declared_layers ${CMAKE_MATCH_1})
    separate_arguments(lower UNIX_COMMAND "${CMAKE_MATCH_2}")
    # What a line names comes with what those names reach; lower layers have their line first.
    set(reach ${CMAKE_MATCH_1})
    foreach(below IN LISTS lower)
      if(NOT DEFINED RIDDLET_REACH_${below})
        message(FATAL_ERROR "cmake/Layers.txt: ${CMAKE_MATCH_1} names ${below} before its line")
      endif()
      list(APPEND reach ${RIDDLET_REACH_${below}})
    endforeach()
    list(REMOVE_DUPLICATES reach)
    set(RIDDLET_REACH_${CMAKE_MATCH_1} ${reach})
  endif()
endforeach()
file(REMOVE_RECURSE ${RIDDLET_LAYER_INCLUDES})
foreach(layer IN LISTS declared_layers)
  foreach(folder IN LISTS RIDDLET_REACH_${layer})
    file(MAKE_DIRECTORY ${RIDDLET_LAYER_INCLUDES}/${layer})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${RIDDLET_LAYER_INCLUDES}/${layer}/${folder} SYMBOLIC)
  endforeach()
endforeach()
unset(order_lines)
unset(in_layers)
unset(declared_layers)

# The include path of `layer` for a target of its own code.
function(riddlet_layer_includes target layer)
  if(NOT IS_DIRECTORY ${RIDDLET_LAYER_INCLUDES}/${layer})
    message(FATAL_ERROR "cmake/Layers.txt has no line for the layer '${layer}'")
  endif()
  target_include_directories(${target} PRIVATE ${RIDDLET_LAYER_INCLUDES}/${layer})
endfunction()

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
  riddlet_layer_includes(riddlet_${name} ${name})
  target_link_libraries(riddlet_${name} PUBLIC ${L_LIBS})
  foreach(layer ${L_LAYERS})
    target_link_libraries(riddlet_${name} PUBLIC riddlet_${layer})
  endforeach()
  riddlet_warnings(riddlet_${name})
endfunction()
