#include "platform/net/Web.hpp"

#include "platform/runtime/Engine.hpp"

std::shared_ptr<HttpRequest> Web::Get(std::string url) { return Engine::Current().http().Get(std::move(url)); }

bool Web::Reachable() { return Engine::Current().reachability().Reachable(); }
