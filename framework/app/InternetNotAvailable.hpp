#pragma once
// The no-internet notice: an overlay shown while the device reports no network and hidden when
// it returns. Only real changes show or hide it, and each is announced on the message bus.

#include <memory>

#include "framework/app/Singleton.hpp"
#include "platform/content/Template.hpp"

template <typename T>
class TypeBuilder;

namespace Korvan {

class InternetNotAvailable : public Singleton<InternetNotAvailable> {
 public:
  std::shared_ptr<const Template> noticeTemplate;
  Ref<GameObject> obj;

  // Creates the overlay on first use; the overlay's own InternetNotAvailable, if it has one.
  InternetNotAvailable* Setup();
  void ShowLoading();
  void HideLoading();

  static void Reflect(TypeBuilder<InternetNotAvailable>& t);

 private:
  bool reportedMissingTemplate_ = false;  // the poll calls in every 2 s: say it once
};

}  // namespace Korvan
