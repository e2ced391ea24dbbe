#pragma once
// The texts the game shows, by key, from the string table (strings.json of the content folder):
// one table per language, the file's "default" language first in use. Every shown text is asked
// for here, so switching the language is one call before the scenes are built. Until a table is
// installed the first lookup reads the default file; a key the table lacks shows as the key.
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Texts {
 public:
  using Table = std::map<std::string, std::string>;
  struct Book {
    std::string defaultLanguage;
    std::map<std::string, Table> languages;
  };

  // Reads a table file: {"default": "zh", "languages": {"zh": {key: text, ...}, "en": {...}}}.
  // Refused (nothing returned, `error` naming the file and entry; never throws): invalid JSON, a
  // text that is not a string, no language, a default that is not one of them, and a key that
  // one language has and another lacks.
  static std::optional<Book> read(const std::filesystem::path& file, std::string& error);
  // The string table of the content folder ($PLONKO_CONTENT_DIR, else the game's own).
  static std::filesystem::path defaultFile();

  // Puts a book in use, in its default language.
  static void install(Book book);
  // False (and nothing changes) when the book has no such language.
  static bool setLanguage(const std::string& language);
  static const std::string& language();
  static std::vector<std::string> languages();

  static std::string get(const std::string& key);
  // The text with "{0}", "{1}", ... replaced by the arguments.
  static std::string format(const std::string& key, std::initializer_list<std::string> args);
  // Forgets the book, so that the next lookup reads the default file again (tests).
  static void reset();
};

// The shown text of a key.
inline std::string tr(const std::string& key) { return Texts::get(key); }

}  // namespace engine
