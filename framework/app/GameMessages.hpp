#pragma once
// The messages framework components raise on the bus, and the states they carry.

namespace Korvan {

namespace Ads {
enum class AppOpenAdState { NONE = 0, OPENING = 1, CLOSED = 2, TIME_OUT = 3 };
}  // namespace Ads

enum class FirebaseAction { None = 0, Initialized = 1, UpdateRemoteConfig = 2 };

struct GameMessages {
  // An app-open advert was dismissed.
  struct AppOpenAdMessage {
    Ads::AppOpenAdState AppOpenAdState = Ads::AppOpenAdState::NONE;
  };
  // The analytics service is ready.
  struct FirebaseMessage {
    FirebaseAction FirebaseMessageAction = FirebaseAction::None;
  };
  // The no-internet notice was shown (false) or hidden (true).
  struct InternetMessage {
    bool isConnected = false;
  };
};

}  // namespace Korvan
