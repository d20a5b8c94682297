#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "engine/math/Vector3.h"

namespace engine {
class Engine;
}

// What the automation driver reports of the player's cart and the race
// camera, and its switch for the bot.
namespace Controller::CartDebug {

struct CartState {
    engine::Vector3 position;  // the cart root, world
    engine::Vector3 velocity;  // m/s
    float speed = 0;           // display speed
    float currentDurability = 0;
    float fuelLevel = 0;
    bool isDestroyed = false;
    int wheelsTouching = 0;
    bool boostsAreActive = false;
    bool boostsAreEnabled = false;
    bool finishLineReached = false;  // the cart has entered the track's "FinishLine"
    // What the controls hold: the accelerator, the boost, stop, and the tilt (N·m).
    bool isDriving = false;
    bool isBoosting = false;
    bool stopButtonPressed = false;
    float bodyTorque = 0;
};

struct CameraState {
    engine::Vector3 position;
    engine::Vector3 cameraOffset;
    engine::Vector3 targetOffset;
    std::string following;  // name of the followed cart root; empty when none
};

// The player's racing cart ("cart_root(Clone)" under "racing_cart_root");
// none before a race has built one.
std::optional<CartState> DescribePlayerCart(engine::Engine& engine);
// The camera on "RacingMainCamera"; none when the racing scene is not loaded.
std::optional<CameraState> DescribeRaceCamera(engine::Engine& engine);

// Puts a CartBot on the player's cart or takes it off; false when there is
// no cart. The bot drives through the on-screen controls, so a player's
// fingers and the bot must not both press them.
bool SetBotEnabled(engine::Engine& engine, bool enabled);
bool IsBotEnabled(engine::Engine& engine);

// Puts the player's cart at `position` (world), level and at rest, as if
// dropped there; false when there is no cart.
bool PlacePlayerCart(engine::Engine& engine, engine::Vector3 position);

nlohmann::json ToJson(const CartState& state);
nlohmann::json ToJson(const CameraState& state);

}  // namespace Controller::CartDebug
