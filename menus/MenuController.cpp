/*
 * Runs the main menu by wiring scene buttons to actions on the player's profile, the sounds and
 * the scene loader. Awake finds the objects first and then attaches the listeners, which do their
 * work later, on a press. The settings panel leads to two boxes: one confirms a new name, the
 * other asks twice before a reset, with resetStep deciding what its confirm button means. The
 * profile held by the game manager is the shared state, and UpdatePlayerFile is called to save
 * changes to it. Update only moves the background asteroids.
 */
#include "menus/MenuController.h"

#include <cctype>
#include <optional>
#include <random>

#include "audio/SFXController.h"
#include "core/GameManager.h"
#include "core/SceneLoader.h"
#include "core/SceneObjectNames.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/TextParsing.h"
#include "menus/ChatFilter.h"
#include "planets/MonologueBox.h"

namespace Controller {

namespace {
constexpr float kRockMass = 1000, kStepSeconds = 0.02f;  // kg, s

// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for
// negative values, which the bytes of multi-byte characters can be where char is signed.
std::string UpperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

SFXController& Sounds(engine::Engine& engine) { return SFXController::Instance(engine); }
}  // namespace

engine::Button& MenuController::ButtonAt(engine::GameObject& parent, std::string_view path) const {
    return RequireComponent<engine::Button>(parent.RequireChild(path));
}

void MenuController::Awake() {
    GAMEMANAGER = &RequireComponent<GameManager>(engine().RequirePath(SceneObjects::kGameManager));
    MenuCanvas = &engine().RequirePath("MainMenuCanvas");
    engine::GameObject& buttons = MenuCanvas->RequireChild("Background/Buttons");
    PlayGameButton = &ButtonAt(buttons, "PlayGameButton");
    SettingsButton = &ButtonAt(buttons, "SettingsButton");
    StartGameButton = &ButtonAt(buttons, "StartGameButton");
    BufferButton = &ButtonAt(buttons, "BufferButton");
    SettingsUI = &MenuCanvas->RequireChild("SettingsUI");
    ConfirmNameBox = &MenuCanvas->RequireChild("ConfirmNameBox");
    ConfirmResetBox = &MenuCanvas->RequireChild("ConfirmResetBox");
    RestartGameBox = &MenuCanvas->RequireChild("RestartGameBox");
    engine::GameObject& sceneObjects = engine().RequirePath("MainMenuSceneObjects");
    Background = &sceneObjects.RequireChild("Background");
    Background16x9 = &sceneObjects.RequireChild("16x9Background");
    for (engine::GameObject* box : {SettingsUI, ConfirmNameBox, ConfirmResetBox, RestartGameBox})
        box->SetActive(false);

    ChooseBackground(engine().screenWidth(), engine().screenHeight());
    WireStartButtons();
    WireSettings(SettingsUI->RequireChild("Background"));
    WireNameBox();
    WireResetBox();
    // Needs SettingsUI and the profile, both found above, to show the button that fits the saved
    // music setting.
    ShowMusicSwitch();
    ScatterAsteroids();
}

void MenuController::ChooseBackground(int screenWidth, int screenHeight) {
    const bool is16x9 = screenHeight % 9 == 0 && screenWidth % 16 == 0;
    Background->SetActive(!is16x9);
    Background16x9->SetActive(is16x9);
}

void MenuController::WireStartButtons() {
    // The start button is offered only until the tutorial has been completed.
    StartGameButton->gameObject().SetActive(!GAMEMANAGER->player->hasCompletedTutorial);
    StartGameButton->onClick.AddListener([this] { StartFirstGame(); });
    PlayGameButton->onClick.AddListener([this] {
        // Only a profile without a planet is sent to ICE; otherwise the hub opens on the planet
        // the player was last on.
        if (!GAMEMANAGER->player->currentPlanetId) GAMEMANAGER->player->currentPlanetId = "ICE";
        SceneLoader::Instance(engine()).SetSceneActive("PlanetHub");
        Sounds(engine()).PlayMainButtonPressEffect();
    });
    BufferButton->onClick.AddListener([this] { ToggleVirtualPlayers(); });
    SettingsButton->onClick.AddListener([this] {
        // Taken afresh on each opening, so the clear button can put back the name the player came
        // in with.
        unchangedUsername = GAMEMANAGER->player->username;
        SettingsUI->SetActive(true);
        NameInputText->SetText(GAMEMANAGER->player->username);
        // Hides a refusal left over from an earlier attempt.
        refusedNameText_->gameObject().SetActive(false);
        Sounds(engine()).PlayMainButtonPressEffect();
    });
}

void MenuController::ToggleVirtualPlayers() {
    std::optional<float> players =
        engine::ParseNumber<float>(engine::Trim(engine().settings().Get(kLoadTestPlayersSetting)));
    // A setting that is not a number, or is 0 or less, ends the press here. With "200" the first
    // press starts 200 virtual players and the next one stops them, as isBuffering tells the two
    // apart.
    if (!players || *players <= 0) return;
    if (GAMEMANAGER->isBuffering) {
        GAMEMANAGER->StopBuffer();
        return;
    }
    GAMEMANAGER->concurrentPlayers = *players;
    GAMEMANAGER->StartBuffer();
}

// The first game is MIMO's tutorial in the hub; its end sets and saves the
// tutorial flag.
void MenuController::StartFirstGame() {
    Sounds(engine()).PlayMainButtonPressEffect();
    StartGameButton->gameObject().SetActive(false);
    GAMEMANAGER->player->currentPlanetId = "ICE";
    SceneLoader::Instance(engine()).SetSceneActive("PlanetHub");
    // The first MIMO entry that has challenge messages starts the tutorial and returns, so the
    // error below is reached only when no entry qualifies. The hub has already been requested by
    // then, and the player goes there even without a tutorial.
    for (const auto& character : GAMEMANAGER->characters) {
        if (character->CharacterName == "MIMO" && character->ChallengeMessages) {
            InstantiateMonologue(*GAMEMANAGER, character->ChallengeMessages, "Tutorial", "Nothing");
            return;
        }
    }
    engine::Log::Error("The catalogue has no tutorial: MIMO's challenge messages are missing");
}

void MenuController::WireSettings(engine::GameObject& settings) {
    engine::GameObject& nameChanger = settings.RequireChild("NameChanger");
    NameInputText = &RequireComponent<engine::TextInput>(nameChanger.RequireChild("InputField"));
    refusedNameText_ = &RequireComponent<engine::Text>(nameChanger.RequireChild("RefusedText"));
    refusedNameText_->text = kRefusedNameText;
    ButtonAt(nameChanger, "ConfirmNameChangeButton").onClick.AddListener([this] {
        ConfirmNameChange();
    });
    ButtonAt(nameChanger, "ClearNameChangeButton").onClick.AddListener([this] {
        GAMEMANAGER->player->username = unchangedUsername;
        NameInputText->SetText(unchangedUsername);
        Sounds(engine()).PlayCancelEffect();
    });
    ButtonAt(settings, "CloseSettingsButton").onClick.AddListener([this] {
        SettingsUI->SetActive(false);
        Sounds(engine()).PlayCloseUIEffect();
    });
    ButtonAt(settings, "ResetGameButton").onClick.AddListener([this] {
        // The reset box takes the place of the settings panel; cancelling it brings the panel
        // back.
        SetResetStep(ResetStep::FirstConfirmation);
        SettingsUI->SetActive(false);
        Sounds(engine()).PlayMainButtonPressEffect();
    });
    engine::GameObject& music = settings.RequireChild("Music");
    ButtonAt(music, "MuteButton").onClick.AddListener([this] { SetMusicMuted(true); });
    ButtonAt(music, "UnmuteButton").onClick.AddListener([this] { SetMusicMuted(false); });
}

// The flag is set before ShowMusicSwitch, which reads it from the profile; in the other order the
// switch would show the old state. The choice is saved at once, so it holds for the next start.
void MenuController::SetMusicMuted(bool muted) {
    SFXController& sounds = Sounds(engine());
    muted ? sounds.StopMenuMusic() : sounds.StartMenuMusic();
    GAMEMANAGER->player->isMusicMuted = muted;
    GAMEMANAGER->UpdatePlayerFile();
    ShowMusicSwitch();
    muted ? sounds.PlayMuteMusicEffect() : sounds.PlayUnmuteMusicEffect();
}

// Exactly one of the two buttons is active, the one that changes the current state: with the music
// muted, only the unmute button shows.
void MenuController::ShowMusicSwitch() {
    engine::GameObject& music = SettingsUI->RequireChild("Background/Music");
    const bool muted = GAMEMANAGER->player->isMusicMuted;
    music.RequireChild("UnmuteButton").SetActive(muted);
    music.RequireChild("MuteButton").SetActive(!muted);
}

// A name the filter finds a listed word in is refused before anything
// changes: the player sees why and the profile keeps its name.
void MenuController::ConfirmNameChange() {
    Player& player = *GAMEMANAGER->player;
    const std::string input = NameInputText->text;
    // Compares the text as typed, before trimming. With the profile at "BOB", the entry "BOB"
    // stops here with a light sound, while " bob " goes on, is trimmed to "bob" and stored as
    // "BOB".
    if (input == player.username) {
        Sounds(engine()).PlayLightButtonPressEffect();
        return;
    }
    const std::string trimmed(engine::Trim(input));
    // The filter sees the trimmed text before it is put in capitals. An entry that is empty or
    // only blanks skips the filter and takes the default name below.
    if (!trimmed.empty() && ChatFilter::Filter(engine(), trimmed).dirty) {
        refusedNameText_->gameObject().SetActive(true);
        Sounds(engine()).PlayInvalidEffect();
        return;
    }
    refusedNameText_->gameObject().SetActive(false);
    if (!trimmed.empty()) {
        unchangedUsername = player.username;
        player.username = UpperCase(trimmed);
        GAMEMANAGER->UpdatePlayerFile();
    } else {
        player.username = kDefaultName;
    }
    ConfirmText->text = "ARE YOU SURE YOU WANT YOUR NAME TO BE \n" + player.username + "?";
    ConfirmNameBox->SetActive(true);
    Sounds(engine()).PlayMainButtonPressEffect();
}

void MenuController::WireNameBox() {
    engine::GameObject& box = ConfirmNameBox->RequireChild("Background");
    ConfirmText = &RequireComponent<engine::Text>(box.RequireChild("Text"));
    ButtonAt(box, "FinalConfirmNameButton").onClick.AddListener([this] {
        // The confirmed name becomes the one the clear button returns to, so a later clear does
        // not bring back the name before it.
        unchangedUsername = GAMEMANAGER->player->username;
        GAMEMANAGER->UpdatePlayerFile();
        ConfirmNameBox->SetActive(false);
        NameInputText->SetText(GAMEMANAGER->player->username);
        Sounds(engine()).PlayMainButtonPressEffect();
    });
    ButtonAt(box, "CancelNameButton").onClick.AddListener([this] {
        NameInputText->SetText("");
        ConfirmNameBox->SetActive(false);
        Sounds(engine()).PlayCancelEffect();
    });
}

void MenuController::WireResetBox() {
    engine::GameObject& box = ConfirmResetBox->RequireChild("Background");
    ConfirmResetButton = &ButtonAt(box, "ConfirmButton");
    CancelResetButton = &ButtonAt(box, "CancelButton");
    ResetText = &RequireComponent<engine::Text>(box.RequireChild("Text"));
    ResetText->text = kFirstResetText;
    // One action whose meaning follows the box's step: the first press asks
    // again, the second resets.
    ConfirmResetButton->onClick.AddListener([this] {
        Sounds(engine()).PlayMainButtonPressEffect();
        // Only the two confirmation steps react; in Closed or Done a press makes its sound and
        // changes nothing.
        if (resetStep == ResetStep::FirstConfirmation) {
            SetResetStep(ResetStep::SecondConfirmation);
        } else if (resetStep == ResetStep::SecondConfirmation) {
            ResetGame();
        }
    });
    CancelResetButton->onClick.AddListener([this] {
        // Cancelling from either step goes back to Closed, so the next reset starts again with the
        // first question.
        SetResetStep(ResetStep::Closed);
        SettingsUI->SetActive(true);
        Sounds(engine()).PlayCancelEffect();
    });
}

// Changes the step, the question and the box's visibility together, so they cannot disagree.
// Closed and Done both hide the box and put the first question back, ready for the next opening.
// ResetText must be set, so WireResetBox has to run before any call.
void MenuController::SetResetStep(ResetStep step) {
    resetStep = step;
    ResetText->text = step == ResetStep::SecondConfirmation ? kSecondResetText : kFirstResetText;
    ConfirmResetBox->SetActive(step == ResetStep::FirstConfirmation ||
                               step == ResetStep::SecondConfirmation);
}

// A new profile that remembers only who the player is and that the tutorial
// is behind them.
void MenuController::ResetGame() {
    // Leaving SecondConfirmation before anything else hides the box and keeps another confirm
    // press from resetting twice.
    SetResetStep(ResetStep::Done);
    StartGameButton->interactable = false;
    PlayGameButton->interactable = false;
    RestartGameBox->SetActive(true);
    Player& player = *GAMEMANAGER->player;
    // The new profile is filled from the old one before it replaces it. The assignment writes into
    // the same Player object, so the game manager's pointer stays valid; each field not copied
    // here takes the default of a new Player.
    Player fresh;
    fresh.username = player.username;
    fresh.hasCompletedTutorial = player.hasCompletedTutorial;
    player = std::move(fresh);
    GAMEMANAGER->UpdatePlayerFile();
    engine::Log::Info("All player data has been reset.");
    SceneLoader::Instance(engine()).SetSceneActive("MainMenu");
    // The flag was carried over to the new profile, so a player who has finished the tutorial is
    // not offered it again.
    if (player.hasCompletedTutorial) StartGameButton->gameObject().SetActive(false);
}

// Gives a drift to the asteroids already in the scene without moving them. The fixed seed makes
// the drifts repeat from one start to the next.
void MenuController::ScatterAsteroids() {
    engine::GameObject& holder = engine().RequirePath("MainMenuSceneObjects/Asteroids");
    std::mt19937 random(kAsteroidCount);
    std::uniform_real_distribution<float> direction(-1, 1);
    // Force over mass times the step's length gives the change of speed. Each axis is scaled
    // separately: a draw of (0.5, -1) becomes (0.3, -0.6) m/s, so a diagonal drift can be faster
    // than 0.6.
    const float speed = kAsteroidPush / kRockMass * kStepSeconds;
    for (const auto& child : holder.children()) {
        engine::Vector3 drift{direction(random), direction(random), 0};
        drift = drift * speed;
        // The list holds plain pointers and does not own the objects, so an asteroid must not be
        // destroyed while this component still updates it.
        asteroids_.push_back({child.get(), drift, drift});
    }
}

// Restores only the speed and direction; the asteroids go on from where they are.
void MenuController::ResetAsteroidVelocity() {
    for (Asteroid& a : asteroids_) a.velocity = a.drift;
}

void MenuController::Update() {
    const float dt = engine().time().deltaTime;
    for (Asteroid& a : asteroids_) {
        // Scaling by the frame time keeps the speed independent of the frame rate: 0.6 m/s moves
        // 0.01 m in a frame of 1/60 s.
        engine::Transform& t = a.object->transform();
        t.SetLocalPosition(t.localPosition() + a.velocity * dt);
    }
}

}  // namespace Controller
