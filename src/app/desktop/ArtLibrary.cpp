/*
 * Resolves a picture name through the aliases and the art table to a file, decodes it on first
 * request and remembers the result, failures included, for as long as the library lives. One
 * process-wide library is put in place by configure() or built lazily by shared(). A folder
 * override has to be set before that, since an existing library keeps the folder it was built
 * with.
 */
#include "app/desktop/ArtLibrary.h"

#include <SDL_image.h>

#include <cstdlib>
#include <mutex>
#include <optional>

#include "engine/core/Log.h"
#include "scenes/GameContent.h"

#ifndef PG_ART_DIR
#define PG_ART_DIR "build/art"
#endif

namespace app {
namespace {

std::mutex& lock() {
  static std::mutex m;
  return m;
}
std::string& overrideDir() {
  static std::string dir;
  return dir;
}
std::unique_ptr<ArtLibrary>& sharedSlot() {
  static std::unique_ptr<ArtLibrary> lib;
  return lib;
}

// Names the scenes give their images that stand for a table picture.
std::string canonical(const std::string& name) {
  if (name == "trash") return "delete";
  if (name == "coins" || name == "gold") return "coin";
  if (name == "gems" || name == "diamond") return "gem";
  return name;
}

// Half the size, each pixel the average of four, weighted by alpha so edges do not darken.
SDL_Surface* halve(const SDL_Surface* src) {
  int w = std::max(1, src->w / 2), h = std::max(1, src->h / 2);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!dst) return nullptr;
  for (int y = 0; y < h; ++y) {
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
    for (int x = 0; x < w; ++x) {
      unsigned a = 0, r = 0, g = 0, b = 0;
      // Bit 0 of k picks the column and bit 1 the row. The clamp matters only for a side one pixel
      // long; an odd last column or row is left out, so a width of 5 gives 2 and reads columns 0
      // to 3.
      for (int k = 0; k < 4; ++k) {
        int sx = std::min(src->w - 1, 2 * x + (k & 1)), sy = std::min(src->h - 1, 2 * y + (k >> 1));
        Uint32 p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + sy * src->pitch)[sx];
        unsigned pa = p >> 24;
        a += pa;
        r += ((p >> 16) & 255) * pa;
        g += ((p >> 8) & 255) * pa;
        b += (p & 255) * pa;
      }
      // One opaque red pixel among three clear ones gives alpha 255 / 4 = 63 and red 255 * 255 /
      // 255 = 255, fainter but still full red. Four clear pixels would divide by zero, hence the
      // test.
      out[x] = a == 0 ? 0u : ((a / 4) << 24) | ((r / a) << 16) | ((g / a) << 8) | (b / a);
    }
  }
  return dst;
}

}  // namespace

void ArtLibrary::setOverride(std::string dir) {
  std::lock_guard<std::mutex> g(lock());
  overrideDir() = std::move(dir);
}

// An override or a non-empty environment value is returned without a look at the disk; the
// installed folder has to exist to be chosen. A program in /usr/bin looks for
// /usr/share/plonko-gurbit/art.
std::filesystem::path ArtLibrary::defaultDir() {
  {
    std::lock_guard<std::mutex> g(lock());
    if (!overrideDir().empty()) return overrideDir();
  }
  if (const char* env = std::getenv("PLONKO_ART_DIR"); env && *env) return env;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    auto installed = (exe.parent_path() / ".." / "share" / "plonko-gurbit" / "art").lexically_normal();
    if (std::filesystem::is_directory(installed, ec)) return installed;
  }
  return PG_ART_DIR;
}

// Replacing the library frees its surfaces, so references from shared() and pointers from
// picture() taken earlier are no longer valid.
void ArtLibrary::configure(const ArtTable& table, std::filesystem::path dir) {
  sharedSlot() = std::make_unique<ArtLibrary>(table, std::move(dir));
}

