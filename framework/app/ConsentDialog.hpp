#pragma once
// Asks once whether adverts may use personal data; the answer is stored and handed to the
// mediation SDK. The game clock stands still while the dialog is up.

#include <functional>

#include "framework/app/BaseDialog.hpp"
#include "platform/runtime/Event.hpp"
#include "platform/ui/Button.hpp"

template <typename T>
class TypeBuilder;

namespace Korvan {

class ConsentDialog : public BaseDialog {
 public:
  static constexpr const char* ACCEPT_CONSENT = "ACCEPT_CONSENT";
  static constexpr const char* CAN_SHOW_CONSENT = "CAN_SHOW_CONSENT";
  // Opened by the privacy button when the start-up configuration names no policy.
  static constexpr const char* kDefaultPolicyPage = "https://riddlet.example/privacy";

  Ref<Button> buttonYes;
  Ref<Button> buttonNo;
  Ref<Button> buttonPrivacyPolicy;

  // The dialog, made once from "UI/ConsentDialog" and hidden; null after one error line when the
  // template is missing.
  static ConsentDialog* Setup();
  static ConsentDialog* instance();
  // -1 until answered, then 1 (accepted) or 0 (refused); written through to disk at once.
  static int AcceptConsent();
  static void SetAcceptConsent(int value);

  void OnClickYes();
  void OnClickNo();
  void OnClickPrivacyPolicy();

  // What the adverts do around the dialog. They sit above this folder, so framework/ads installs
  // these once, as it is loaded; unset, the dialog only stores the answer.
  struct AdvertHooks {
    std::function<void(bool shown)> shownOrHidden;
    std::function<void()> answered;
  };
  static AdvertHooks& Adverts();

  static void Reflect(TypeBuilder<ConsentDialog>& t);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Answer(int accept);
  EventToken yesToken_{}, noToken_{}, privacyToken_{};
};

}  // namespace Korvan
