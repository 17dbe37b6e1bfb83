/*
 * Makes HintLevel usable by name in level templates, with LevelBase's fields.
 */
#include "tests/ui/GameUiFixture.hpp"

#include "platform/content/Reflect.hpp"

void HintLevel::Reflect(TypeBuilder<HintLevel>& t) { t.Base<LevelBase>(); }
REGISTER_COMPONENT(HintLevel)
