#pragma once
// The device's language, named as the platforms name it ("English"), read from the locale.

#include <string_view>
#include <utility>

enum class SystemLanguage {
  Unknown, Arabic, Chinese, Dutch, English, French, German, Indonesian, Italian, Japanese, Korean,
  Polish, Portuguese, Russian, Spanish, Thai, Turkish, Vietnamese,
};

template <typename E>
struct EnumNames;

// The platforms' names, also the names an authored language field takes.
template <>
struct EnumNames<SystemLanguage> {
  static constexpr std::pair<std::string_view, SystemLanguage> values[] = {
      {"Unknown", SystemLanguage::Unknown},       {"Arabic", SystemLanguage::Arabic},
      {"Chinese", SystemLanguage::Chinese},       {"Dutch", SystemLanguage::Dutch},
      {"English", SystemLanguage::English},       {"French", SystemLanguage::French},
      {"German", SystemLanguage::German},         {"Indonesian", SystemLanguage::Indonesian},
      {"Italian", SystemLanguage::Italian},       {"Japanese", SystemLanguage::Japanese},
      {"Korean", SystemLanguage::Korean},         {"Polish", SystemLanguage::Polish},
      {"Portuguese", SystemLanguage::Portuguese}, {"Russian", SystemLanguage::Russian},
      {"Spanish", SystemLanguage::Spanish},       {"Thai", SystemLanguage::Thai},
      {"Turkish", SystemLanguage::Turkish},       {"Vietnamese", SystemLanguage::Vietnamese},
  };
};

std::string_view SystemLanguageName(SystemLanguage language);
// From a locale such as "fr_FR.UTF-8"; Unknown for "C", "POSIX" and what is not listed.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);
// The locale of this process: LC_ALL, LC_MESSAGES, then LANG.
SystemLanguage CurrentSystemLanguage();
