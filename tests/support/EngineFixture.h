#pragma once

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"

// An engine with one loaded scene to build in, stepped by game time, its
// log kept off stderr (the lines stay readable through engine::Log::Recent).
class EngineFixture : public ::testing::Test {
  protected:
    // `build` makes the scene's first objects, which all exist before the
    // first of them wakes; without it the scene starts empty.
    explicit EngineFixture(const engine::SceneBuilder& build = {}) {
        engine::Log::SetEchoToStderr(false);
        engine.RegisterScene("Test", [build](engine::Scene& s) {
            if (build) build(s);
        });
        scene = &engine.LoadSceneNow("Test");
    }
    // `n` frames of 1/60 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60.0f);
    }

    engine::Engine engine;
    engine::Scene* scene = nullptr;
};
