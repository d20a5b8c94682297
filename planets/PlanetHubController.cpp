/*
 * Runs the hub of the current planet: its scenery, name, reputation circles, boss button and final
 * boss panel. Awake finds the objects and wires the fixed buttons; ChooseScene and
 * UpdateReputation then bring the view in line with the player and can be called again whenever
 * that changes. Story steps go through Open, which starts a monologue, and the change to the
 * player is made when that monologue ends, not here. The planet's slot number ties the sceneries
 * to the player's reputations, so both must keep the same order. FixedUpdate turns the visible
 * planet and moves the asteroids.
 */
#include "planets/PlanetHubController.h"

#include <algorithm>
#include <cctype>
#include <random>

#include "audio/SFXController.h"
#include "challenge/Networking.h"
#include "core/GameManager.h"
#include "core/SceneLoader.h"
#include "core/SceneObjectNames.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextParsing.h"
#include "engine/ui/Widgets.h"
#include "garage/QuickStoreController.h"
#include "planets/MonologueBox.h"

namespace Controller {

namespace {
// How far the visible planet bodies turn each physics step, per second of it: degrees.
constexpr float kPlanetSpin = 0.007f;
// The sceneries in planet slot order, and the spinning body of each.
constexpr const char* kPlanetScenes[] = {"IcePlanet",    "SandPlanet", "MoonPlanet",
                                         "PoisonPlanet", "MarsPlanet", "RingPlanet"};
// Read with the same index as kPlanetScenes, so a planet added or moved in one table must be added
// or moved in the other.
constexpr const char* kSpinningBodies[] = {"", "", "Sphere", "", "", "Planet"};

engine::Button& ButtonAt(engine::GameObject& root, const std::string& path) {
    return engine::RequireComponent<engine::Button>(root.RequireChild(path));
}

SFXController& Sounds(engine::Engine& engine) { return SFXController::Instance(engine); }

// Opens a monologue over the hub, or logs a warning when there is none. In that case the unlock
// named by the type is not carried out either, because it happens at the end of the reading.
void Open(GameManager& gameManager, const MonologueRef& monologue, const std::string& type,
          const std::string& value) {
    if (!monologue) {
        engine::Log::Warning("No " + type + " monologue for " + value);
        return;
    }
    InstantiateMonologue(gameManager, monologue, type, value);
}
}  // namespace

// Both bounds are included, so the names run from RACER#150000 to RACER#899998.
std::string PlanetHubController::RandomRacerName() {
    std::uniform_int_distribution<int> number(150000, 899998);
    return "RACER#" + std::to_string(number(GameManager::Random()));
}

// FindObjects has to run first: the background choice and the wiring below use the pointers it
// fills in.
void PlanetHubController::Awake() {
    gameManager_ =
        &engine::RequireComponent<GameManager>(engine().RequirePath(SceneObjects::kGameManager));
    FindObjects();
    const FinalBossSeries& series = gameManager_->finalBoss;
    FinalBossIntroductionDialogue = series.FinalBossIntroductionDialogue;
    FinalBossDialogues = series.FinalBossDialogues;
    FinalBossChallenges = series.FinalBossChallenges;
    FinalBossWinDialogues = series.FinalBossWinDialogues;
    FinalBossLossDialogues = series.FinalBossLossDialogues;
    ChooseBackground(engine().screenWidth(), engine().screenHeight());
    engine::GameObject& sceneObjects = engine().RequirePath("PlanetHubSceneObjects");
    // Fills three parallel lists, the sceneries, the spinning bodies and their starting rotations,
    // where one index means one planet. The two name tables need an entry for each element of
    // PlanetScenes.
    for (size_t i = 0; i < PlanetScenes.size(); ++i) {
        engine::GameObject& scene = sceneObjects.RequireChild(kPlanetScenes[i]);
        PlanetScenes[i] = &scene;
        // An empty name means that the scenery itself turns; otherwise the named child does.
        engine::GameObject& body =
            *kSpinningBodies[i] ? scene.RequireChild(kSpinningBodies[i]) : scene;
        ObjectsToSpin.push_back(&body);
        // Taken before FixedUpdate has turned anything, so that ResetPlanetRotations can return to
        // it.
        InitialPlanetRotations.push_back(body.transform().localRotation());
    }
    WireButtons();
    WireNameBoxes();
    WireFinalMessage();
    asteroids.Create(engine(), AsteroidTemplate, sceneObjects.RequireChild("Asteroids"));
    if (auto planet = gameManager_->GetCurrentPlanet())
        engine::RequireComponent<engine::Text>(Canvas->RequireChild("PlanetNameText")).text =
            "  " + planet->planetName;
}

// Looks up the hub's parts once and keeps pointers to them. It only reads the scene, so the
// colours and widgets are found as they were laid out.
void PlanetHubController::FindObjects() {
    Canvas = &engine().RequirePath("PlanetHubCanvas");
    engine::GameObject& row = Canvas->RequireChild("LocationButtons/Background");
    RaceButton = &ButtonAt(row, "RaceButton");
    GarageButton = &ButtonAt(row, "GarageButton");
    PlanetSelectButton = &ButtonAt(row, "PlanetSelectButton");
    BossButton = &ButtonAt(row, "BossButton");
    BossUndefeatedIcon = &BossButton->gameObject().RequireChild("UndefeatedIcon");
    BossDefeatedIcon = &BossButton->gameObject().RequireChild("DefeatedIcon");
    // The two boss colours are sampled from the icon and its label as first laid out.
    // ShowBossButton later paints both with one colour, so reading them after that would give two
    // equal values.
    enabledColor = engine::RequireComponent<engine::Image>(*BossUndefeatedIcon).color;
    disabledColor =
        engine::RequireComponent<engine::Text>(BossUndefeatedIcon->RequireChild("Text")).color;
    ReturnToMainMenuButton = &ButtonAt(*Canvas, "ReturnToMainMenuButton");
    IncreaseReputationButton = &ButtonAt(*Canvas, "IncreaseReputationButton");
    TestChallengeLineButton = &ButtonAt(*Canvas, "TestButtons/TestChallengeLineButton");
    TestPlayerVictoriousButton = &ButtonAt(*Canvas, "TestButtons/Test2Button");
    engine::GameObject& boxes = Canvas->RequireChild("NotificationBoxes");
    ChooseNameBox = &boxes.RequireChild("ChooseNameBox");
    ConfirmNameBox = &boxes.RequireChild("ConfirmNameBox");
    NameInputText = &engine::RequireComponent<engine::TextInput>(
        ChooseNameBox->RequireChild("Background/InputField"));
    ConfirmText =
        &engine::RequireComponent<engine::Text>(ConfirmNameBox->RequireChild("Background/Text"));
    FinalConfirmNameButton = &ButtonAt(*ConfirmNameBox, "Background/FinalConfirmNameButton");
    ConfirmChallengeBossBox = &boxes.RequireChild("ConfirmChallengeBossBox");
    finalMessage = &boxes.RequireChild("FinalMessageUI");
    // The array counts from 0 and the objects from 1: Circles[0] is "Circle1".
    for (int i = 0; i < kReputationCircles; ++i)
        Circles[static_cast<size_t>(i)] =
            &Canvas->RequireChild("Reputation/Circles/Circle" + std::to_string(i + 1));
    FinalBossUI = &Canvas->RequireChild("FinalBossUI");
    finalBossButton = &engine::RequireComponent<engine::Button>(*FinalBossUI);
    engine::GameObject& sceneObjects = engine().RequirePath("PlanetHubSceneObjects");
    Background = &sceneObjects.RequireChild("Background");
    Background16x9 = &sceneObjects.RequireChild("16x9Background");
}

void PlanetHubController::ChooseBackground(int screenWidth, int screenHeight) {
    const bool is16x9 = screenHeight % 9 == 0 && screenWidth % 16 == 0;
    Background->SetActive(!is16x9);
    Background16x9->SetActive(is16x9);
}

// Wires the buttons whose action does not depend on the planet, once. The boss and final boss
// buttons are wired again on each update instead.
void PlanetHubController::WireButtons() {
    auto& loader = SceneLoader::Instance(engine());
    auto& sounds = Sounds(engine());
    RaceButton->onClick.AddListener([this, &loader, &sounds] {
        // Clears the flag a boss challenge sets, so a race started from this button is not taken
        // for one.
        gameManager_->SetIsChallengingBoss(false);
        loader.SetSceneActive("RaceLobby");
        sounds.PlayMainButtonPressEffect();
    });
    GarageButton->onClick.AddListener([&loader, &sounds] {
        loader.SetSceneActive("Garage");
        sounds.PlayGarageEffect();
    });
    PlanetSelectButton->onClick.AddListener([&loader, &sounds] {
        loader.SetSceneActive("PlanetSelect");
        sounds.PlayTravelEffect();
    });
    ReturnToMainMenuButton->onClick.AddListener([&loader, &sounds] {
        sounds.PlayMainButtonPressEffect();
        loader.SetSceneActive("MainMenu");
    });
    IncreaseReputationButton->onClick.AddListener([this] {
        gameManager_->player->UpdatePlanetReputation(100);
        gameManager_->UpdatePlayerFile();
    });
}

// Moves the player between choosing a name and confirming it. The final confirm button gets no
// action here: MonologueBox listens to it while the tutorial waits for a name.
void PlanetHubController::WireNameBoxes() {
    auto& sounds = Sounds(engine());
    ButtonAt(*ChooseNameBox, "Background/ConfirmNameButton").onClick.AddListener([this] {
        ConfirmName();
    });
    ButtonAt(*ChooseNameBox, "Background/ClearNameButton").onClick.AddListener([this, &sounds] {
        NameInputText->SetText("");
        sounds.PlayLightButtonPressEffect();
    });
    ButtonAt(*ConfirmNameBox, "Background/CancelNameButton").onClick.AddListener([this, &sounds] {
        // Cancelling empties the field and goes back to the choice. The player's username keeps
        // its value until ConfirmName sets it again.
        NameInputText->SetText("");
        ConfirmNameBox->SetActive(false);
        ChooseNameBox->SetActive(true);
        sounds.PlayCancelEffect();
    });
}

// One button serves two steps: the first press swaps the final message for the thanks, and the
// second closes the panel.
void PlanetHubController::WireFinalMessage() {
    engine::Button& proceed = ButtonAt(*finalMessage, "Background/ProceedButton");
    proceed.onClick.AddListener([this, &proceed] {
        auto& sounds = Sounds(engine());
        sounds.PlayMainButtonPressEffect();
        finalMessage->RequireChild("Background/FinalMessage").SetActive(false);
        finalMessage->RequireChild("Background/ThankYou").SetActive(true);
        proceed.onClick.RemoveAllListeners();
        proceed.onClick.AddListener([this, &sounds] {
            sounds.PlayMainButtonPressEffect();
            finalMessage->SetActive(false);
        });
    });
}

// Takes the name from the field, stores it in upper case and asks for confirmation. The username
// is set already at this point, so the final confirmation only has to resume the tutorial.
void PlanetHubController::ConfirmName() {
    std::string name(engine::Trim(NameInputText->text));
    // Tested after trimming, so a field holding only spaces also gets a random name.
    if (name.empty()) name = RandomRacerName();
    // The cast to unsigned char matters: std::toupper is undefined for negative values, which
    // bytes outside ASCII have where char is signed. " max " ends up as "MAX".
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    gameManager_->player->username = name;
    ConfirmText->text = "ARE YOU SURE YOU WANT YOUR NAME TO BE \n" + name + "?";
    ConfirmNameBox->SetActive(true);
    ChooseNameBox->SetActive(false);
    Sounds(engine()).PlayMainButtonPressEffect();
}

// Matches the hub to the current planet. It starts with the checks, so nothing in the hub is
// changed when there is no planet to show.
void PlanetHubController::ChooseScene() {
    const auto planet = gameManager_->GetCurrentPlanet();
    const auto slot = planet ? PlanetSlot(planet->planetId) : std::nullopt;
    // Without a current planet, or with one that has no slot, there is no scenery to show, so the
    // main menu opens instead.
    if (!slot) {
        SceneLoader::Instance(engine()).SetSceneActive("MainMenu");
        return;
    }
    engine::RequireComponent<engine::Text>(Canvas->RequireChild("PlanetNameText")).text =
        "   " + planet->planetName;
    ResetPlanetRotations();
    // Exactly one scenery is left active, the one whose index equals the slot.
    for (size_t i = 0; i < PlanetScenes.size(); ++i) PlanetScenes[i]->SetActive(i == *slot);
    CurrentPlanetId = planet->planetId;
    const bool finalBossHere = FinalBossRacesHere(CurrentPlanetId, *gameManager_->player);
    FinalBossUI->SetActive(finalBossHere);
    // The button and counter are refreshed only where the final boss races; elsewhere the panel
    // stays hidden.
    if (finalBossHere) {
        SetFinalBossButtonOnClick();
        UpdateFinalBossUI();
    }
}

// Redraws the circles and the boss button for the current planet and opens the monologues that are
// due. It does nothing for a planet without a slot.
void PlanetHubController::UpdateReputation() {
    const auto planet = gameManager_->GetCurrentPlanet();
    const auto slot = planet ? PlanetSlot(planet->planetId) : std::nullopt;
    if (!slot) return;
    Player& player = *gameManager_->player;
    // The slot that selects the scenery also selects the planet's entry in the player's
    // reputations.
    Reputation = static_cast<float>(player.planetReputations[*slot]);
    const std::string& bossId = planet->bossId;
    const auto boss = FindCharacter(bossId);
    // All three decisions are taken here, from the player's state before any monologue opens.
    // Opening one does not change that state; reading it to the end does.
    const DueMonologues due =
        MonologuesDue(Reputation, player.GetPlanetVisitedStatus(planet->planetId),
                      player.GetBossIsIntroduced(bossId), player.GetBossIsLocked(bossId));
    if (due.visitPlanet)
        Open(*gameManager_, planet->IntroductionMonologue, "VisitPlanet", planet->planetId);
    const auto fills = ReputationCircleFills(Reputation);
    for (size_t i = 0; i < Circles.size(); ++i) {
        Circles[i]->RequireChild("Half").SetActive(fills[i] == CircleFill::Half);
        Circles[i]->RequireChild("Full").SetActive(fills[i] == CircleFill::Full);
    }
    // The boss may not be among the characters. A null monologue is then passed on, and Open logs
    // it instead of showing a box.
    if (due.introduceBoss)
        Open(*gameManager_, boss ? boss->Introduction : nullptr, "IntroduceBoss", bossId);
    if (due.unlockBoss)
        Open(*gameManager_, boss ? boss->ChallengeMessages : nullptr, "Boss", bossId);
    // Uses the lock status as it is now, so a boss whose unlocking monologue has just opened still
    // appears locked until this method runs again.
    ShowBossButton(bossId);
}

// The button has three states. A locked boss shows the undefeated icon in the disabled colour, an
// unlocked one shows it in the enabled colour and can be pressed, and a defeated one shows the
// defeated icon and cannot be pressed.
void PlanetHubController::ShowBossButton(const std::string& bossId) {
    const Player& player = *gameManager_->player;
    const bool defeated = player.GetBossDefeatedStatus(bossId);
    const bool challengeable = !player.GetBossIsLocked(bossId) && !defeated;
    const engine::Color color = challengeable ? enabledColor : disabledColor;
    engine::RequireComponent<engine::Image>(*BossUndefeatedIcon).color = color;
    engine::RequireComponent<engine::Text>(BossUndefeatedIcon->RequireChild("Text")).color = color;
    BossButton->interactable = challengeable;
    BossDefeatedIcon->SetActive(defeated);
    BossUndefeatedIcon->SetActive(!defeated);
    // This method runs again on each reputation update, so old listeners are removed first;
    // otherwise they would pile up and one press would open the confirmation several times.
    BossButton->onClick.RemoveAllListeners();
    if (challengeable) BossButton->onClick.AddListener([this] { OpenBossConfirmation(); });
}

// Writes the boss and the wager into the box each time it opens, because the box is shared by the
// planets. Its two buttons are rewired for the same reason.
void PlanetHubController::OpenBossConfirmation() {
    const auto planet = gameManager_->GetCurrentPlanet();
    if (!planet) return;
    ConfirmChallengeBossBox->SetActive(true);
    engine::RequireComponent<engine::Text>(ConfirmChallengeBossBox->RequireChild("Background/Text"))
        .text = BossChallengeText(planet->bossId, planet->bossWagerAmount);
    auto& sounds = Sounds(engine());
    sounds.PlayMainButtonPressEffect();
    engine::Button& proceed = ButtonAt(*ConfirmChallengeBossBox, "Background/ProceedButton");
    engine::Button& cancel = ButtonAt(*ConfirmChallengeBossBox, "Background/CancelButton");
    proceed.onClick.RemoveAllListeners();
    cancel.onClick.RemoveAllListeners();
    proceed.onClick.AddListener([this] { ChallengeBoss(); });
    cancel.onClick.AddListener([this, &sounds] {
        ConfirmChallengeBossBox->SetActive(false);
        sounds.PlayCancelEffect();
    });
}

// Looks up the planet again instead of relying on the one the box was opened for.
void PlanetHubController::ChallengeBoss() {
    const auto planet = gameManager_->GetCurrentPlanet();
    if (!planet) return;
    // Having exactly the wager is enough: 500 coins meet a wager of 500, while 499 open the
    // not-enough-coins box and leave the confirmation up. No coins are taken in this method.
    if (gameManager_->player->GetCoins() < planet->bossWagerAmount) {
        RequireComponent<QuickStoreController>(engine().RequirePath("QuickStoreController"))
            .OpenNotEnoughCoinsBox();
        return;
    }
    // Set before the monologue opens, because its end leads straight to the race lobby.
    gameManager_->SetIsChallengingBoss(true);
    ConfirmChallengeBossBox->SetActive(false);
    Sounds(engine()).PlayMainButtonPressEffect();
    const auto boss = FindCharacter(planet->bossId);
    Open(*gameManager_, boss ? boss->ChallengeStart : nullptr, "ChallengeStart", planet->bossId);
}

// Gives the final boss button its action, replacing the old one so that repeated calls to
// ChooseScene leave a single listener. The player's progress is read at the press, not when the
// listener is added.
void PlanetHubController::SetFinalBossButtonOnClick() {
    finalBossButton->onClick.RemoveAllListeners();
    finalBossButton->onClick.AddListener([this] {
        Sounds(engine()).PlayMainButtonPressEffect();
        // Hidden while the dialogue is up, so the button cannot open a second one.
        FinalBossUI->SetActive(false);
        const Player& player = *gameManager_->player;
        // The introduction comes first, and its end sets this flag. No race is prepared on that
        // press; the next one gets past this check.
        if (!player.hasCompletedFinalBossIntroduction) {
            Open(*gameManager_, FinalBossIntroductionDialogue, "FinalBossIntroduction", "NA");
            return;
        }
        // The number of races completed is the index of the next one: 0 picks the first challenge
        // and dialogue. A negative count would turn into a huge index and be caught by the range
        // check below.
        const auto n = static_cast<size_t>(player.finalBossRacesCompleted);
        if (n >= FinalBossChallenges.size() || !FinalBossChallenges[n] ||
            n >= FinalBossDialogues.size()) {
            engine::Log::Error("No final boss race " + std::to_string(n + 1));
            // Nothing was opened, so the panel comes back and the player is not left without the
            // button.
            FinalBossUI->SetActive(true);
            return;
        }
        const PlayerChallengeRef& challenge = FinalBossChallenges[n];
        // The challenge, its track and the boss flag are set before the dialogue opens, because
        // the end of the dialogue goes directly to the race.
        Networking::Instance(engine()).SetChallenge(challenge);
        gameManager_->SetCurrentTrackId(challenge->trackID);
        gameManager_->SetIsChallengingBoss(true);
        Open(*gameManager_, FinalBossDialogues[n], "FinalBossStartRace", "NA");
    });
}

// Draws the race counter and the stars from the player's progress, and also changes that progress
// in two cases: a finished series starts over, and three wins mark the final boss as defeated.
// This method does not save the player.
void PlanetHubController::UpdateFinalBossUI() {
    Player& player = *gameManager_->player;
    // Strictly greater, so a count equal to kFinalBossRaces is still shown as a full counter and
    // only a higher one starts the series again.
    if (player.finalBossRacesCompleted > kFinalBossRaces) {
        player.isChallengingFinalBoss = true;
        player.finalBossRacesCompleted = 0;
        player.finalBossWins = 0;
    }
    engine::RequireComponent<engine::Text>(FinalBossUI->RequireChild("RaceCounter")).text =
        std::to_string(player.finalBossRacesCompleted) + " / " + std::to_string(kFinalBossRaces);
    // There are three stars, so a count outside 0 to 3 leaves them as they were. The counter above
    // has been written by then.
    if (player.finalBossWins < 0 || player.finalBossWins > 3) return;
    for (int star = 1; star <= 3; ++star) {
        // With 2 wins, stars 1 and 2 get the win picture and star 3 the loss picture.
        const HubPicture& picture = star <= player.finalBossWins ? WinSprite : LossSprite;
        auto& image = engine::RequireComponent<engine::Image>(
            FinalBossUI->RequireChild("Star" + std::to_string(star)));
        image.sprite = picture.sprite;
        image.color = picture.color;
    }
    if (player.finalBossWins == 3) player.hasDefeatedFinalBoss = true;
}

// Undoes the turning that has built up in FixedUpdate, on hidden planets as well. The two lists
// share their index, so they must always grow together, as they do in Awake.
void PlanetHubController::ResetPlanetRotations() {
    for (size_t i = 0; i < ObjectsToSpin.size(); ++i)
        ObjectsToSpin[i]->transform().SetLocalRotation(InitialPlanetRotations[i]);
}

void PlanetHubController::FixedUpdate() {
    const float dt = engine().time().deltaTime;
    asteroids.Step(dt);
    const engine::Quaternion turn = engine::Quaternion::AngleAxis(kPlanetSpin * dt, {0, 1, 0});
    for (engine::GameObject* body : ObjectsToSpin) {
        // Sceneries of the other planets are inactive and keep their rotation.
        if (!body->activeInHierarchy()) continue;
        engine::Transform& t = body->transform();
        // Added to the present rotation, so the angle builds up from step to step. Quaternion
        // products depend on their order, so swapping the factors can change the axis of the turn.
        t.SetLocalRotation(turn * t.localRotation());
    }
}

// Returns the first character whose name matches exactly, or null when there is none. Callers have
// to check, since a planet's boss id need not match any character.
std::shared_ptr<Character> PlanetHubController::FindCharacter(const std::string& name) const {
    for (const auto& character : gameManager_->characters)
        if (character->CharacterName == name) return character;
    return nullptr;
}

}  // namespace Controller
