/*
 * Keeps one process-wide string table and answers key lookups from the language in use. Lookups
 * and language switches go through loaded(), which reads the default file on first need; install()
 * fills the same state directly, so that read no longer happens. read() checks a whole book before
 * returning it and does not touch the shared state.
 */
#include "engine/text/Texts.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct State {
  bool loaded = false;
  Texts::Book book;
  std::string language;
  // Points into book.languages, so it must be chosen again whenever the book is replaced. Null
  // when the language has no table; get() then returns the key.
  const Texts::Table* table = nullptr;
};

State& state() {
  static State s;
  return s;
}

void choose(State& s, const std::string& language) {
  auto it = s.book.languages.find(language);
  s.language = language;
  s.table = it == s.book.languages.end() ? nullptr : &it->second;
}

State& loaded() {
  State& s = state();
  if (s.loaded) return s;
  // Set before the read, so a failed read is logged once and not repeated by every lookup until
  // reset().
  s.loaded = true;
  std::string error;
  if (auto book = Texts::read(Texts::defaultFile(), error)) {
    s.book = std::move(*book);
    choose(s, s.book.defaultLanguage);
  } else {
    Log::warning("No string table: " + error + "; texts show their keys");
  }
  return s;
}

}  // namespace

std::optional<Texts::Book> Texts::read(const std::filesystem::path& file, std::string& error) {
  const std::string shown = file.string();
  std::string text;
  // The shipped table is a few dozen KB: a file past the limit (a device, a wrong path) is not read.
  constexpr std::size_t kMaxBytes = 16u << 20;
  switch (readBoundedFile(file, kMaxBytes, text)) {
    case BoundedRead::Ok: break;
    case BoundedRead::TooLarge:
      error = shown + ": larger than " + std::to_string(kMaxBytes) + " bytes, not a string table";
      return std::nullopt;
    default:
      error = shown + ": cannot be read";
      return std::nullopt;
  }
  // With exceptions off, malformed text comes back as a discarded value, which the next check
  // turns into an error.
  nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !root.is_object()) {
    error = shown + ": not a JSON object";
    return std::nullopt;
  }
  Book book;
  const auto def = root.find("default");
  const auto langs = root.find("languages");
  if (def == root.end() || !def->is_string() || langs == root.end() || !langs->is_object() || langs->empty()) {
    error = shown + ": needs \"default\" (a language) and \"languages\" (an object of tables)";
    return std::nullopt;
  }
  book.defaultLanguage = def->get<std::string>();
  for (const auto& [lang, table] : langs->items()) {
    if (!table.is_object()) {
      error = shown + ": \"" + lang + "\" is not an object of texts";
      return std::nullopt;
    }
    Table& t = book.languages[lang];
    for (const auto& [key, text] : table.items()) {
      if (!text.is_string()) {
        error = shown + ": " + lang + ": \"" + key + "\" is not a text";
        return std::nullopt;
      }
      t[key] = text.get<std::string>();
    }
  }
  // The default language's keys are the reference. Comparing each table with them in both
  // directions makes all key sets equal: with default zh holding {a, b} and en holding {a, c}, the
  // error is that en lacks b.
  auto first = book.languages.find(book.defaultLanguage);
  if (first == book.languages.end()) {
    error = shown + ": the default language \"" + book.defaultLanguage + "\" has no table";
    return std::nullopt;
  }
  for (const auto& [lang, table] : book.languages) {
    for (const auto& [key, text] : first->second)
      if (!table.count(key)) {
        error = shown + ": " + lang + " lacks \"" + key + "\"";
        return std::nullopt;
      }
    for (const auto& [key, text] : table)
      if (!first->second.count(key)) {
        error = shown + ": " + book.defaultLanguage + " lacks \"" + key + "\"";
        return std::nullopt;
      }
  }
  return book;
}

std::filesystem::path Texts::defaultFile() {
  if (const char* env = std::getenv("PLONKO_CONTENT_DIR"); env != nullptr && *env != '\0')
    return std::filesystem::path(env) / "strings.json";
  // The error_code overloads keep an unreadable link or a missing folder from throwing; both fall
  // through to the compiled-in folder. A binary in /opt/g/bin looks under /opt/g/share.
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path installed = (exe.parent_path() / ".." / "share" / "plonko-gurbit" / "content").lexically_normal();
    if (std::filesystem::is_directory(installed, ec)) return installed / "strings.json";
  }
  return std::filesystem::path(PG_CONTENT_DIR) / "strings.json";
}

void Texts::install(Book book) {
  State& s = state();
  s.loaded = true;
  s.book = std::move(book);
  // Must follow the move, since the table pointer has to refer to the map now held in the state.
  choose(s, s.book.defaultLanguage);
}

bool Texts::setLanguage(const std::string& language) {
  State& s = loaded();
  if (!s.book.languages.count(language)) return false;
  choose(s, language);
  return true;
}

// Refers to the shared string, so the value seen through it changes with the next language switch.
const std::string& Texts::language() { return loaded().language; }

std::vector<std::string> Texts::languages() {
  std::vector<std::string> out;
  for (const auto& [lang, table] : loaded().book.languages) out.push_back(lang);
  return out;
}

std::string Texts::get(const std::string& key) {
  const State& s = loaded();
  if (s.table)
    if (auto it = s.table->find(key); it != s.table->end()) return it->second;
  return key;
}

std::string Texts::format(const std::string& key, std::initializer_list<std::string> args) {
  std::string out = get(key);
  size_t i = 0;
  for (const std::string& a : args) {
    const std::string mark = "{" + std::to_string(i++) + "}";
    // The search resumes past the inserted text, so an argument that contains its own mark cannot
    // loop forever. "{0} of {1}" with 3 and 10 gives "3 of 10".
    for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + a.size())) out.replace(at, mark.size(), a);
  }
  return out;
}

void Texts::reset() {
  State& s = state();
  // Clears the table pointer together with the book it points into.
  s = State{};
}

}  // namespace engine
