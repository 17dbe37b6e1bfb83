/*
 * Connects a card's optional parts to the callbacks of whoever shows it: button taps go out
 * through `act`, while the countdown text and the close button's visibility are asked for anew on
 * every update.
 */
#include "platform/sdk/AdCard.hpp"

#include "platform/content/Reflect.hpp"
#include "platform/runtime/GameObject.hpp"

void AdCard::Start() {
  // The listeners hold a Ref and test it before use, as they may outlive the card.
  Ref<AdCard> self(this);
  auto tapped = [self](const char* action) {
    return [self, action] {
      if (self && self->act) self->act(action);
    };
  };
  if (close) closeToken_ = close->onClick.AddListener(tapped("close"));
  if (click) clickToken_ = click->onClick.AddListener(tapped("click"));
  // Sets the text and the close button at once, without waiting for the first update.
  Update();
}

// On real time: the game's clock stands still while a full-screen advert is up.
void AdCard::Update() {
  if (countdown && status) countdown->text = status();
  if (close) {
    // Without a `closable` callback the close button is always shown.
    bool show = !closable || closable();
    if (close->gameObject().activeSelf() != show) close->gameObject().SetActive(show);
  }
}

void AdCard::OnDestroy() {
  if (close) close->onClick.RemoveListener(closeToken_);
  if (click) click->onClick.RemoveListener(clickToken_);
}

void AdCard::Reflect(TypeBuilder<AdCard>& t) {
  t.Field("countdown", &AdCard::countdown).Field("close", &AdCard::close).Field("click", &AdCard::click);
}

REGISTER_COMPONENT(AdCard)
