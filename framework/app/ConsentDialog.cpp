/*
 * Shows the consent question, stores the answer and tells the adverts about both. Setup obtains
 * the dialog from DialogManager and remembers it for the running game; enabling it stops the game
 * clock, and either answer button leads to Answer, which stores, restarts the clock, hides and
 * then notifies. The dialog reaches the adverts through optional hooks, so it works without them.
 */
#include "framework/app/ConsentDialog.hpp"

#include "framework/app/DialogManager.hpp"
#include "framework/app/PathPrefabs.hpp"
#include "framework/app/SdkAutoInitializer.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/runtime/Application.hpp"
#include "platform/runtime/Time.hpp"
#include "platform/store/Prefs.hpp"

namespace Korvan {

namespace {

struct Kept {
  Ref<ConsentDialog> dialog;
};

}  // namespace

ConsentDialog* ConsentDialog::instance() { return Engine::Current().moduleStates().Of<Kept>().dialog.get(); }

ConsentDialog* ConsentDialog::Setup() {
  DialogManager* dialogs = DialogManager::Instance();
  ConsentDialog* dialog = dialogs ? dialogs->Dialog<ConsentDialog>(PathPrefabs::CONSENT_DIALOG) : nullptr;
  Engine::Current().moduleStates().Of<Kept>().dialog = Ref<ConsentDialog>(dialog);
  return dialog;
}

ConsentDialog::AdvertHooks& ConsentDialog::Adverts() {
  // One set of hooks for the whole process, unlike the dialog reference, which is kept per running
  // game.
  static AdvertHooks hooks;
  return hooks;
}

int ConsentDialog::AcceptConsent() { return Prefs::GetInt(ACCEPT_CONSENT, -1); }

void ConsentDialog::SetAcceptConsent(int value) {
  Prefs::SetInt(ACCEPT_CONSENT, value);
  Prefs::Save();
}

void ConsentDialog::Start() {
  Ref<ConsentDialog> self(this);
  // Returns an empty token for an unassigned button; OnDestroy makes the same test before
  // removing. The listener holds a Ref, so a click after the dialog is gone does nothing.
  auto wire = [self](Ref<Button>& button, void (ConsentDialog::*handler)()) {
    if (!button) return EventToken{};
    return button->onClick.AddListener([self, handler] {
      if (self) (self.get()->*handler)();
    });
  };
  yesToken_ = wire(buttonYes, &ConsentDialog::OnClickYes);
  noToken_ = wire(buttonNo, &ConsentDialog::OnClickNo);
  privacyToken_ = wire(buttonPrivacyPolicy, &ConsentDialog::OnClickPrivacyPolicy);
}

void ConsentDialog::OnDestroy() {
  if (buttonYes) buttonYes->onClick.RemoveListener(yesToken_);
  if (buttonNo) buttonNo->onClick.RemoveListener(noToken_);
  if (buttonPrivacyPolicy) buttonPrivacyPolicy->onClick.RemoveListener(privacyToken_);
}

void ConsentDialog::OnEnable() {
  // The base call stacks the dialog and starts its panel animation, so it must stay in this
  // override.
  BaseDialog::OnEnable();
  if (Adverts().shownOrHidden) Adverts().shownOrHidden(true);
  Time::SetTimeScale(0);
}

void ConsentDialog::OnDisable() {
  BaseDialog::OnDisable();
  if (Adverts().shownOrHidden) Adverts().shownOrHidden(false);
}

void ConsentDialog::OnClickYes() { Answer(1); }

void ConsentDialog::OnClickNo() { Answer(0); }

void ConsentDialog::Answer(int accept) {
  SetAcceptConsent(accept);
  Prefs::SetInt(CAN_SHOW_CONSENT, 1);
  Time::SetTimeScale(1);
  // Hiding disables the dialog, so the adverts hear shownOrHidden(false) before answered, with the
  // answer already stored.
  Hide();
  if (Adverts().answered) Adverts().answered();
}

void ConsentDialog::OnClickPrivacyPolicy() {
  SdkAutoInitializer* config = SdkAutoInitializer::Instance();
  std::string link = config ? config->policyLink : "";
  // A missing configuration and an empty link both lead to the default page.
  Application::OpenURL(link.empty() ? kDefaultPolicyPage : link);
}

void ConsentDialog::Reflect(TypeBuilder<ConsentDialog>& t) {
  t.Base<BaseDialog>()
      .Field("buttonYes", &ConsentDialog::buttonYes)
      .Field("buttonNo", &ConsentDialog::buttonNo)
      .Field("buttonPrivacyPolicy", &ConsentDialog::buttonPrivacyPolicy);
}

}  // namespace Korvan

REGISTER_COMPONENT(Korvan::ConsentDialog)
