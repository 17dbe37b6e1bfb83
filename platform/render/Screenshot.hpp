#pragma once
// Screenshots: the frame drawn on demand with the same code as the window, at the screen's size.
// A headless run draws nothing unless a screenshot is asked for, so ordinary runs stay fast.
//
// The headless program's script service:
//   services.screenshot = [&engine](const std::filesystem::path& file) {
//     return Screenshot::Save(engine, file);
//   };

#include <filesystem>

#include "platform/render/Texture.hpp"

class Engine;

namespace Screenshot {

// The world and the overlay passes as they are now (WorldRenderer::Draw).
FrameBuffer Capture(Engine& engine);
// Writes a PNG (through a temporary file, so a half-written one is never left under the name);
// the folder is made if needed. False after one error line.
bool SavePng(const FrameBuffer& frame, const std::filesystem::path& file);
bool Save(Engine& engine, const std::filesystem::path& file);

}  // namespace Screenshot
