#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

// A fresh engine per test, stepping at 1/60 s; exceptions escaping game code fail the test.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    engine::Log::setConsole(false);
    engine::Engine::Config c;
    c.rethrowErrors = true;
    engine_ = std::make_unique<engine::Engine>(c);
  }
  ~EngineTest() override { engine_.reset(); engine::Log::setConsole(true); }
  engine::Engine& eng() { return *engine_; }
  void frames(int n) { engine_->runFrames(n); }
  void advance(double s) { engine_->advance(s); }

  std::unique_ptr<engine::Engine> engine_;
};
