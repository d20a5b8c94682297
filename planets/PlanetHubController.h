#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/CatalogueRecords.h"
#include "engine/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "planets/AsteroidBelt.h"
#include "planets/HubRules.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class TextInput;
}  // namespace engine

namespace Controller {

class GameManager;

// A picture the hub shows in an image: its name and the colour it is drawn in.
struct HubPicture {
    std::string sprite;
    engine::Color color{1, 1, 1, 1};
};

// The planet hub on "PlanetHubSceneObjects/EventSystem": the current
// planet's scenery, its name and reputation, the ways to the race, the
// garage and the map, the planet's boss and the final boss series, and the
// boxes the story uses.
class PlanetHubController : public engine::Component {
  public:
    engine::GameObject* Canvas = nullptr;
    engine::Button *RaceButton = nullptr, *GarageButton = nullptr, *PlanetSelectButton = nullptr,
                   *BossButton = nullptr, *ReturnToMainMenuButton = nullptr,
                   *IncreaseReputationButton = nullptr;
    engine::GameObject *BossUndefeatedIcon = nullptr, *BossDefeatedIcon = nullptr;
    // Found so that the scene must carry them; they do nothing.
    engine::Button *TestChallengeLineButton = nullptr, *TestPlayerVictoriousButton = nullptr;
    engine::GameObject* ChooseNameBox = nullptr;
    engine::GameObject* ConfirmNameBox = nullptr;
    engine::TextInput* NameInputText = nullptr;
    engine::Text* ConfirmText = nullptr;
    engine::Button* FinalConfirmNameButton = nullptr;
    engine::GameObject* ConfirmChallengeBossBox = nullptr;
    engine::GameObject* finalMessage = nullptr;
    std::array<engine::GameObject*, kReputationCircles> Circles{};
    engine::GameObject* FinalBossUI = nullptr;
    engine::Button* finalBossButton = nullptr;
    engine::GameObject *Background = nullptr, *Background16x9 = nullptr;
    // The six sceneries in planet slot order ("IcePlanet" ... "RingPlanet").
    std::array<engine::GameObject*, 6> PlanetScenes{};

    // Scene data: the stars of a won and a lost final boss race, the final
    // boss series' monologues and races (five of each, one per race, shared
    // with the game manager's catalogue when the hub wakes), and the
    // template of the drifting asteroids.
    HubPicture WinSprite, LossSprite;
    MonologueRef FinalBossIntroductionDialogue;
    std::vector<MonologueRef> FinalBossDialogues, FinalBossWinDialogues, FinalBossLossDialogues;
    std::vector<PlayerChallengeRef> FinalBossChallenges;
    std::string AsteroidTemplate = "HubAsteroid";

    // The current planet's reputation, as the circles show it.
    float Reputation = 0;
    // The planet whose scenery shows; empty before the first activation.
    std::string CurrentPlanetId;
    // The boss icon's colours while the boss can be challenged and while not.
    engine::Color enabledColor, disabledColor;
    std::vector<engine::GameObject*> ObjectsToSpin;
    std::vector<engine::Quaternion> InitialPlanetRotations;
    AsteroidBelt asteroids;

    // "RACER#" and a number from 150000 to 899998: the name offered to a
    // new player, and taken when a name is confirmed empty.
    static std::string RandomRacerName();

    // Finds the hub's objects, chooses the background for the screen, notes
    // the spinning planets, wires the buttons and scatters the asteroids.
    void Awake() override;
    // Each activation: the current planet's name and scenery, and the final
    // boss button when the series races here.
    void ChooseScene();
    // Each activation, after ChooseScene: the reputation circles, the
    // monologues the reputation has earned, and the boss button.
    void UpdateReputation();
    // Every asteroid drifts at its starting speed again.
    void ResetAsteroidVelocity() { asteroids.ResetVelocities(); }
    // Turns every planet body back to where it started.
    void ResetPlanetRotations();
    // Gives the final boss button its action: the series' introduction, or
    // the next race of the series with its pre-race words.
    void SetFinalBossButtonOnClick();
    // The series' race counter and stars; a finished series past its five
    // races starts again, and three stars mark the final boss beaten.
    void UpdateFinalBossUI();
    // "16x9Background" on screens of exactly 16:9 proportions in whole
    // ninths, "Background" on any other.
    void ChooseBackground(int screenWidth, int screenHeight);
    // The asteroids drift and the visible planet bodies turn.
    void FixedUpdate() override;

  private:
    void FindObjects();
    void WireButtons();
    void WireNameBoxes();
    void WireFinalMessage();
    // The typed name, trimmed and in capitals, or a random racer's name
    // when nothing was typed; then asks to confirm it.
    void ConfirmName();
    // The boss button's look and action for the planet's boss.
    void ShowBossButton(const std::string& bossId);
    // Asks to confirm a boss challenge and its cost.
    void OpenBossConfirmation();
    void ChallengeBoss();
    std::shared_ptr<Character> FindCharacter(const std::string& name) const;

    GameManager* gameManager_ = nullptr;
};

}  // namespace Controller
