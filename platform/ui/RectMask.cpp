/*
 * Registers the mask, whose class adds no data or logic.
 */
#include "platform/ui/RectMask.hpp"

#include "platform/content/Reflect.hpp"

REGISTER_COMPONENT(RectMask)
