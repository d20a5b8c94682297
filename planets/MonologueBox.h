#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "planets/Monologue.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Controller {

class GameManager;

// One monologue being read: the message box made from the game manager's
// `messageTemplate`, the message shown, and what its end unlocks. It lives on
// the box and ends with it, so its typing never outlives the text it types.
class MonologueBox : public engine::Component {
  public:
    MonologueBox(GameManager& gameManager, std::shared_ptr<const Monologue> monologue,
                 std::string unlockType, std::string unlockWhat);

    const Monologue& monologue() const { return *monologue_; }
    int messageCount = 0;
    // Messages shown so far.
    int currentMessage = 0;
    std::string unlockType, unlockWhat;
    engine::Image* CharacterImage = nullptr;
    // The speaker's initial, on the picture.
    engine::Text* CharacterInitial = nullptr;
    engine::Text* MessageText = nullptr;
    engine::Text* CharacterNameText = nullptr;

    // Finds the box's parts and the hub's, wires next and skip and shows
    // the first message. Called once, right after the box is made.
    void Begin();
    // The next button: completes the message being typed, or shows the
    // next one, or ends the monologue with its unlock.
    void Next();
    // The skip button: runs through the remaining messages at once, up to
    // the end or the tutorial's name choice.
    void Skip();

  private:
    // Shows message number `index` (from 0) and starts typing it.
    void UpdateMessageReturnSequence(int index);
    void AskForName();
    void OnNameConfirmed();
    void End();
    void CarryOutUnlock();
    // The chat scene of the planet while characters speak, or the planet
    // itself (a planet's introduction is told over it).
    void ShowChatScene(bool chatting);

    GameManager& gameManager_;
    std::shared_ptr<const Monologue> monologue_;
    engine::RoutineHandle typing_;
    engine::GameObject *planetNameText_ = nullptr, *reputation_ = nullptr,
                       *locationButtons_ = nullptr, *mainCamera_ = nullptr, *chatCamera_ = nullptr,
                       *chatBackground_ = nullptr;
};

// Opens a message box over the active planet hub and shows the first
// message; `unlockType` says what reading the last one does ("VisitPlanet",
// "IntroduceBoss", "Boss", "ChallengeStart", "Planet", "Tutorial",
// "FinalBossIntroduction", "FinalBossStartRace", "FinalBossRaceOver",
// "FinalBossVictory", "FinalBossDefeat", "NA") with `unlockWhat`.
MonologueBox& InstantiateMonologue(GameManager& gameManager,
                                   std::shared_ptr<const Monologue> monologue,
                                   std::string unlockType, std::string unlockWhat);

// Types `messageBody` into `messageBodyText` letter by letter: 0.5 s after
// "!" or "?", 0.33 s after ".", 0.1 s after ",", 0.04 s after any other
// character. The game manager's `isWritingMessage` holds while it types.
engine::Routine PlayMessageBody(GameManager& gameManager, std::string messageBody,
                                engine::Text& messageBodyText);

}  // namespace Controller
