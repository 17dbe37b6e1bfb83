#pragma once
// One plain instance of T, made by default construction when first asked for.

namespace Korvan {

template <typename T>
class SingletonServiceClass {
 public:
  static T& Instance() {
    static T instance;
    return instance;
  }
};

}  // namespace Korvan
