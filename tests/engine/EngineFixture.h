#pragma once

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"

// An engine with one loaded scene to build in, stepped by game time.
class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() {
        engine::Log::SetEchoToStderr(false);
        engine.RegisterScene("Test", [](engine::Scene&) {});
        scene = &engine.LoadSceneNow("Test");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60.0f);
    }

    engine::Engine engine;
    engine::Scene* scene = nullptr;
};
