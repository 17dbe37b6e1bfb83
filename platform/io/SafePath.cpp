/*
 * Joins a relative name to a root folder and refuses it if the result would leave that folder.
 * ResolveInside first rejects names by their text, then resolves links on disk and has IsWithin
 * compare the two resolved paths.
 */
#include "platform/io/SafePath.hpp"

#include <system_error>

namespace fs = std::filesystem;

namespace {

// Compares whole components, so root /data does not accept /database, as a text prefix would.
bool IsWithin(const fs::path& root, const fs::path& candidate) {
  auto r = root.begin(), c = candidate.begin();
  for (; r != root.end(); ++r, ++c) {
    if (r->empty()) continue;  // trailing separator of the root
    if (c == candidate.end() || *r != *c) return false;
  }
  return true;
}

}  // namespace

SafePathResult ResolveInside(const fs::path& root, std::string_view relative) {
  if (root.empty()) return {std::nullopt, "no folder to look in"};
  if (relative.empty()) return {std::nullopt, "empty path"};
  if (relative.find('\0') != std::string_view::npos) return {std::nullopt, "path holds a NUL byte"};
  fs::path rel(relative);
  // Joining an absolute name with / would replace the root, so it is refused before the join.
  if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory())
    return {std::nullopt, "absolute path '" + std::string(relative) + "' is not allowed"};
  for (const auto& part : rel)
    if (part == "..")
      return {std::nullopt, "path '" + std::string(relative) + "' steps out with '..'"};

  std::error_code ec;
  fs::path canonicalRoot = fs::weakly_canonical(root, ec);
  if (ec) return {std::nullopt, "root '" + root.string() + "' cannot be resolved: " + ec.message()};
  fs::path joined = canonicalRoot / rel;
  // weakly_canonical follows every link in the part that exists, so a link out of the root shows.
  fs::path resolved = fs::weakly_canonical(joined, ec);
  if (ec) return {std::nullopt, "path '" + std::string(relative) + "' cannot be resolved: " + ec.message()};
  if (!IsWithin(canonicalRoot, resolved))
    return {std::nullopt, "path '" + std::string(relative) + "' leads out of '" + root.string() + "'"};
  // Returns the joined path rather than the resolved one, so links inside the root keep their own
  // names.
  return {joined.lexically_normal(), ""};
}