ArtLibrary& ArtLibrary::shared() {
  auto& lib = sharedSlot();
  if (!lib) {
    std::string error;
    auto content = GameContent::load(GameContent::defaultDir(), error);
    // A failed load still leads to a library, with an empty table, so the caller gets a usable
    // reference.
    if (!content) engine::Log::warning("No art table (" + error + "); drawing shapes");
    lib = std::make_unique<ArtLibrary>(content ? content->art : ArtTable{}, defaultDir());
  }
  return *lib;
}

void ArtLibrary::reset() { sharedSlot().reset(); }

ArtLibrary::ArtLibrary(ArtTable table, std::filesystem::path dir) : table_(std::move(table)), dir_(std::move(dir)) {}

ArtLibrary::~ArtLibrary() {
  for (auto& [name, p] : pictures_)
    if (p)
      for (SDL_Surface* s : p->levels) SDL_FreeSurface(s);
}

bool ArtLibrary::known(const std::string& name) const { return !table_.file(canonical(name)).empty(); }

bool ArtLibrary::available() {
  // The folder is judged once, by the file of the table's first entry; pictures put there later go
  // unnoticed until a new library is built.
  if (state_ == 0) {
    std::error_code ec;
    std::string first = table_.codes.empty() ? "" : table_.file(table_.codes.begin()->first);
    bool present = !first.empty() && std::filesystem::is_regular_file(dir_ / first, ec);
    state_ = present ? 1 : -1;
    if (!present)
      engine::Log::warning("No pictures in " + dir_.string() +
                           " (run scripts/setup, or point --art-dir or PLONKO_ART_DIR at them); drawing shapes");
  }
  return state_ > 0;
}

const ArtLibrary::Picture* ArtLibrary::picture(const std::string& name) {
  if (name.empty()) return nullptr;
  auto it = pictures_.find(name);
  if (it != pictures_.end()) return it->second.get();
  std::string file = table_.file(canonical(name));
  std::unique_ptr<Picture> p;
  if (!file.empty() && available()) {
    SDL_Surface* raw = IMG_Load((dir_ / file).string().c_str());
    SDL_Surface* full = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    if (full) {
      p = std::make_unique<Picture>();
      p->w = full->w;
      p->h = full->h;
      p->levels.push_back(full);
      // Both sides must stay at 16 or more: 256 x 256 gives levels 256, 128, 64, 32 and 16, while
      // 40 x 100 stops after 20 x 50.
      while (p->levels.back()->w / 2 >= kSmallest && p->levels.back()->h / 2 >= kSmallest) {
        SDL_Surface* next = halve(p->levels.back());
        if (!next) break;
        p->levels.push_back(next);
      }
    } else {
      engine::Log::error("The picture " + (dir_ / file).string() + " does not decode: " + IMG_GetError());
    }
  }
  // Null is stored too, so a failed name is not tried or logged again. The key is the name as
  // asked, so coins and coin are held separately.
  return pictures_.emplace(name, std::move(p)).first->second.get();
}

std::size_t ArtLibrary::decodedCount() const {
  std::size_t n = 0;
  for (const auto& entry : pictures_) n += entry.second != nullptr;
  return n;
}

std::pair<int, int> ArtLibrary::size(const std::string& name) {
  if (name.empty()) return {0, 0};
  // A name that picture() has already failed on has a null entry here and gives {0, 0} without
  // reading the file.
  if (auto it = pictures_.find(name); it != pictures_.end()) return it->second ? std::pair{it->second->w, it->second->h} : std::pair{0, 0};
  if (auto it = sizes_.find(name); it != sizes_.end()) return it->second;
  std::string file = table_.file(canonical(name));
  if (file.empty() || !available()) return sizes_.emplace(name, std::pair{0, 0}).first->second;
  SDL_Surface* raw = IMG_Load((dir_ / file).string().c_str());
  if (!raw) {
    picture(name);  // logs the failure once and remembers it
    return {0, 0};
  }
  const std::pair<int, int> wh{raw->w, raw->h};
  SDL_FreeSurface(raw);
  return sizes_.emplace(name, wh).first->second;
}

}  // namespace app
