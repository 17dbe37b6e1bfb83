#pragma once
// The loading screen: runs the start steps spread over time, fills its bar over at least 8 s,
// brings up attribution and adverts in the background, and reports when it is done.
#include <functional>
#include <vector>

#include "platform/routine/Routine.hpp"
#include "platform/runtime/Component.hpp"
#include "platform/ui/RectTransform.hpp"

template <typename T>
class TypeBuilder;

class Loading : public Behaviour {
 public:
  static constexpr float kBarWidth = 218.89128f;
  static constexpr float kBarHeight = 62;
  static constexpr float kMinimumSeconds = 8;

  std::vector<std::function<void()>> sequence;
  Ref<RectTransform> sr;

  // time[i]: seconds between step i - 1 (or the call) and step i.
  void Invoke(const std::vector<float>& time, std::function<void()> onComplete);

  static void Reflect(TypeBuilder<Loading>& t);

 private:
  Routine ServiceRoutine();
};
