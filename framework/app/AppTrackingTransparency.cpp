/*
 * Marks tracking consent as settled through a routine that waits one frame and sets a flag.
 */
#include "framework/app/AppTrackingTransparency.hpp"

#include "platform/content/Reflect.hpp"

namespace Korvan::ATT {

void AppTrackingTransparency::Initialize() {
  // Cleared so that a repeated call waits again.
  initialized = false;
  StartRoutine(WaitForConsent());
}

Routine AppTrackingTransparency::WaitForConsent() {
  co_await NextFrame();
  initialized = true;
}

void AppTrackingTransparency::Reflect(TypeBuilder<AppTrackingTransparency>&) {}

}  // namespace Korvan::ATT

REGISTER_COMPONENT(Korvan::ATT::AppTrackingTransparency)
