/*
 * Shows and hides two overlays that are built on first use by the shared base. The notice takes
 * itself down after timeDuration seconds, while the loading cover stays until HideLoading is
 * called. Without a template both do nothing.
 */
#include "framework/ads/AdsNotAvailable.hpp"

#include "platform/content/Reflect.hpp"

namespace Korvan {

void AdsNotAvailable::Show() {
  if (!Setup()) return;
  SetVisible(true);
  // A repeated Show starts the full time again: with a duration of 1, calls at 0 s and 0.6 s hide
  // the notice at 1.6 s, not at 1 s.
  timer.Dispose();
  Ref<AdsNotAvailable> self(this);
  // Real time: the notice may come while the game clock stands still.
  timer = Observable::Timer(timeDuration, TimerClock::Realtime).Subscribe([self](long) {
    if (self) self->Hide();
  });
  timer.AddTo(*this);
}

void AdsNotAvailable::Hide() { SetVisible(false); }

void AdsNotAvailable::Reflect(TypeBuilder<AdsNotAvailable>& t) {
  t.Field("overlayTemplate", &AdsNotAvailable::overlayTemplate).Field("timeDuration", &AdsNotAvailable::timeDuration);
}

void LoadingAdsCanvas::ShowLoading() {
  if (Setup()) SetVisible(true);
}

void LoadingAdsCanvas::HideLoading() { SetVisible(false); }

bool LoadingAdsCanvas::Covers() {
  LoadingAdsCanvas* cover = Existing();
  return cover && cover->IsShowing();
}

void LoadingAdsCanvas::Reflect(TypeBuilder<LoadingAdsCanvas>& t) {
  t.Field("overlayTemplate", &LoadingAdsCanvas::overlayTemplate);
}

}  // namespace Korvan

REGISTER_COMPONENT(Korvan::AdsNotAvailable)
REGISTER_COMPONENT(Korvan::LoadingAdsCanvas)
