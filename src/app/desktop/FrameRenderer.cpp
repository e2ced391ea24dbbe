/*
 * Draws a frame back to front: background and sky, stage, UI, held items, then flying coins. The
 * scene contents are collected once and shared by these passes, and one geometry batch runs
 * through them, so triangles still pending are flushed at the end. Without a camera view the sky,
 * stage and held items are skipped, and the plain background fill lies under the UI.
 */
#include "app/desktop/FrameRenderer.h"

#include <algorithm>

#include "app/desktop/CameraView.h"
#include "app/desktop/SceneContents.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeRenderer.h"

namespace app {

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, ArtLibrary* library)
    : renderer_(renderer), texts_(renderer), pictures_(renderer, library) {}

void FrameRenderer::draw(engine::Engine& engine) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SceneContents contents = SceneContents::collect(engine);
  engine::Camera* camera = engine::Camera::main();
  SDL_Color bg = camera ? toSdl(camera->backgroundColor) : SDL_Color{20, 24, 32, 255};
  auto view = CameraView::of(camera, w, h);
  bool ground = std::any_of(contents.shapes.begin(), contents.shapes.end(),
                            [](const engine::ShapeRenderer* s) { return s->shape == engine::Shape::Plane; });
  // Without a plane shape nothing is sure to cover the area below the sky, so the whole output is
  // filled first.
  if (!view || !ground) {
    SDL_FRect all{0, 0, static_cast<float>(w), static_cast<float>(h)};
    pictures_.solids().fill({bg.r, bg.g, bg.b, 255}, &all, 1);
  }
  if (view) {
    // The sky down to the horizon (the ground covers the rest, so the screen is filled once):
    // the background colour at the top, brighter toward the horizon (a black background stays
    // black), in bands of solid colour, which the software renderer draws fastest.
    engine::Vec3 ahead = view->inverse.inverse() * engine::Vec3{0, 0, 1};
    ahead.y = 0;
    float horizon = static_cast<float>(h);
    // A camera looking straight up or down has no heading once y is dropped; the horizon then
    // stays at the bottom edge.
    if (ahead.sqrMagnitude() > 1e-6f) {
      // A point 10000 units ahead at the camera's own height projects practically onto the
      // horizon; the 4 extra pixels let the sky reach slightly below it.
      engine::Vec3 far = view->toView(view->position + ahead.normalized() * 1e4f);
      if (far.z > view->nearZ) horizon = std::clamp(view->project(far).y + 4, 0.0f, static_cast<float>(h));
    }
    if (!ground) horizon = static_cast<float>(h);
    auto lighter = [](Uint8 v, float k) { return static_cast<Uint8>(std::min(255.0f, static_cast<float>(v) * (1 + 0.3f * k))); };
    constexpr int kBands = 12;
    for (int i = 0; i < kBands; ++i) {
      float k = static_cast<float>(i + 1) / kBands;
      float y0 = horizon * static_cast<float>(i) / kBands, y1 = horizon * static_cast<float>(i + 1) / kBands;
      // Rounding outward leaves no gaps between bands: with the horizon at 100, the first covers
      // rows 0 to 8 and the second rows 8 to 16, sharing row 8.
      SDL_FRect r{0, std::floor(y0), static_cast<float>(w), std::ceil(y1) - std::floor(y0)};
      if (r.h > 0) pictures_.solids().fill({lighter(bg.r, k), lighter(bg.g, k), lighter(bg.b, k), 255}, &r, 1);
    }
    // The shift is set after the horizon was computed and before the stage is drawn, so a shake
    // moves the stage but not the sky.
    view->shift = feedback_.update(contents, *view, engine::Time::unscaledTime());
    scene_.setSky(camera->backgroundColor);
    scene_.draw(renderer_, texts_, *view, contents, batch_, &pictures_);
  }
  ui_.draw(renderer_, texts_, contents, w, h, batch_, &pictures_);
  if (view) scene_.drawHeld(renderer_, texts_, batch_, &pictures_);
  overlay_.clear();
  overlay_.usePictures(&pictures_);
  feedback_.draw(overlay_, engine::Time::unscaledTime());
  overlay_.playAll(renderer_, texts_, batch_, &pictures_);
  // Playing a list can leave its last triangles in the batch, so they are sent before the caches
  // end their frame.
  batch_.flush(renderer_);
  texts_.endFrame();
  pictures_.endFrame();
}

}  // namespace app
