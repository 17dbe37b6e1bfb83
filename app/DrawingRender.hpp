#pragma once
// Renders one drawing of the content pack (an SVG) into the art folder the way the build does
// (cmake/Art.cmake), for a developer run that shows a changed drawing without a rebuild.

#include <string>
#include <string_view>

class ContentLibrary;

// The zoom rsvg-convert renders a drawing at, by its content path: 1 for the scene backdrops
// under "Sprites/Scenes/", 1.5 for the rest.
std::string_view DrawingZoom(std::string_view drawing);

// Renders "<root>/<drawing>" ("Sprites/Levels/Level 9/cup.svg") to "<artRoot>/<drawing as .png>".
// Empty when done; otherwise why not, and the old picture stays.
std::string RenderDrawing(const ContentLibrary& library, const std::string& drawing);
