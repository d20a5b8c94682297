#pragma once

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"

// A bare engine with one loaded scene, stepped frame by frame.
class EngineFixtureLite : public ::testing::Test {
  protected:
    EngineFixtureLite() {
        engine::Log::SetEchoToStderr(false);
        engine.RegisterScene("Test", [](engine::Scene&) {});
        engine.LoadSceneNow("Test");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60.0f);
    }

    engine::Engine engine;
};
