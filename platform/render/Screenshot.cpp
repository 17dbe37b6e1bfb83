/*
 * Renders the world into a frame buffer sized from the application's current screen settings and
 * writes it out as a PNG; Save chains the two steps, and a failed write comes back as false.
 */
#include "platform/render/Screenshot.hpp"

#include <system_error>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/PngFile.hpp"
#include "platform/render/WorldRenderer.hpp"

namespace Screenshot {

FrameBuffer Capture(Engine& engine) {
  FrameBuffer frame(engine.application().screenWidth, engine.application().screenHeight);
  engine.services().Get<WorldRenderer>().Draw(frame);
  return frame;
}

bool SavePng(const FrameBuffer& frame, const std::filesystem::path& file) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path temp = file;
  // Appended to the full name, so shot.png is written as shot.png.tmp in the same folder and the
  // rename needs no move between folders.
  temp += ".tmp";
  std::string error;
  if (!PngFile::Save(frame.pixels, temp, error)) {
    Log::Error("Screenshot '" + file.string() + "': " + error);
    std::filesystem::remove(temp, ec);
    return false;
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    // Logged before the clean-up, because remove() overwrites ec.
    Log::Error("Screenshot '" + file.string() + "': " + ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

bool Save(Engine& engine, const std::filesystem::path& file) {
  return SavePng(Capture(engine), file);
}

}  // namespace Screenshot
