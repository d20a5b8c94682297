#pragma once

#include <gtest/gtest.h>

#include "app/GameHost.h"
#include "challenge/Networking.h"
#include "core/GameManager.h"
#include "core/SceneLoader.h"
#include "engine/Engine.h"
#include "tests/support/TempFolder.h"

// The whole game in this process, brought up by the host the window and the
// driver run (the real catalogue, scenes and templates) and loaded to the
// main menu, with a data folder of its own and a quiet log. The benchmarks
// use it too; tests take it as GameFixture.
class TestGame {
  public:
    // Throws when the game has not loaded within a second of game time. The
    // scenes are built for a screen of that size (pixels).
    explicit TestGame(int screenWidth = 1920, int screenHeight = 1080);
    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;

    const Controller::Catalogue& catalogue() const { return host.catalogue(); }
    Controller::SceneLoader& loader() const { return Controller::SceneLoader::Instance(engine); }
    Controller::GameManager& gameManager() const { return *gameManager_; }
    Controller::Player& player() const { return *gameManager_->player; }
    Controller::Networking& networking() const { return Controller::Networking::Instance(engine); }

    // Game time in frames of 1/60 s, the physics steps falling between them.
    void RunFor(double seconds);
    // One frame of exactly one physics step.
    void Step();
    void Steps(int n);

    test_support::TempFolder folder{"game"};
    app::GameHost host{{.dataFolder = folder.path(), .echoLogToStderr = false}};
    engine::Engine& engine = host.engine();

  private:
    Controller::GameManager* gameManager_ = nullptr;
};

class GameFixture : public ::testing::Test, public TestGame {};
