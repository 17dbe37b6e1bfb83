/*
 * Ties a toggle to one of three mute switches kept by SoundManager and VibrateManager. Start
 * copies the stored state into the toggle; later changes go through OnChangeValue, which stores
 * the choice and then raises the on or off event.
 */
#include "common/EasySetting.hpp"

#include <string>

#include "common/SoundManager.hpp"
#include "common/VibrateManager.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"

namespace Zevra::Common {

void EasySetting::Start() {
  toggle = gameObject().GetComponent<Toggle>();
  if (!toggle) {
    Log::Error("EasySetting on \"" + gameObject().name() + "\": the object has no Toggle");
    return;
  }
  // The type comes from authored data, so a number outside the enum is stopped here, before a
  // listener is added.
  if (TypeName(type).empty()) {
    Log::Error("EasySetting on \"" + gameObject().name() + "\": unknown setting type " +
               std::to_string(static_cast<int>(type)));
    return;
  }
  // The listener captures a bare this, so OnDestroy has to remove it.
  listener_ = toggle->onValueChanged.AddListener([this](bool change) { OnChangeValue(change); });
  bool muted = IsMuted();
  // A change is reported to OnChangeValue, which stores the same state again.
  toggle->SetIsOn(reverse ? muted : !muted);
  // Needed when the toggle already had the right state and reported no change. When it did report
  // one, the on or off event is raised twice during start, so its handlers must bear repetition.
  ShowState();
}

void EasySetting::OnDestroy() {
  if (toggle) toggle->onValueChanged.RemoveListener(listener_);
}

void EasySetting::OnChangeValue(bool change) {
  // Without reverse, switching on passes true and stores muted as false; with reverse, the same
  // change stores true.
  SetMuted(reverse ? change : !change);
  ShowState();
  Log::Info("toggle " + std::string(TypeName(type)) + ": " + (toggle->isOn() ? "True" : "False"));
}

// Reads the toggle itself, not the value given to OnChangeValue, so the events match what is
// displayed.
void EasySetting::ShowState() const {
  if (toggle->isOn())
    on.Invoke();
  else
    off.Invoke();
}

bool EasySetting::IsMuted() const {
  switch (type) {
    case Type::Sfx:
      return SoundManager::Instance()->IsMuteSound();
    case Type::Music:
      return SoundManager::Instance()->IsMuteMusic();
    case Type::Vibrate:
      return VibrateManager::Instance()->IsMute();
  }
  return false;  // an unknown type never gets past Start
}

void EasySetting::SetMuted(bool mute) const {
  switch (type) {
    case Type::Sfx:
      SoundManager::Instance()->SetIsMuteSound(mute);
      return;
    case Type::Music:
      SoundManager::Instance()->SetIsMuteMusic(mute);
      return;
    case Type::Vibrate:
      VibrateManager::Instance()->SetIsMute(mute);
      return;
  }
}

std::string_view EasySetting::TypeName(Type type) {
  for (const auto& [name, value] : EnumNames<Type>::values)
    if (value == type) return name;
  return {};
}

void EasySetting::Reflect(TypeBuilder<EasySetting>& t) {
  // A template's component entry keeps "type" for the component's own name.
  t.Field("settingType", &EasySetting::type)
      .Field("reverse", &EasySetting::reverse)
      .Field("on", &EasySetting::on)
      .Field("off", &EasySetting::off);
  t.Method("OnChangeValue", &EasySetting::OnChangeValue);
}

}  // namespace Zevra::Common

using Zevra::Common::EasySetting;
REGISTER_COMPONENT(EasySetting)
