/*
 * Keeps the on-screen Brain count in step with the total held by DataManager. The static
 * operations store the new total before they touch the counter found through instance(), so a
 * change counts even when no counter exists. UpdateBrain then rolls the label from the number it
 * shows to the stored one, while AddFly leaves that roll to the landing of its first icon.
 */
#include "ui/BrainLabel.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

#include "core/DataManager.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/runtime/Random.hpp"
#include "platform/runtime/World.hpp"
#include "platform/ui/TweenShortcuts.hpp"

namespace {

// The format "0": the nearest whole number, halves away from zero.
std::string Whole(float value) { return std::to_string(std::lround(value)); }

}  // namespace

Ref<BrainLabel>& BrainLabel::instance() {
  struct Current {
    Ref<BrainLabel> label;
  };
  return Engine::Current().moduleStates().Of<Current>().label;
}

void BrainLabel::Start() {
  instance() = this;
  UpdateBrain();
}

void BrainLabel::Update() {
  if (Input::GetKeyDown(KeyCode::C)) Add(999);  // a developer's shortcut
}

void BrainLabel::UpdateBrain() {
  if (!brain) {
    Log::Error("BrainLabel on '" + name() + "': no label to show the count");
    return;
  }
  const std::string& shown = brain->text;
  int start = 0;
  // An empty label gives an error and leaves start at 0. With 120 shown and 170 stored, the label
  // counts from 120 to 170 in half a second.
  auto [end, ec] = std::from_chars(shown.data(), shown.data() + shown.size(), start);
  if (ec != std::errc() || end != shown.data() + shown.size())
    Log::Warning("BrainLabel on '" + name() + "': the label shows '" + shown + "', not a whole number; counting from 0");
  // Shared because the tween's getter and setter both use it after this method has returned.
  auto value = std::make_shared<float>(static_cast<float>(start));
  Ref<Text> label = brain;
  Tweens::To([value] { return *value; },
             [value, label](float v) {
               *value = v;
               if (label) label->text = Whole(v);
             },
             static_cast<float>(DataManager::Brain()), 0.5f)
      .SetTarget(label.get());
}

void BrainLabel::Add(int amount) {
  DataManager::SetBrain(DataManager::Brain() + amount);
  if (auto& counter = instance()) counter->UpdateBrain();
}

bool BrainLabel::TryRemove(int amount) {
  // An exact match is enough: 50 taken from 50 leaves 0. A refusal changes neither the total nor
  // the label.
  if (DataManager::Brain() < amount) return false;
  DataManager::SetBrain(DataManager::Brain() - amount);
  if (auto& counter = instance()) counter->UpdateBrain();
  return true;
}

void BrainLabel::AddFly(int amount, Vector2 pos) {
  DataManager::SetBrain(DataManager::Brain() + amount);
  Ref<BrainLabel> counter = instance();
  if (!counter || !counter->flyIcon) return;
  GameObject& icon = *counter->flyIcon;
  Transform& root = counter->transform().root();
  // A grant of 50 sends 30 icons, and a grant of 0 still sends one.
  const int count = std::clamp(amount, 1, 30);
  for (int i = 0; i < count; ++i) {
    // The square root spreads the icons evenly over a disc of radius 100: a random 0.25 gives
    // radius 50, and that inner disc holds a quarter of the area.
    float angle = Random::Range(0.0f, 2 * kPi), radius = std::sqrt(Random::value()) * 100;
    GameObject* clone = Instantiate(icon, &root);
    if (!clone) continue;
    clone->transform().SetPosition(Vector3(pos.x + std::cos(angle) * radius, pos.y + std::sin(angle) * radius, 0));
    clone->transform().SetRotation(Quaternion::Identity());
    Tweens::Scale(clone->transform(), 0.5f, 1).From();
    Tween move = Tweens::Move(clone->transform(), icon.transform().position(), 1).SetEase(Ease::InOutQuad);
    Ref<GameObject> flying(clone);
    // This icon has no delay, so the count begins to roll as the first arrival lands.
    if (i == 0) {
      move.OnComplete([flying, counter] {
        if (counter) counter->UpdateBrain();
        ::Destroy(flying.get());
      });
    } else {
      move.SetDelay(Random::Range(0.01f, 0.35f)).OnComplete([flying] { ::Destroy(flying.get()); });
    }
  }
}

void BrainLabel::Reflect(TypeBuilder<BrainLabel>& t) {
  t.Field("brain", &BrainLabel::brain).Field("flyIcon", &BrainLabel::flyIcon);
}

REGISTER_COMPONENT(BrainLabel)
