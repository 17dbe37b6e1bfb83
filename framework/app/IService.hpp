#pragma once
// A framework manager that needs an explicit start, called by whoever brings the service up.

namespace Korvan {

class IService {
 public:
  virtual ~IService() = default;
  virtual void Initialize() = 0;
};

}  // namespace Korvan
