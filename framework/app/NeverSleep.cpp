/*
 * Sets the screen's sleep timeout once, when the component starts; nothing here sets it back.
 */
#include "framework/app/NeverSleep.hpp"

#include "platform/content/Reflect.hpp"
#include "platform/runtime/Application.hpp"

namespace Korvan {

void NeverSleep::Start() { Screen::SetSleepTimeout(SleepTimeout::NeverSleep); }

void NeverSleep::Reflect(TypeBuilder<NeverSleep>&) {}

}  // namespace Korvan

REGISTER_COMPONENT(Korvan::NeverSleep)
