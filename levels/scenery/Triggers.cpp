/*
 * Gives level templates three pieces to wire together by name: a press that invokes an authored
 * event, a clip that can be played, and a sequence that shows one child at a time. Play and Next
 * are registered as methods in Reflect. The sequence keeps its place in `index`, which is itself
 * an authored field.
 */
#include "levels/scenery/Triggers.hpp"

#include <string>

#include "common/SoundManager.hpp"
#include "common/Timer.hpp"
#include "levels/Mechanics.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"

void MouseEvent::OnMouseDown() { onMouseDown.Invoke(); }

void MouseEvent::Reflect(TypeBuilder<MouseEvent>& t) {
  t.Field("onMouseDown", &MouseEvent::onMouseDown);
}

void PlaySound::Play() {
  if (!audio) {
    Mechanics::ReportError(*this, "audio", "no clip is set; nothing plays");
    return;
  }
  Zevra::Common::SoundEx::Play(audio, 1);
}

void PlaySound::Reflect(TypeBuilder<PlaySound>& t) {
  t.Field("audio", &PlaySound::audio).Method("Play", &PlaySound::Play);
}

void SequenceActive::Next() {
  // The index moves before anything is shown, so an authored 0 makes the first call show child 1;
  // starting at child 0 takes an authored -1.
  ++index;
  const auto& children = transform().children();
  Log::Info(std::to_string(index) + "-" + std::to_string(children.size()));
  for (size_t i = 0; i < children.size(); ++i) {
    Ref<GameObject> child(&children[i]->gameObject());
    bool shown = static_cast<int>(i) == index;
    if (i >= delay.size()) {
      child->SetActive(shown);
    } else if (shown) {
      // The child is held as a Ref and tested when the timer fires, because it may have been
      // destroyed during the delay.
      Zevra::Common::Timer::DelayedCall(delay[i], [child] {
        if (child) child->SetActive(true);
      });
    } else {
      child->SetActive(false);
    }
  }
}

void SequenceActive::Reflect(TypeBuilder<SequenceActive>& t) {
  t.Field("index", &SequenceActive::index)
      .Field("delay", &SequenceActive::delay)
      .Method("Next", &SequenceActive::Next);
}

REGISTER_COMPONENT(MouseEvent)
REGISTER_COMPONENT(PlaySound)
REGISTER_COMPONENT(SequenceActive)
