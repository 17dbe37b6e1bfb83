#pragma once
// On a settings toggle: shows the player's persisted sound, music or vibration switch when the
// panel opens and writes the player's choice back through the sound or haptics manager.

#include <string_view>
#include <utility>

#include "platform/content/AuthoredEvent.hpp"
#include "platform/content/FieldCodec.hpp"
#include "platform/ui/Toggle.hpp"

template <typename T>
class TypeBuilder;

namespace Zevra::Common {

class EasySetting : public Behaviour {
 public:
  enum class Type { Sfx = 0, Music = 1, Vibrate = 2 };

  Type type = Type::Sfx;  // authored as "settingType"
  Ref<Toggle> toggle;     // the toggle of this object, taken at start
  bool reverse = false;   // false: on means the feature is on; true: on means muted
  AuthoredEvent on;       // whenever the toggle shows on
  AuthoredEvent off;      // whenever it shows off

  // The toggle's value-changed listener.
  void OnChangeValue(bool change);

  // "Sfx", "Music" or "Vibrate"; empty for a value that is none of them.
  static std::string_view TypeName(Type type);
  static void Reflect(TypeBuilder<EasySetting>& t);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool IsMuted() const;
  void SetMuted(bool mute) const;
  void ShowState() const;

  EventToken listener_{};
};

}  // namespace Zevra::Common

template <>
struct EnumNames<Zevra::Common::EasySetting::Type> {
  using Type = Zevra::Common::EasySetting::Type;
  static constexpr std::pair<std::string_view, Type> values[] = {
      {"Sfx", Type::Sfx}, {"Music", Type::Music}, {"Vibrate", Type::Vibrate}};
};
