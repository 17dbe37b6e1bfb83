#pragma once
// A line whose colour pulses between two colours, back and forth each second, for as long as it
// lives.
#include <array>
#include <utility>
#include <vector>

#include "platform/render/LineRenderer.hpp"

template <typename T>
class TypeBuilder;

class LineColorChange : public Behaviour {
 public:
  Ref<LineRenderer> lineRender;
  // The two colours; authored with exactly two.
  std::vector<Color> temp = std::vector<Color>(2);
  // Start and end colour of the line at each end of the pulse.
  std::array<std::pair<Color, Color>, 2> color{};

  static void Reflect(TypeBuilder<LineColorChange>& t);

 protected:
  void Start() override;
};
