#pragma once
// The connection probe: one plain GET of a reliably reachable page. Only whether it ends with an
// error matters. Level flow asks it before each move to another level and, when it fails, opens
// the no-connection panel. At most one probe is in flight: fast level changes share it, and a
// failure while the panel is open keeps that one panel instead of stacking another. One full-screen
// cover at a time: while an advert's loading cover is up, the panel waits for it to go.

#include <memory>
#include <string>

#include "framework/app/Singleton.hpp"
#include "platform/net/Http.hpp"
#include "platform/routine/Routine.hpp"

template <typename T>
class TypeBuilder;

namespace Korvan {

class ConnectionProbe : public Singleton<ConnectionProbe> {
 public:
  static constexpr const char* kPanelPath = "UI/Check Connect";

  std::string probeUrl = "http://connectivitycheck.gstatic.com/generate_204";

  // The simulation file's address when it names one, else the authored one.
  std::string Address() const;
  // Bounded by the HTTP client's connect and total timeouts; the probe in flight, when one is.
  std::shared_ptr<HttpRequest> Send();
  // Whether the probe's result shows a connection: an answer, or in the browser an answer it may
  // not read (a public page without CORS headers).
  static bool Connected(const HttpResult& result) { return result.ok || result.opaque; }
  // Sends the probe and, when it fails, opens the panel at kPanelPath unless one is open (or
  // waiting for the advert's cover to go).
  void CheckAndReport();

  static void Reflect(TypeBuilder<ConnectionProbe>& t);

 private:
  std::shared_ptr<HttpRequest> inFlight_;
  bool reporting_ = false;  // a CheckAndReport waits for inFlight_
  bool panelWaits_ = false;  // the panel waits for the advert's cover to go

  void OpenPanel();
  Routine OpenPanelUncovered();
};

}  // namespace Korvan
