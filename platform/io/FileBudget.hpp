#pragma once
// How large a file may be to be read whole: content, data files, scripts and simulation files
// alike. Checked from the file's size before any memory is spent on it.

#include <cstddef>
#include <cstdint>
#include <string>

namespace FileBudget {

inline constexpr size_t kFileBytes = size_t{64} << 20;

// Empty when a file of this size may be read; else why not.
inline std::string FileTooLarge(uintmax_t bytes) {
  if (bytes <= kFileBytes) return "";
  return "a file of " + std::to_string(bytes) + " bytes is larger than allowed (" +
         std::to_string(kFileBytes) + ")";
}

}  // namespace FileBudget
