/*
 * Installs the string table, then picks its language from the request or the stored setting;
 * loadTexts has to succeed first, since chooseLanguage checks names against the installed table.
 */
#include "app/Language.h"

#include "engine/core/Log.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/text/Texts.h"

namespace app {

bool loadTexts(const std::filesystem::path& contentDir, std::string& error) {
  auto book = engine::Texts::read(contentDir / "strings.json", error);
  if (!book) return false;
  engine::Texts::install(std::move(*book));
  return true;
}

bool chooseLanguage(const std::string& requested, std::string& error) {
  using engine::PlayerPrefs;
  if (!requested.empty()) {
    if (!engine::Texts::setLanguage(requested)) {
      std::string known;
      for (const std::string& l : engine::Texts::languages()) known += (known.empty() ? "" : ", ") + l;
      error = "--lang: no texts in \"" + requested + "\" (there are: " + known + ")";
      return false;
    }
    // Stored only once the table has accepted it, so a refused request leaves the remembered
    // language as it was.
    PlayerPrefs::SetString(kLanguageKey, requested);
    return true;
  }
  const std::string stored = PlayerPrefs::GetString(kLanguageKey, "");
  if (!stored.empty() && !engine::Texts::setLanguage(stored)) {
    engine::Log::warning("The remembered language \"" + stored + "\" has no texts; using \"" + engine::Texts::language() + "\"");
    // With the key gone, the next start doesn't warn again; this one carries on in the current
    // language.
    PlayerPrefs::DeleteKey(kLanguageKey);
  }
  return true;
}

}  // namespace app
