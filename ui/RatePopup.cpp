#include "ui/RatePopup.hpp"

#include "core/DataManager.hpp"
#include "framework/app/BackObj.hpp"
#include "framework/app/SdkAutoInitializer.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"
#include "platform/runtime/Application.hpp"
#include "platform/runtime/World.hpp"

namespace {

// The store's rule for a package id: two or more dot-separated parts of ASCII letters, digits and
// underscores, each beginning with a letter. It also keeps the id from adding to the link.
bool IsPackageId(const std::string& id) {
  int parts = 0;
  bool partBegins = true;
  for (char c : id) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    bool digit = c >= '0' && c <= '9';
    if (c == '.') {
      if (partBegins) return false;
      partBegins = true;
    } else if (partBegins) {
      if (!letter) return false;
      partBegins = false;
      ++parts;
    } else if (!letter && !digit && c != '_') {
      return false;
    }
  }
  return !partBegins && parts >= 2;
}

std::string StorePage() {
  Korvan::SdkAutoInitializer* settings = Korvan::SdkAutoInitializer::Instance();
  if (!settings) return {};  // the game is quitting
  if (!IsPackageId(settings->applicationId)) {
    Log::Error("RatePopup: the applicationId '" + Log::Excerpt(settings->applicationId) +
               "' of the start-up settings is no package id; RATE NOW opens no store page");
    return {};
  }
  return RatePopup::kStorePage + settings->applicationId;
}

}  // namespace

void RatePopup::Awake() {
  linkApp = StorePage();
  if (auto* back = GetComponent<Korvan::BackObj>())
    back->actionDoOff = [self = Ref<RatePopup>(this)] {
      if (self) self->Close();
    };
}

void RatePopup::RateNow() {
  DataManager::SetIsRated(true);
  if (!linkApp.empty()) {
    // The opener logs links without their query; the id is worth seeing.
    Log::Info("RatePopup: opening the store page " + linkApp);
    Application::OpenURL(linkApp);
  }
  Close();
}

void RatePopup::Close() { Destroy(&gameObject()); }

void RatePopup::Reflect(TypeBuilder<RatePopup>& t) {
  t.Method("RateNow", &RatePopup::RateNow).Method("Later", &RatePopup::Later).Method("Close", &RatePopup::Close);
}

REGISTER_COMPONENT(RatePopup)
