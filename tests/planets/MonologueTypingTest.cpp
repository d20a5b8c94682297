#include <gtest/gtest.h>

#include "core/SceneLoader.h"
#include "engine/ui/Widgets.h"
#include "planets/MonologueBox.h"
#include "tests/support/game/GameFixture.h"

namespace {

class MonologueTyping : public GameFixture {
  protected:
    Controller::MonologueBox& Open(std::string body) {
        auto monologue = std::make_shared<Controller::Monologue>();
        monologue->Messages.emplace_back("Mimo", "MIMO", std::move(body));
        loader().SetSceneActive("PlanetHub");
        return Controller::InstantiateMonologue(gameManager(), monologue, "NA", "NA");
    }
    // Game time, in frames of 1/60 s, until the message is typed out.
    double SecondsToType() {
        int frames = 0;
        while (gameManager().isWritingMessage && frames < 600) {
            RunFor(1.0 / 60);
            ++frames;
        }
        return frames / 60.0;
    }
};

TEST_F(MonologueTyping, PausesLongerAfterCommasAndExclamations) {
    // Six letters or spaces at 0.04 s, a comma at 0.1 s, then 0.5 s after "!".
    Controller::MonologueBox& box = Open("Hi you,!");
    EXPECT_EQ(box.MessageText->text, "H");
    const double seconds = SecondsToType();
    EXPECT_EQ(box.MessageText->text, "Hi you,!");
    // Each wait ends on the first frame after it is due.
    EXPECT_GE(seconds, 0.84);
    EXPECT_LE(seconds, 0.84 + 8.0 / 60);
}

TEST_F(MonologueTyping, TypesALetterOutsideAsciiWhole) {
    Controller::MonologueBox& box = Open("Zoë");
    RunFor(0.05);
    EXPECT_EQ(box.MessageText->text, "Zo");
    RunFor(0.05);
    EXPECT_EQ(box.MessageText->text, "Zoë");
}

}  // namespace
