#pragma once
// The framework's start-up routine, which a host scene may run to bring the services up one after
// another behind a progress bar and activate the first real scene when they are ready. It sits
// above the adverts and analytics it starts; the switches it reads stay with the configuration.
// This game's loading screen does not run it.

#include "framework/app/SdkAutoInitializer.hpp"
#include "platform/routine/Routine.hpp"

namespace Korvan {

Routine StartInitialization(SdkAutoInitializer& config);

}  // namespace Korvan
