/*
 * Turns the process locale into a SystemLanguage, and a SystemLanguage into its name, by searching
 * two small tables.
 */
#include "platform/runtime/SystemLanguage.hpp"

#include <array>
#include <cstdlib>
#include <utility>

namespace {

// ISO 639-1 codes of the languages the locale can name.
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 17> kCodes{{
    {"ar", SystemLanguage::Arabic},     {"zh", SystemLanguage::Chinese}, {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},    {"fr", SystemLanguage::French},  {"de", SystemLanguage::German},
    {"id", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian}, {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},     {"pl", SystemLanguage::Polish},  {"pt", SystemLanguage::Portuguese},
    {"ru", SystemLanguage::Russian},    {"es", SystemLanguage::Spanish}, {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},    {"vi", SystemLanguage::Vietnamese},
}};

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
  for (auto& [name, value] : EnumNames<SystemLanguage>::values)
    if (value == language) return name;
  return "Unknown";
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
  // Cuts at the first separator: "pt_BR.UTF-8" gives "pt", and a bare "de" stays whole. The match
  // is case-sensitive, so "PT" gives Unknown.
  std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
  for (auto& [known, language] : kCodes)
    if (known == code) return language;
  return SystemLanguage::Unknown;
}

SystemLanguage CurrentSystemLanguage() {
  // An empty variable counts as unset. The first one with a value decides, even when it maps to
  // Unknown: with LC_ALL=C and LANG=fr_FR the answer is Unknown, not French.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(variable); value && *value) return SystemLanguageFromLocale(value);
  return SystemLanguage::Unknown;
}
