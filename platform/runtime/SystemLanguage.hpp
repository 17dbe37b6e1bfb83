#pragma once
// The device's language, named as the platforms name it ("English"), read from the locale.

#include <string_view>

enum class SystemLanguage {
  Unknown, Arabic, Chinese, Dutch, English, French, German, Indonesian, Italian, Japanese, Korean,
  Polish, Portuguese, Russian, Spanish, Thai, Turkish, Vietnamese,
};

std::string_view SystemLanguageName(SystemLanguage language);
// From a locale such as "fr_FR.UTF-8"; Unknown for "C", "POSIX" and what is not listed.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);
// The locale of this process: LC_ALL, LC_MESSAGES, then LANG.
SystemLanguage CurrentSystemLanguage();
