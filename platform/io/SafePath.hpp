#pragma once
// Resolves a relative name inside a root folder. Content and data paths come from authored or
// downloaded text, so an absolute name, a ".." step or a link that leads out of the root is refused.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct SafePathResult {
  std::optional<std::filesystem::path> path;  // set when the name stays inside the root
  std::string error;                          // why it was refused otherwise
};

// The file need not exist; whatever part of it exists must not lead out of the root.
SafePathResult ResolveInside(const std::filesystem::path& root, std::string_view relative);
