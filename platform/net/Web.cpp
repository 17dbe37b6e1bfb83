/*
 * Forwards game code's calls to the client and reachability that Ambient returns each time.
 */
#include "platform/net/Web.hpp"

#include "platform/net/Reachability.hpp"
#include "platform/runtime/Ambient.hpp"

std::shared_ptr<HttpRequest> Web::Get(std::string url) { return Ambient<HttpClient>::Get().Get(std::move(url)); }

bool Web::Reachable() { return Ambient<Reachability>::Get().Reachable(); }
