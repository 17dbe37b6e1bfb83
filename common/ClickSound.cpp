/*
 * Connects a button's click to the click entry of the shared sound table, by itself at start or
 * through a reflected method that authored content can call.
 */
#include "common/ClickSound.hpp"

#include "common/SoundManager.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"
#include "platform/ui/Button.hpp"

namespace Zevra::Common {

void ClickSound::Start() {
  if (!autoInit) return;
  Button* button = gameObject().GetComponent<Button>();
  if (!button) {
    Log::Error("ClickSound on '" + name() + "': no button to listen to");
    return;
  }
  // The listener holds a Ref and tests it, so a press after this component is gone does nothing.
  button->onClick.AddListener([self = Ref<ClickSound>(this)] {
    if (self) self->Click();
  });
}

void ClickSound::Click() {
  if (auto table = SoundManager::Instance()->SoundTable()) SoundEx::Play(table->click, 1);
}

void ClickSound::Reflect(TypeBuilder<ClickSound>& t) {
  t.Field("autoInit", &ClickSound::autoInit).Method("Click", &ClickSound::Click);
}

}  // namespace Zevra::Common

REGISTER_COMPONENT(Zevra::Common::ClickSound)
