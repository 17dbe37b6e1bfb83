#include "ui/Tool.hpp"

#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"

UIPopup* Tool::Init(const std::vector<std::any>& parameters) {
  // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a wrong
  // type is handled like a missing parameter.
  const LevelType* kind = parameters.empty() ? nullptr : std::any_cast<LevelType>(&parameters[0]);
  if (!kind) Log::Error("Tool: the first parameter must be the level's LevelType; no icon is shown");
  // Entries that don't match are switched off too, which clears the picture of the previous level.
  for (auto& entry : data)
    if (entry.graphic) entry.graphic->SetActive(kind && entry.levelType == *kind);
  return UIPopup::Init(parameters);
}

void Tool::Data::Reflect(StructBuilder<Data>& s) {
  s.Field("levelType", &Data::levelType).Field("graphic", &Data::graphic);
}

void Tool::Reflect(TypeBuilder<Tool>& t) {
  t.Base<UIPopup>();
  t.Field("data", &Tool::data);
}

REGISTER_COMPONENT(Tool)
