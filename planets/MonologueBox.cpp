/*
 * Plays a monologue in a message box over the planet hub and then carries out what reading it
 * unlocks. InstantiateMonologue makes the box and calls Begin, which shows the first message;
 * after that the next and skip buttons drive everything through Next, until End destroys the box,
 * applies the unlock and saves the player. Typing runs as a routine beside this, and the two share
 * the game manager's isWritingMessage and isSkipping flags. The tutorial breaks off in the middle
 * for the name boxes and resumes when the name is confirmed.
 */
#include "planets/MonologueBox.h"

#include "audio/SFXController.h"
#include "core/GameManager.h"
#include "core/SceneLoader.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Widgets.h"
#include "planets/PlanetHubController.h"

namespace Controller {

namespace {
constexpr const char* kHubCanvas = "PlanetHubCanvas";
constexpr int kTutorialNameChoiceAfter = 3;  // messages shown before the name choice

// Seconds to wait after a character, judged by its first byte. "Hi!" takes 0.04 + 0.04 + 0.5 =
// 0.58 seconds. A character outside ASCII starts with a byte that matches no case, so it gets the
// default.
double PauseAfter(char c) {
    switch (c) {
        case '!':
        case '?':
            return 0.5;
        case '.':
            return 0.33;
        case ',':
            return 0.1;
        default:
            return 0.04;
    }
}

// The length of the UTF-8 character starting at `i`, so a letter outside
// ASCII is typed whole.
size_t CharacterLength(const std::string& text, size_t i) {
    // Starts at 1, so the typing loop always moves forward, then adds the continuation bytes,
    // whose top two bits are 10. A two-byte letter such as C3 A9 gives 2.
    size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}

// Throws when the hub's canvas cannot be found, so a monologue can only be opened or resumed while
// the hub is there.
engine::GameObject& HubCanvas(engine::Engine& engine) {
    engine::GameObject* canvas = engine.Find(kHubCanvas);
    if (!canvas) throw std::runtime_error("a monologue needs the planet hub to be active");
    return *canvas;
}
}  // namespace

// The body is taken by value, so the routine keeps its own copy across the waits, while the text
// widget is only referred to and must outlive the typing. If the routine is stopped midway,
// isWritingMessage stays true; Next relies on that to tell an unfinished message from a finished
// one.
engine::Routine PlayMessageBody(GameManager& gameManager, std::string messageBody,
                                engine::Text& messageBodyText) {
    gameManager.isWritingMessage = true;
    auto& sounds = SFXController::Instance(gameManager.engine());
    for (size_t i = 0; i < messageBody.size();) {
        const size_t n = CharacterLength(messageBody, i);
        messageBodyText.text.append(messageBody, i, n);
        sounds.PlayTypingEffect();
        // Read before the index moves on, because the pause belongs to the character just typed.
        const char c = messageBody[i];
        i += n;
        co_await engine::WaitSeconds{PauseAfter(c)};
    }
    gameManager.isWritingMessage = false;
}

// Only stores its arguments; the lookups wait for Begin. The monologue must not be null, since
// Begin reads its messages without a check.
MonologueBox::MonologueBox(GameManager& gameManager, std::shared_ptr<const Monologue> monologue,
                           std::string type, std::string what)
    : unlockType(std::move(type)),
      unlockWhat(std::move(what)),
      gameManager_(gameManager),
      monologue_(std::move(monologue)) {}

void MonologueBox::Begin() {
    engine::GameObject& canvas = HubCanvas(engine());
    planetNameText_ = &canvas.RequireChild("PlanetNameText");
    reputation_ = &canvas.RequireChild("Reputation");
    locationButtons_ = &canvas.RequireChild("LocationButtons");
    engine::GameObject& objects = engine().RequirePath("PlanetHubSceneObjects");
    mainCamera_ = &objects.RequireChild("MainCamera");
    chatCamera_ = &objects.RequireChild("ChatScenes/ChatCamera");
    // The background is found by planet id: "ICE" gives "ChatScenes/ICEChatScene".
    chatBackground_ = &objects.RequireChild(
        "ChatScenes/" + gameManager_.player->currentPlanetId.value_or("") + "ChatScene");
    planetNameText_->SetActive(true);
    reputation_->SetActive(true);
    locationButtons_->SetActive(false);
    ShowChatScene(unlockType != "VisitPlanet");

    engine::GameObject& box = gameObject();
    CharacterImage = &engine::RequireComponent<engine::Image>(
        box.RequireChild("Background/MessageBackground/BodyBackground/CharacterImage"));
    CharacterInitial = &engine::RequireComponent<engine::Text>(
        box.RequireChild("Background/MessageBackground/BodyBackground/CharacterImage/Initial"));
    MessageText = &engine::RequireComponent<engine::Text>(
        box.RequireChild("Background/MessageBackground/BodyBackground/MessageText"));
    CharacterNameText = &engine::RequireComponent<engine::Text>(
        box.RequireChild("Background/MessageBackground/NameBackground/CharacterNameText"));

    // A flag left over from an earlier skip would make the first press of next run through the
    // whole monologue.
    gameManager_.isSkipping = false;
    messageCount = static_cast<int>(monologue_->Messages.size());
    UpdateMessageReturnSequence(0);
    // Counts the messages shown, which also makes it the index of the following one: after message
    // 0 it is 1.
    currentMessage = 1;
    auto& next =
        engine::RequireComponent<engine::Button>(box.RequireChild("Background/NextMessageButton"));
    auto& skip =
        engine::RequireComponent<engine::Button>(box.RequireChild("Background/SkipButton"));
    // Cleared so that one press advances the monologue exactly once, whatever the buttons carried
    // before.
    next.onClick.RemoveAllListeners();
    skip.onClick.RemoveAllListeners();
    Listen(next.onClick, [this] { Next(); });
    Listen(skip.onClick, [this] { Skip(); });
}

// Shows the speaker and starts the typing, but leaves currentMessage alone; the callers do the
// counting.
void MonologueBox::UpdateMessageReturnSequence(int index) {
    if (index >= messageCount) return;  // an empty monologue ends at its first next
    const Message& message = monologue_->Messages[static_cast<size_t>(index)];
    CharacterImage->sprite = message.CharacterSprite;
    CharacterImage->color = message.CharacterColor;
    // Takes one whole UTF-8 character, so an initial outside ASCII is not cut in half. An empty
    // name gives an empty initial.
    CharacterInitial->text =
        message.CharacterName.substr(0, CharacterLength(message.CharacterName, 0));
    CharacterNameText->text = message.CharacterName;
    // PlayMessageBody appends to the text, so the previous message has to be cleared first.
    MessageText->text.clear();
    typing_ = StartRoutine(PlayMessageBody(gameManager_, message.MessageBody, *MessageText));
}

// The flag is set before the call, so that Next moves on instead of stopping to complete the
// message being typed.
void MonologueBox::Skip() {
    gameManager_.isSkipping = true;
    Next();
}

// Each press does one thing. With four messages and the first still being typed, one press
// completes it, and the next press shows index 1 and raises currentMessage to 2. Once
// currentMessage is 4 and the typing is done, a press ends the monologue.
void MonologueBox::Next() {
    // Stopped before the full body is written below, or the routine would go on appending letters
    // to it.
    typing_.Stop();
    if (gameManager_.isWritingMessage && !gameManager_.isSkipping) {
        MessageText->text =
            monologue_->Messages[static_cast<size_t>(currentMessage - 1)].MessageBody;
        gameManager_.isWritingMessage = false;
        return;
    }
    gameManager_.isWritingMessage = false;
    // Tested before the end of the monologue, so the name is asked for even when skipping.
    // currentMessage stays at 3 until the name is confirmed.
    if (unlockType == "Tutorial" && currentMessage == kTutorialNameChoiceAfter) {
        AskForName();
        return;
    }
    if (currentMessage >= messageCount) {
        End();
        return;
    }
    UpdateMessageReturnSequence(currentMessage);
    ++currentMessage;
    // Skipping calls Next again for each remaining message. It stops when End or AskForName
    // returns, and both clear the flag.
    if (gameManager_.isSkipping) Next();
}

// Hides the message box without destroying it, so the place in the monologue is kept. A random
// name is stored and offered at once, and skipping is switched off so that the messages after the
// name are read normally.
void MonologueBox::AskForName() {
    gameObject().SetActive(false);
    engine::GameObject& canvas = HubCanvas(engine());
    canvas.RequireChild("NotificationBoxes/ChooseNameBox").SetActive(true);
    gameManager_.player->username = PlanetHubController::RandomRacerName();
    engine::RequireComponent<engine::TextInput>(
        canvas.RequireChild("NotificationBoxes/ChooseNameBox/Background/InputField"))
        .SetText(gameManager_.player->username);
    auto& confirm = engine::RequireComponent<engine::Button>(
        canvas.RequireChild("NotificationBoxes/ConfirmNameBox/Background/FinalConfirmNameButton"));
    Listen(confirm.onClick, [this] { OnNameConfirmed(); });
    gameManager_.isSkipping = false;
}

void MonologueBox::OnNameConfirmed() {
    // The listener can be called again later, so a press counts only while the box is hidden and
    // waiting at the name choice.
    if (currentMessage != kTutorialNameChoiceAfter || gameObject().activeSelf()) return;
    gameObject().SetActive(true);
    HubCanvas(engine()).RequireChild("NotificationBoxes/ConfirmNameBox").SetActive(false);
    SFXController::Instance(engine()).PlayMainButtonPressEffect();
    UpdateMessageReturnSequence(currentMessage);
    ++currentMessage;
}

// The unlock comes before the save, so the player file holds its result.
void MonologueBox::End() {
    engine().Destroy(gameObject());
    SFXController::Instance(engine()).PlayCancelEffect();
    CarryOutUnlock();
    gameManager_.isSkipping = false;
    planetNameText_->SetActive(true);
    reputation_->SetActive(true);
    locationButtons_->SetActive(true);
    ShowChatScene(false);
    gameManager_.UpdatePlayerFile();
}

// Maps the unlock type to its effect on the player and, for some types, to the scene that follows.
// A type with no branch, such as "NA", changes nothing.
void MonologueBox::CarryOutUnlock() {
    Player& player = *gameManager_.player;
    auto& loader = SceneLoader::Instance(engine());
    const std::string& value = unlockWhat;
    if (unlockType == "VisitPlanet") {
        player.VisitPlanet(value);
        engine::Log::Info("Player has visited " + value);
    } else if (unlockType == "IntroduceBoss") {
        player.IntroduceBoss(value);
        engine::Log::Info("Player has met boss: " + value);
    } else if (unlockType == "Boss") {
        player.UnlockBoss(value);
        loader.SetSceneActive("PlanetHub");
        engine::Log::Info("Unlocked Boss Challenge: " + value);
    } else if (unlockType == "ChallengeStart") {
        loader.SetSceneActive("RaceLobby");
    } else if (unlockType == "Planet") {
        // Two planets are involved here: the boss beaten is the one of the current planet, while
        // the value names the planet that opens.
        if (auto planet = gameManager_.GetCurrentPlanet()) player.DefeatBoss(planet->bossId);
        player.UnlockPlanet(value);
        engine::Log::Info("Unlocked Planet: " + value);
        loader.SetSceneActive("PlanetHub");
    } else if (unlockType == "Tutorial") {
        player.hasCompletedTutorial = true;
        engine::RequireComponent<PlanetHubController>(
            engine().RequirePath("PlanetHubSceneObjects/EventSystem"))
            .ResetPlanetRotations();
        engine::Log::Info("Player completed Tutorial");
    } else if (unlockType == "FinalBossIntroduction") {
        player.hasCompletedFinalBossIntroduction = true;
        loader.SetSceneActive("PlanetHub");
    } else if (unlockType == "FinalBossStartRace") {
        loader.SetSceneActive("Racing");
    } else if (unlockType == "FinalBossRaceOver") {
        loader.SetSceneActive("PlanetHub");
    } else if (unlockType == "FinalBossVictory") {
        player.hasDefeatedFinalBoss = true;
        player.currentPlanetId = "RING";
        loader.SetSceneActive("PlanetHub");
        // Comes after the hub is made the active scene, because HubCanvas throws when the canvas
        // cannot be found.
        HubCanvas(engine()).RequireChild("NotificationBoxes/FinalMessageUI").SetActive(true);
    } else if (unlockType == "FinalBossDefeat") {
        player.ResetFinalBossResults();
        player.currentPlanetId = "ICE";
        loader.SetSceneActive("PlanetHub");
    }
}

void MonologueBox::ShowChatScene(bool chatting) {
    mainCamera_->SetActive(!chatting);
    chatCamera_->SetActive(chatting);
    chatBackground_->SetActive(chatting);
}

// Begin must follow AddComponent, since it works on the box the component is attached to. The
// returned reference is good only until End destroys the box.
MonologueBox& InstantiateMonologue(GameManager& gameManager,
                                   std::shared_ptr<const Monologue> monologue,
                                   std::string unlockType, std::string unlockWhat) {
    engine::Engine& engine = gameManager.engine();
    SFXController::Instance(engine).PlayNotificationAlertEffect();
    engine::GameObject& box = engine.Instantiate(gameManager.messageTemplate, &HubCanvas(engine));
    auto& monologueBox = box.AddComponent<MonologueBox>(
        gameManager, std::move(monologue), std::move(unlockType), std::move(unlockWhat));
    monologueBox.Begin();
    return monologueBox;
}

}  // namespace Controller
