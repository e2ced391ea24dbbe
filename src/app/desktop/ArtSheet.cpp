// The contact sheet of the art table: one row per unit list (every tier with its number and name),
// then the projectiles and the icons, each picture over its name, for review.
#include <SDL_image.h>

#include "app/Runner.h"
#include "app/desktop/ArtLibrary.h"
#include "app/desktop/DrawList.h"
#include "app/desktop/Screenshot.h"
#include "app/desktop/TextCache.h"
#include "engine/core/Log.h"

namespace app {

// Collects all rows first, because the height of the sheet depends on their number, then records
// the drawing in one list and plays it onto a software surface. A missing picture is drawn red and
// does not fail the call; false means that no renderer could be made or the PNG could not be
// written.
bool writeArtSheet(const GameContent& content, const std::string& path) {
  // A row is kCell + kLabel = 148 pixels high, with its heading in the kHead pixels at the left.
  // There are as many columns as tiers, so a unit list fills exactly one row.
  constexpr int kCell = 112, kPic = 88, kLabel = 36, kHead = 190, kCols = GameContent::kTiers;
  struct Entry {
    std::string name, label;
  };
  std::vector<std::pair<std::string, std::vector<Entry>>> rows;
  for (const char* list : ArtTable::kUnitLists) {
    std::vector<Entry> row;
    // The list's name picks the stats: one containing "human" takes its tier names from
    // human_levels, the others from animal_levels.
    bool human = std::string(list).find("human") != std::string::npos;
    const auto& stats = human ? content.units.human_levels : content.units.animal_levels;
    for (int t = 0; t < GameContent::kTiers; ++t)
      row.push_back({std::string(list) + "_e" + std::to_string(t + 1), "e" + std::to_string(t + 1) + " " + stats[static_cast<size_t>(t)].name});
    rows.emplace_back(list, std::move(row));
  }
  std::vector<Entry> things;
  // 11 is the length of "projectile_", so "projectile_ally" is labelled "ally".
  for (const char* p : {"projectile_ally", "projectile_enemy", "projectile_hit"}) things.push_back({p, std::string(p).substr(11)});
  for (const char* icon : ArtTable::kIcons) things.push_back({icon, icon});
  // Cuts the remaining pictures into rows of kCols; the last may be shorter, and only the first
  // carries the heading.
  for (size_t i = 0; i < things.size(); i += kCols)
    rows.emplace_back(i == 0 ? "projectiles, icons" : "", std::vector<Entry>(things.begin() + static_cast<long>(i),
                                                                                things.begin() + static_cast<long>(std::min(things.size(), i + kCols))));

  // The 20 pixels are a margin of 10 above the first row and 10 below the last; three rows give 3
  // * 148 + 20 = 464.
  int w = kHead + kCols * kCell, h = static_cast<int>(rows.size()) * (kCell + kLabel) + 20;
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr;
  if (!renderer) {
    engine::Log::error(std::string("Art sheet: no software renderer: ") + SDL_GetError());
    return false;
  }
  ArtLibrary& library = ArtLibrary::shared();
  int missing = 0;
  {
    // Both caches are given this renderer, so the inner block ends them before it is destroyed
    // below.
    TextCache texts(renderer);
    PictureCache pictures(renderer, &library);
    DrawList list;
    GeometryBatch batch;
    list.rect(0, 0, static_cast<float>(w), static_cast<float>(h), SDL_Color{236, 240, 246, 255});
    for (size_t r = 0; r < rows.size(); ++r) {
      float y = 10 + static_cast<float>(r) * (kCell + kLabel);
      TextOp head;
      head.text = rows[r].first;
      head.pixels = 22;
      head.bold = true;
      head.rect = {10, y, kHead - 20, kCell};
      head.align = engine::Text::Align::Left;
      head.color = SDL_Color{30, 40, 60, 255};
      list.text(head);
      for (size_t c = 0; c < rows[r].second.size(); ++c) {
        const Entry& e = rows[r].second[c];
        float x = kHead + static_cast<float>(c) * kCell;
        list.rect(x + 4, y + 4, kCell - 8, kCell + kLabel - 8, SDL_Color{255, 255, 255, 255});
        if (pictures.has(e.name)) {
          // Centred in the cell: (112 - 88) / 2 leaves 12 pixels on each side.
          list.picture({e.name, {x + (kCell - kPic) / 2.0f, y + 10, kPic, kPic}});
        } else {
          ++missing;
          list.rect(x + (kCell - kPic) / 2.0f, y + 10, kPic, kPic, SDL_Color{220, 60, 60, 255});
        }
        TextOp label;
        label.text = e.label;
        label.pixels = 17;
        label.rect = {x + 4, y + kCell - 8, kCell - 8, kLabel};
        label.color = SDL_Color{20, 24, 32, 255};
        list.text(label);
      }
    }
    list.playAll(renderer, texts, batch, &pictures);
    // Hands over the geometry still held in the batch; the SDL flush after it carries out queued
    // commands, so the surface is complete before it is saved.
    batch.flush(renderer);
    SDL_RenderFlush(renderer);
  }
  SDL_DestroyRenderer(renderer);
  if (missing) engine::Log::warning("Art sheet: " + std::to_string(missing) + " pictures missing in " + library.dir().string() + " (drawn red)");
  if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
    engine::Log::error("Art sheet: cannot write " + path + ": " + IMG_GetError());
    return false;
  }
  engine::Log::info("Art sheet written: " + path);
  return true;
}

}  // namespace app
