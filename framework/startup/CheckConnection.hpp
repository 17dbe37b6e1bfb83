#pragma once
// The blocking no-connection panel: its retry button sends the probe again, its busy indicator
// shows while the probe runs, and the panel closes itself once a probe succeeds.

#include "platform/routine/Routine.hpp"
#include "platform/runtime/Component.hpp"
#include "platform/runtime/Event.hpp"
#include "platform/ui/Button.hpp"

template <typename T>
class TypeBuilder;

namespace Korvan {

class CheckConnection : public Behaviour {
 public:
  Ref<Button> button;
  Ref<GameObject> load;
  bool checking = false;

  void Start() override;
  void OnDestroy() override;

  static void Reflect(TypeBuilder<CheckConnection>& t);

 private:
  void Retry();
  Routine Probe();

  EventToken retryToken_{};
};

}  // namespace Korvan
