#include "tests/support/game/GameFixture.h"

#include <stdexcept>

#include "core/SceneObjectNames.h"

TestGame::TestGame(int screenWidth, int screenHeight) {
    engine.SetScreenSize(screenWidth, screenHeight);
    host.Start();
    RunFor(1);
    if (!loader().isGameLoaded) throw std::runtime_error("the game did not load");
    gameManager_ = engine.RequirePath(Controller::SceneObjects::kGameManager)
                       .GetComponent<Controller::GameManager>();
}

void TestGame::RunFor(double seconds) { engine.Advance(seconds); }

void TestGame::Step() { engine.RunFrame(engine::Time::fixedDeltaTime); }

void TestGame::Steps(int n) {
    for (int i = 0; i < n; ++i) Step();
}
