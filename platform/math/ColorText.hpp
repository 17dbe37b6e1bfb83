#pragma once
// Colours written as text in content files.

#include <string_view>

#include "platform/math/Vector.hpp"

// "#rrggbb" or "#rrggbbaa"; false (and `out` untouched) for anything else.
bool ParseHexColor(std::string_view text, Color& out);
