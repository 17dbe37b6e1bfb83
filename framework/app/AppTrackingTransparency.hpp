#pragma once
// Tracking authorisation. On this platform nothing is asked: it reports initialised one frame
// after Initialize.

#include "framework/app/IService.hpp"
#include "framework/app/Singleton.hpp"
#include "platform/routine/Routine.hpp"

template <typename T>
class TypeBuilder;

namespace Korvan::ATT {

class AppTrackingTransparency : public Korvan::Singleton<AppTrackingTransparency>, public IService {
 public:
  bool initialized = false;

  void Initialize() override;

  static void Reflect(TypeBuilder<AppTrackingTransparency>& t);

 private:
  Routine WaitForConsent();
};

}  // namespace Korvan::ATT
