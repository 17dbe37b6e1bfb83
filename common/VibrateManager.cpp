/*
 * Gates haptic patterns behind a persisted switch. The stored value, not the isMute field, is read
 * on each request, so a change takes effect at the next call.
 */
#include "common/VibrateManager.hpp"

#include "platform/content/Reflect.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/store/Prefs.hpp"

namespace Zevra::Common {

bool VibrateManager::IsMute() const { return Prefs::GetInt(muteVibrateKey) == 1; }

void VibrateManager::SetIsMute(bool mute) {
  isMute = mute;
  Prefs::SetInt(muteVibrateKey, mute ? 1 : 0);
}

void VibrateManager::Haptic(HapticKind kind) {
  if (IsMute()) return;
  Engine::Current().services().Get<Haptics>().Play(kind);
}

void VibrateManager::Haptic() {}

void VibrateManager::Reflect(TypeBuilder<VibrateManager>& t) {
  // The cast picks the overload without arguments, which plays nothing.
  t.Method("Haptic", static_cast<void (VibrateManager::*)()>(&VibrateManager::Haptic));
}

}  // namespace Zevra::Common

using Zevra::Common::VibrateManager;
REGISTER_COMPONENT(VibrateManager)
