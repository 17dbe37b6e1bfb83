# Drawings: every content/**/*.svg is rendered to a PNG by librsvg (rsvg-convert) at build time,
# into ${RIDDLET_ART_DIR}/<the same path>.png, and the game draws that picture in its place (the
# same files in the window, headless and in the page). An SVG's width and height are in pixels at
# 100 a unit; it is rendered at 1.5x, sharp from a 1080-wide phone up to the widest (about 133
# pixels a unit), except the scene backdrops under Sprites/Scenes: they fill the screen behind a
# riddle, carry no fine lines, and would cost 2.25x the memory and drawing time at 1.5x. pngquant
# then keeps each picture to 256 colours with alpha: flat, outlined art loses nothing a player sees
# and its file shrinks to about two fifths, which keeps the page's download within its budget.
find_program(RSVG_CONVERT rsvg-convert NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(PNGQUANT pngquant NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(RIDDLET_ART_DIR ${PROJECT_BINARY_DIR}/art)
file(GLOB_RECURSE drawings CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/content ${PROJECT_SOURCE_DIR}/content/*.svg)
set(rendered)
foreach(drawing IN LISTS drawings)
  string(REGEX REPLACE "\\.svg$" ".png" picture "${RIDDLET_ART_DIR}/${drawing}")
  set(zoom 1.5)
  if(drawing MATCHES "^Sprites/Scenes/")
    set(zoom 1)
  endif()
  get_filename_component(folder "${picture}" DIRECTORY)
  add_custom_command(OUTPUT "${picture}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
    COMMAND ${RSVG_CONVERT} --zoom ${zoom} --output "${picture}" "${PROJECT_SOURCE_DIR}/content/${drawing}"
    COMMAND ${PNGQUANT} --speed 3 --strip --force --output "${picture}" -- "${picture}"
    DEPENDS "${PROJECT_SOURCE_DIR}/content/${drawing}"
    COMMENT "Rendering ${drawing}" VERBATIM)
  list(APPEND rendered "${picture}")
endforeach()
file(MAKE_DIRECTORY ${RIDDLET_ART_DIR})
add_custom_target(riddlet-art ALL DEPENDS ${rendered})
