#pragma once
// A store value as one text, for backends that keep only text (the browser's storage): "i" and
// the decimal digits of an integer, or "s" and the string. The stored text may have been edited
// outside the game.

#include <optional>
#include <string>
#include <string_view>

#include "platform/store/KeyValueStore.hpp"

std::string EncodeStoreValue(const StoreValue& value);
// Null for a text of neither form, or an integer out of range.
std::optional<StoreValue> DecodeStoreValue(std::string_view stored);
