#pragma once
// Links opened by the desktop's opener (xdg-open), started directly, with no shell in between.

#include <string>

void OpenWithDesktop(const std::string& url);
