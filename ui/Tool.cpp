/*
 * Picks which gesture icon the HUD shows from the level's kind and an optional swipe flag, then
 * lets UIPopup finish the set-up.
 */
#include "ui/Tool.hpp"

#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"

UIPopup* Tool::Init(const std::vector<std::any>& parameters) {
  // The pointer form of any_cast gives null for a wrong type instead of throwing, so a bad
  // parameter ends in a log line.
  const LevelType* kind = parameters.empty() ? nullptr : std::any_cast<LevelType>(&parameters[0]);
  if (!kind) Log::Error("Tool: the first parameter must be the level's LevelType; no icon is shown");
  const bool* swiped = parameters.size() < 2 ? nullptr : std::any_cast<bool>(&parameters[1]);
  if (parameters.size() >= 2 && !swiped)
    Log::Error("Tool: the second parameter must be a bool (the level asks for a swipe); the kind's icon is shown");
  const bool asksForSwipe = kind && swiped && *swiped;
  // Every graphic is set on or off, which clears the previous level's icon. A swipe level turns
  // them all off, even the one matching its kind.
  for (auto& entry : data)
    if (entry.graphic) entry.graphic->SetActive(kind && !asksForSwipe && entry.levelType == *kind);
  if (swipe) swipe->SetActive(asksForSwipe);
  return UIPopup::Init(parameters);
}

void Tool::Data::Reflect(StructBuilder<Data>& s) {
  s.Field("levelType", &Data::levelType).Field("graphic", &Data::graphic);
}

void Tool::Reflect(TypeBuilder<Tool>& t) {
  t.Base<UIPopup>();
  t.Field("data", &Tool::data).Field("swipe", &Tool::swipe);
}

REGISTER_COMPONENT(Tool)
