#pragma once
// The connection probe: one plain GET of a reliably reachable page. Only whether it ends with an
// error matters. Level flow asks it before each move to another level and, when it fails, opens
// the no-connection panel.

#include <memory>
#include <string>

#include "framework/app/Singleton.hpp"
#include "platform/net/Http.hpp"

template <typename T>
class TypeBuilder;

namespace Korvan {

class ConnectionProbe : public Singleton<ConnectionProbe> {
 public:
  static constexpr const char* kPanelPath = "UI/Check Connect";

  std::string probeUrl = "http://connectivitycheck.gstatic.com/generate_204";

  // The simulation file's address when it names one, else the authored one.
  std::string Address() const;
  // Bounded by the HTTP client's connect and total timeouts.
  std::shared_ptr<HttpRequest> Send() const;
  // Whether the probe's result shows a connection: an answer, or in the browser an answer it may
  // not read (a public page without CORS headers).
  static bool Connected(const HttpResult& result) { return result.ok || result.opaque; }
  // Sends the probe and, when it fails, opens the panel at kPanelPath.
  void CheckAndReport();

  static void Reflect(TypeBuilder<ConnectionProbe>& t);
};

}  // namespace Korvan
