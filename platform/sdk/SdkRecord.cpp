#include "platform/sdk/SdkRecord.hpp"

#include <chrono>
#include <fstream>

namespace SdkRecord {

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

bool Append(const std::filesystem::path& file, const nlohmann::ordered_json& line) {
  std::ofstream out(file, std::ios::app);
  if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  return static_cast<bool>(out);
}

}  // namespace SdkRecord
