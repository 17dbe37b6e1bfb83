#pragma once
// The native program's backends: headless (no window, one game step a turn, the run ends by its
// script or its time) and the SDL window (real time in fixed steps, until it is closed). Both
// read the content pack and keep the data folder on disk, write dumps, screenshots and the
// recording to files and report on standard error.

#include <memory>
#include <string>

#include "app/Host.hpp"

// The backend `o` asks for; `binary` is where the content pack is looked for first.
std::unique_ptr<HostBackend> NativeBackend(const Options& o, const std::string& binary);
