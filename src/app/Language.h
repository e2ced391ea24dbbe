#pragma once
// The language of the shown texts: the string table of the content folder is put in use at start,
// and its language is the one asked for (--lang, PLONKO_LANG), else the one remembered in the
// settings store from an earlier start, else the table's default. One asked for is remembered.
#include <filesystem>
#include <string>

namespace app {

// The settings-store key of the remembered language.
inline constexpr const char* kLanguageKey = "language";

// Reads and installs `contentDir`/strings.json; false with `error` naming the fault.
bool loadTexts(const std::filesystem::path& contentDir, std::string& error);
// Chooses the language (the settings store must be bound). False with `error` when `requested`
// names a language the table lacks; a remembered one it lacks is dropped with a warning.
bool chooseLanguage(const std::string& requested, std::string& error);

}  // namespace app
