/*
 * Writes a store value as tagged text and reads it back, giving null for text that does not parse
 * completely.
 */
#include "platform/store/StoreValueText.hpp"

#include <charconv>

std::string EncodeStoreValue(const StoreValue& value) {
  if (const int* number = std::get_if<int>(&value)) return "i" + std::to_string(*number);
  return "s" + std::get<std::string>(value);
}

std::optional<StoreValue> DecodeStoreValue(std::string_view stored) {
  if (stored.empty()) return std::nullopt;
  std::string_view rest = stored.substr(1);
  if (stored[0] == 's') return StoreValue(std::string(rest));
  if (stored[0] != 'i' || rest.empty()) return std::nullopt;
  int number = 0;
  auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
  // Trailing characters are refused: "i12x" stops at the x, so end falls short of the text's end.
  if (error != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
  return StoreValue(number);
}
