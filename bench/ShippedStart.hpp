#pragma once
// The shipped game brought to level 1 as a player gets there from a fresh data folder: the
// consent dialog answered, the app-open advert that ends the loading screen watched, the first
// transition over (tests/solutions/start.script), with a connection probe that answers, since
// this machine has no way out and a failed probe would put its panel over the level.

#include <string>

#include "platform/engine/Engine.hpp"
#include "platform/script/ScriptPlayer.hpp"
#include "tests/support/ProbeServer.hpp"

// The shipped content, headless at the given size, with a fresh data folder of that name in the
// temporary folder.
EngineSettings ShippedSettings(const std::string& dataFolder, int width, int height);

// What a script played into `engine` needs beyond input: the adverts on screen, watched or
// closed as the program's `ad` lines do.
ScriptPlayer::Services PlayerServices(Engine& engine);

// Loads the first scene and plays the start into `engine`, its probe pointed at `probe`; empty
// when level 1 is playable, else what went wrong.
std::string PlayToLevel1(Engine& engine, const ProbeServer& probe);
