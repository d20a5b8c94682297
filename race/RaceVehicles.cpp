// The race set-up's building: the track of the current track id and both
// carts from their configurations.
#include <algorithm>
#include <array>
#include <stdexcept>

#include "cart/CartController.h"
#include "core/CatalogueLevels.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "race/RaceController.h"

namespace Controller {

namespace {
// Applied to body, engine and afterburner of both carts; tires have their own scale.
constexpr engine::Vector3 kPartScale{1.15f, 1.15f, 1.4f};
constexpr engine::Vector3 kTireScale{1.5f, 1.25f, 1.25f};
// The challenger's lane, left of the player's.
constexpr float kChallengerLaneX = -8;

// Both ends are allowed: 0 and kHighestLevelIndex pass, -1 throws. The two tire entry points call
// it before they touch a tire; body, engine and afterburner levels go straight to LevelAt.
void CheckLevelIndex(int index) {
    if (index < 0 || index > kHighestLevelIndex) {
        throw std::out_of_range("level index " + std::to_string(index) + " is outside 0 to 8");
    }
}

// One wheel: the child of the player's cart that gives its position, the tag its tire carries on
// each cart, and the side that picks the left or right template.
struct TireCorner {
    const char* collider;
    const char* playerTag;
    const char* challengerTag;
    bool isRight;
};
// The tags must differ from one another, because InstantiateTireSet destroys whatever already
// carries a tag before making the new tire. A tag used twice would let one corner remove the tire
// just made for another.
constexpr std::array<TireCorner, 4> kTireCorners{{
    {"TCFrontLeft", "RacingTireFrontLeft", "RacingChallengerTireFrontLeft", false},
    {"TCFrontRight", "RacingTireFrontRight", "RacingChallengerTireFrontRight", true},
    {"TCBackLeft", "RacingTireBackLeft", "RacingChallengerTireBackLeft", false},
    {"TCBackRight", "RacingTireBackRight", "RacingChallengerTireBackRight", true},
}};
}  // namespace

// Replaces the track in the scene with the one whose TrackID equals the current track id, takes
// its finish line and poles, and refills the challenger's lane with pick-ups. raceChallenge has to
// be set before the call, since it decides whether that lane gets any.
void RaceController::InstantiateTrack() {
    const auto& tracks = GAMEMANAGER->tracks;
    auto found = std::find_if(tracks.begin(), tracks.end(), [&](const auto& track) {
        return track->TrackID == GAMEMANAGER->currentTrackId;
    });
    // Thrown before anything is destroyed, so an unknown id leaves the previous track and its
    // pointers as they were.
    if (found == tracks.end()) {
        throw std::runtime_error("no catalogue track \"" + GAMEMANAGER->currentTrackId + "\"");
    }
    engine::GameObject& trackParent = racingSceneObjects->RequireChild("Tracks");
    // The pointer can outlast its object, so a track that is already destroyed is not destroyed a
    // second time.
    if (currentTrackObject && !currentTrackObject->isDestroyed())
        engine().Destroy(*currentTrackObject);
    currentTrackObject = &engine().Instantiate((*found)->Template, &trackParent);
    // These three point into the track object and have to be looked up again for each new one; the
    // old values refer to children of the replaced track.
    FinishLine = &currentTrackObject->RequireChild("FinishLine");
    Pole1 = &FinishLine->RequireChild("Pole1");
    Pole2 = &FinishLine->RequireChild("Pole2");

    // The twins hang under "Tracks" beside the track object, not inside it, so replacing the track
    // does not remove them. They are cleared before the test for a challenge, so a solo race after
    // a challenge does not keep them.
    engine::GameObject& challengerBoosts = trackParent.RequireChild("ChallengerBoosts");
    for (const auto& boost : challengerBoosts.children()) engine().Destroy(*boost);
    if (!raceChallenge) return;
    // The challenger's lane gets a twin of each of the player's pick-ups.
    for (const auto& pickup : currentTrackObject->RequireChild("PlayerBoosts").children()) {
        // A pick-up without the tag "FuelSmall" counts as a large one.
        const std::string& templateName = pickup->CompareTag("FuelSmall")
                                              ? challengerBoostSmallTemplate
                                              : challengerBoostLargeTemplate;
        engine::GameObject& twin = engine().Instantiate(templateName, &challengerBoosts);
        // Only x changes: a pick-up at x 2, z 100 gets its twin at x -6, z 100.
        twin.transform().SetPosition(pickup->transform().position() +
                                     engine::Vector3{kChallengerLaneX, 0, 0});
        twin.transform().SetRotation(pickup->transform().rotation());
    }
}

// Crossing the line and being wrecked both start FinishRace, as a routine on the cart itself; the
// end of the wreck only silences the racing loops. The first two handlers hold the cart by
// reference, so they are good only for as long as this cart lives, and each newly made cart has to
// be passed here again.
void RaceController::ListenToPlayerCart(CartController& cart) {
    Listen(cart.onFinishLineReached, [this, &cart] { cart.StartRoutine(FinishRace()); });
    Listen(cart.onWrecked, [this, &cart] { cart.StartRoutine(FinishRace()); });
    Listen(cart.onWreckEnded, [this] { StopRacingSoundLoops(); });
}

// Builds the player's cart and parts, then the challenger's if there is a challenge, and the tires
// last: they need the wheel colliders of the finished player's cart and the mesh parents of both
// carts.
void RaceController::InstantiateVehicles() {
    const engine::Vector3 origin{0, 0, 0};
    const engine::Quaternion unrotated = engine::Quaternion::Identity();
    // Lowered before the cart is made: the cart takes its settings from
    // the configuration when it wakes, and the parts, the profile and the
    // upload read the same lowered levels.
    Configuration& playerConfiguration = *GAMEMANAGER->player->configuration;
    GAMEMANAGER->LowerToUnlockedLevels(playerConfiguration);
    racing_cart_root->transform().SetPosition(origin);
    racing_cart_root->transform().SetRotation(unrotated);
    // At once, so that the look-ups below find the new cart.
    if (engine::GameObject* old = GAMEMANAGER->GetRacingCartRoot()) engine().DestroyImmediate(*old);
    engine::GameObject& playerCart = engine().Instantiate(cartTemplate, racing_cart_root);
    playerCart.transform().SetPosition(origin);
    playerCart.transform().SetRotation(unrotated);
    CartController& cart = RequireComponent<CartController>(playerCart);
    cart.SetEnabled(true);
    ListenToPlayerCart(cart);

    // The parts are placed at the cart's own position and become its children; their tags tell the
    // player's parts from the challenger's.
    InstantiateBody(playerConfiguration.BodyLevel, "RacingBody", origin, unrotated, playerCart,
                    true);
    InstantiateEngine(playerConfiguration.EngineLevel, "RacingEngine", origin, unrotated,
                      playerCart, true);
    InstantiateAfterBurner(playerConfiguration.AfterBurnerLevel, "RacingAfterburner", origin,
                           unrotated, playerCart, true);

    const PlayerChallengeRef& challenge = raceChallenge;
    // Both pointers are set together in the branch below or stay null together, so the later test
    // of challengerCart also covers challengerConfiguration.
    engine::GameObject* challengerCart = nullptr;
    Configuration* challengerConfiguration = nullptr;
    if (challenge) {
        const engine::Vector3 lane{kChallengerLaneX, 0, 0};
        racing_challenger_cart_root->transform().SetPosition(lane);
        racing_challenger_cart_root->transform().SetRotation(unrotated);
        if (engine::GameObject* old = GAMEMANAGER->GetRacingChallengerCartRoot()) {
            engine().DestroyImmediate(*old);
        }
        challengerCart = &engine().Instantiate(challengerCartTemplate, racing_challenger_cart_root);
        challengerCart->transform().SetPosition(lane);
        challengerCart->transform().SetRotation(unrotated);
        // Checked before the configuration is dereferenced; a challenge without a recorded replay
        // cannot tell which parts to build.
        if (!challenge->replay || !challenge->replay->configuration) {
            throw std::runtime_error("challenge \"" + challenge->challengeId +
                                     "\" has no configuration");
        }
        // The challenger shows at most the levels this player has unlocked.
        challengerConfiguration = challenge->replay->configuration.get();
        GAMEMANAGER->LowerToUnlockedLevels(*challengerConfiguration);
        InstantiateBody(challengerConfiguration->BodyLevel, "RacingChallengerBody", lane, unrotated,
                        *challengerCart, false);
        InstantiateEngine(challengerConfiguration->EngineLevel, "RacingChallengerEngine", lane,
                          unrotated, *challengerCart, false);
        InstantiateAfterBurner(challengerConfiguration->AfterBurnerLevel,
                               "RacingChallengerAfterburner", lane, unrotated, *challengerCart,
                               false);
    } else if (engine::GameObject* idle = GAMEMANAGER->GetRacingChallengerCartRoot()) {
        // A challenger's cart left in the scene is hidden, not destroyed, when the race has no
        // challenge.
        idle->SetActive(false);
    }

    // Looked up on the cart made above, after it was moved to the origin, because the tire
    // positions are read from these colliders.
    engine::GameObject& colliders = playerCart.RequireChild("TireColliderTransform");
    engine::GameObject& meshes = playerCart.RequireChild("TireMeshTransform");
    if (challengerCart) {
        InstantiatePlayerAndChallengerTires(
            playerConfiguration.TireLevel, challengerConfiguration->TireLevel, unrotated, colliders,
            meshes, challengerCart->RequireChild("TireMeshTransform"));
    } else {
        InstantiatePlayerTires(playerConfiguration.TireLevel, unrotated, colliders, meshes);
    }
}

// Shared by body, engine and afterburner: removes the part that carries the tag, then makes,
// places, scales and tags the new one. The tag is thus the only link between one set-up and the
// next, and each kind of part needs its own for each cart.
void RaceController::InstantiatePart(const std::string& templateName, const std::string& tag,
                                     engine::Vector3 position, engine::Quaternion rotation,
                                     engine::GameObject& parent) {
    // The search comes before the new part gets the tag; done afterwards, it could find and
    // destroy the new part.
    if (engine::GameObject* old = engine().FindWithTag(tag)) engine().Destroy(*old);
    engine::GameObject& part = engine().Instantiate(templateName, &parent);
    part.transform().SetPosition(position);
    part.transform().SetRotation(rotation);
    part.transform().SetLocalScale(kPartScale);
    part.SetTag(tag);
}

void RaceController::InstantiateBody(int index, const std::string& tag, engine::Vector3 position,
                                     engine::Quaternion rotation, engine::GameObject& parent,
                                     bool isPlayer) {
    // Player and challenger have separate level tables, so the same index can lead to a different
    // template for each. The engine and the afterburner choose theirs in the same way.
    const auto& levels = isPlayer ? GAMEMANAGER->BodyLevels : GAMEMANAGER->ChallengerBodyLevels;
    InstantiatePart(LevelAt(levels, index).Template, tag, position, rotation, parent);
}

void RaceController::InstantiateEngine(int index, const std::string& tag, engine::Vector3 position,
                                       engine::Quaternion rotation, engine::GameObject& parent,
                                       bool isPlayer) {
    const auto& levels = isPlayer ? GAMEMANAGER->EngineLevels : GAMEMANAGER->ChallengerEngineLevels;
    InstantiatePart(LevelAt(levels, index).Template, tag, position, rotation, parent);
}

void RaceController::InstantiateAfterBurner(int index, const std::string& tag,
                                            engine::Vector3 position, engine::Quaternion rotation,
                                            engine::GameObject& parent, bool isPlayer) {
    const auto& levels =
        isPlayer ? GAMEMANAGER->AfterBurnerLevels : GAMEMANAGER->ChallengerAfterBurnerLevels;
    InstantiatePart(LevelAt(levels, index).Template, tag, position, rotation, parent);
}

// Makes the four tires of one cart. The wheel positions come from the player's colliders for both
// carts, and xShift moves them sideways: 0 for the player, kChallengerLaneX for the challenger.
void RaceController::InstantiateTireSet(int tireLevelIndex, bool isPlayer,
                                        engine::Quaternion rotation,
                                        engine::GameObject& playerTireColliderTransform,
                                        engine::GameObject& tireMeshTransform, float xShift) {
    const TireLevel& level = LevelAt(
        isPlayer ? GAMEMANAGER->TireLevels : GAMEMANAGER->ChallengerTireLevels, tireLevelIndex);
    for (const TireCorner& corner : kTireCorners) {
        const char* tag = isPlayer ? corner.playerTag : corner.challengerTag;
        if (engine::GameObject* old = engine().FindWithTag(tag)) engine().Destroy(*old);
        // Both carts' tires stand where the player's wheels are; the
        // challenger's one lane over.
        engine::Vector3 wheel =
            playerTireColliderTransform.RequireChild(corner.collider).transform().position();
        engine::GameObject& tire = engine().Instantiate(
            corner.isRight ? level.RightTemplate : level.LeftTemplate, &tireMeshTransform);
        // A wheel at x 1 puts the player's tire at 1 and the challenger's at -7. That fits the
        // challenger's body only because the player's cart stands at x 0 and the challenger's at
        // kChallengerLaneX; moving either cart's start means changing the shift too.
        tire.transform().SetPosition(wheel + engine::Vector3{xShift, 0, 0});
        tire.transform().SetRotation(rotation);
        tire.transform().SetLocalScale(kTireScale);
        tire.SetTag(tag);
    }
}

void RaceController::InstantiatePlayerTires(int playerTireLevelIndex, engine::Quaternion rotation,
                                            engine::GameObject& playerTireColliderTransform,
                                            engine::GameObject& playerTireMeshTransform) {
    CheckLevelIndex(playerTireLevelIndex);
    InstantiateTireSet(playerTireLevelIndex, true, rotation, playerTireColliderTransform,
                       playerTireMeshTransform, 0);
}

void RaceController::InstantiatePlayerAndChallengerTires(
    int playerTireLevelIndex, int challengerTireLevelIndex, engine::Quaternion rotation,
    engine::GameObject& playerTireColliderTransform, engine::GameObject& playerTireMeshTransform,
    engine::GameObject& challengerTireMeshTransform) {
    // Both indices are checked before the first set is built, so a bad challenger level does not
    // leave the player's tires already replaced.
    CheckLevelIndex(playerTireLevelIndex);
    CheckLevelIndex(challengerTireLevelIndex);
    InstantiateTireSet(playerTireLevelIndex, true, rotation, playerTireColliderTransform,
                       playerTireMeshTransform, 0);
    // The challenger's tires take the player's colliders for position but hang under the
    // challenger's own mesh parent, so they belong to its cart.
    InstantiateTireSet(challengerTireLevelIndex, false, rotation, playerTireColliderTransform,
                       challengerTireMeshTransform, kChallengerLaneX);
}

}  // namespace Controller
