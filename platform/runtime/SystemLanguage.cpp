#include "platform/runtime/SystemLanguage.hpp"

#include <array>
#include <cstdlib>
#include <utility>

namespace {

struct Known {
  SystemLanguage language;
  std::string_view name;
  std::string_view code;  // ISO 639-1
};

constexpr std::array<Known, 18> kLanguages{{
    {SystemLanguage::Unknown, "Unknown", ""},       {SystemLanguage::Arabic, "Arabic", "ar"},
    {SystemLanguage::Chinese, "Chinese", "zh"},     {SystemLanguage::Dutch, "Dutch", "nl"},
    {SystemLanguage::English, "English", "en"},     {SystemLanguage::French, "French", "fr"},
    {SystemLanguage::German, "German", "de"},       {SystemLanguage::Indonesian, "Indonesian", "id"},
    {SystemLanguage::Italian, "Italian", "it"},     {SystemLanguage::Japanese, "Japanese", "ja"},
    {SystemLanguage::Korean, "Korean", "ko"},       {SystemLanguage::Polish, "Polish", "pl"},
    {SystemLanguage::Portuguese, "Portuguese", "pt"}, {SystemLanguage::Russian, "Russian", "ru"},
    {SystemLanguage::Spanish, "Spanish", "es"},     {SystemLanguage::Thai, "Thai", "th"},
    {SystemLanguage::Turkish, "Turkish", "tr"},     {SystemLanguage::Vietnamese, "Vietnamese", "vi"},
}};

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
  for (auto& k : kLanguages)
    if (k.language == language) return k.name;
  return "Unknown";
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
  std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
  for (auto& k : kLanguages)
    if (!k.code.empty() && k.code == code) return k.language;
  return SystemLanguage::Unknown;
}

SystemLanguage CurrentSystemLanguage() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(variable); value && *value) return SystemLanguageFromLocale(value);
  return SystemLanguage::Unknown;
}
