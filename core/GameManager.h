#pragma once

#include <functional>
#include <memory>
#include <random>
#include <string>

#include "core/Catalogue.h"
#include "core/Player.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/ObjectHandle.h"
#include "engine/Routine.h"
#include "engine/render/MeshRenderer.h"

namespace Controller {

class CartController;

// The game's global state for the whole run, on "GAMEMANAGER" in the
// loading scene: the profile, the catalogue, the next race (track, wager,
// boss flag) and the operations every scene shares.
class GameManager : public engine::Component {
  public:
    explicit GameManager(const Catalogue& catalogue);

    PlayerRef player;
    std::string cartTemplate = "cart_root";
    std::string challengerCartTemplate = "challenger_cart_root";
    std::string currentTrackId;
    PlayerChallengeRef currentPlayerChallenge;
    double currentPlayerChallengeWager = 0;  // coins staked on the next race
    CharacterList characters;
    PlanetList planets;
    // XILO's series as the catalogue gives it; the hub and the race result
    // read it here, and a race saved as the first final boss race replaces
    // its first challenge for the rest of the run.
    FinalBossSeries finalBoss;
    TrackList tracks;
    std::vector<std::string> skyboxeMaterials;
    BodyLevelList BodyLevels;
    EngineLevelList EngineLevels;
    AfterBurnerLevelList AfterBurnerLevels;
    TireLevelList TireLevels;
    BodyLevelList ChallengerBodyLevels;
    EngineLevelList ChallengerEngineLevels;
    AfterBurnerLevelList ChallengerAfterBurnerLevels;
    TireLevelList ChallengerTireLevels;
    PurchasableMaterialList MainBodyMaterials;
    PurchasableMaterialList SecondaryBodyMaterials;
    PurchasableMaterialList RimMaterials;
    std::string messageTemplate = "MessageBox";
    // The shared materials the carts' parts are drawn with; code copies a
    // catalogue material's look into them, which recolours every part.
    std::shared_ptr<engine::Material> PlayerMainBodyMaterial, PlayerSecondaryBodyMaterial,
        ChallengerMainBodyMaterial, ChallengerSecondaryBodyMaterial, PlayerRimMaterial,
        ChallengerRimMaterial;
    // Looks of the catalogue's materials, by material name.
    std::map<std::string, MaterialLook, std::less<>> materialLooks;
    bool IsChallengingBoss = false;
    bool isWritingMessage = false;
    bool isSkipping = false;
    std::vector<CatalogueColor> planetParticleColors;

    // Start-up: frame rate, profile, current planet, cart materials (the
    // challenge client, woken next, initialises itself). Runs before any
    // other game component reads it.
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    std::shared_ptr<Planet> GetCurrentPlanet() const;
    std::shared_ptr<Track> GetCurrentTrack() const;
    void SetCurrentTrackId(std::string trackId) { currentTrackId = std::move(trackId); }
    void SetCurrentPlayerChallengeWager(double wager) { currentPlayerChallengeWager = wager; }
    double GetCurrentPlayerChallengeWager() const { return currentPlayerChallengeWager; }
    void SetIsChallengingBoss(bool condition) { IsChallengingBoss = condition; }
    bool GetIsChallengingBoss() const { return IsChallengingBoss; }
    void ResetCurrentChallenge() { currentPlayerChallenge.reset(); }

    // Opens `monologue` in a message box over the planet hub, which must be
    // the active scene; `unlockType` and `unlockWhat` say what reading its
    // last message does. The hub's layer provides the box (`monologueOpener`);
    // without one nothing opens and an error is logged.
    void InstantiateMonologue(MonologueRef monologue, std::string unlockType,
                              std::string unlockWhat);
    using MonologueOpener =
        std::function<void(MonologueRef monologue, std::string unlockType, std::string unlockWhat)>;
    MonologueOpener monologueOpener;
    // The story character named `characterName` (a boss by a planet's
    // `bossId`, or "MIMO"); nullptr when the catalogue has none.
    std::shared_ptr<Character> GetCharacter(std::string_view characterName) const;

    // Reputation on a catalogue planet; 0 for an id the catalogue lacks.
    int GetPlanetReputation(const std::string& planetId) const;
    bool isConnectedToInternet() const;
    // Saves the profile; every change that must survive calls it. Never
    // throws: a failed save is logged and tried again on its own, 2 s later
    // and then at doubling intervals up to a minute, until one succeeds.
    // Answers whether this save reached the disk.
    bool UpdatePlayerFile();
    // The profile on disk holds every change made so far.
    bool IsPlayerFileSaved() const { return playerFileSaved_; }

    // Sum of the item powers of the four levels, from the player's lists.
    // Throws std::out_of_range for a level index outside its list.
    int GetVehiclePower(const Configuration& configuration) const;
    // Lowers each level of `configuration` while the player's level there is
    // locked; level 0 is owned by every profile, so it stops there.
    void LowerToUnlockedLevels(Configuration& configuration) const;
    int GetPlayerVehiclePower() const { return GetVehiclePower(*player->configuration); }
    static int GetVehiclePowerGroup(int vehiclePower);
    static std::string formatAmount(double amount);

    // The racing carts under their holders in the racing scene: the
    // placeholder "cart_root" until a race replaces it by a clone.
    engine::GameObject* GetRacingCartRoot() const;
    engine::GameObject* GetRacingChallengerCartRoot() const;
    template <class Cart = CartController>
    Cart* GetCartController() const {
        engine::GameObject* root = GetRacingCartRoot();
        return root ? root->GetComponent<Cart>() : nullptr;
    }

    // Dresses the player's shared body materials in the profile's paints.
    // The rim is the garage's to set.
    void setPlayerMaterials();
    // Copies a catalogue material's look into a shared material; a material
    // the catalogue lacks leaves it as it was.
    void CopyLook(const PurchasableMaterialList& list, const std::optional<std::string>& materialId,
                  engine::Material& into) const;

    // One generator for the whole run (monologue names, virtual players),
    // one per thread where several engines run.
    static std::mt19937& Random();
    // Draws of the shared generator: an integer in [a, b), a number in [0, 1).
    static int Next(int a, int b);
    static double NextDouble();

    // Virtual players: a load simulation for the challenge server. Each one
    // downloads and uploads like a player, at random intervals, until
    // StopBuffer. No game code calls these; a load-test control does.
    PlayerChallengeRef fakeSave;     // the challenge every virtual player uploads again
    int fakeReplayVehiclePower = 0;  // the power they report; 3400 once started
    bool isBuffering = false;        // the simulation is running
    float concurrentPlayers = 1;     // virtual players to start; 2.5 starts three
    engine::RoutineHandle bufferSequence;
    // Starts the simulation unless it runs: the game's client loads a
    // challenge for "ICE1", group 1, and once it has one, one virtual player
    // starts each frame. Needs the challenge client (VirtualPlayerService).
    void StartBuffer();
    // Stops starting virtual players and new cycles; each one running
    // finishes its cycle with its upload.
    void StopBuffer();

  private:
    engine::Routine Buffer();
    engine::Routine RetryPlayerFileSave();
    bool playerFileSaved_ = true;
    engine::RoutineHandle playerFileRetry_;
    // The holder of a lane's cart, found once: the lookups run every step.
    engine::GameObject* RacingHolder(const char* name, engine::Handle<>& cache) const;
    mutable engine::Handle<> racingCartHolder_, racingChallengerCartHolder_;
};

}  // namespace Controller
