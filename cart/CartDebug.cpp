/*
 * Finds the racing cart and its camera in the running scene, copies their state into plain structs
 * and turns those into JSON. It can also move the cart and switch its bot on or off. The calls
 * that touch the cart look it up afresh and keep no pointer, since each race builds a new cart. A
 * missing object is reported through an empty optional or false, so callers can ask at any moment,
 * even with no race loaded.
 */
#include "cart/CartDebug.h"

#include <nlohmann/json.hpp>

#include "cart/CameraControllerGalaxy.h"
#include "cart/CartBot.h"
#include "cart/CartController.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/physics/Rigidbody.h"

namespace Controller::CartDebug {

namespace {
CartController* PlayerCart(engine::Engine& e) {
    engine::GameObject* holder = e.FindPath("racing_cart_root");
    engine::GameObject* root = holder ? holder->FindChild("cart_root(Clone)") : nullptr;
    return root ? root->GetComponent<CartController>() : nullptr;
}

nlohmann::json ToJson(engine::Vector3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }
}  // namespace

std::optional<CartState> DescribePlayerCart(engine::Engine& e) {
    CartController* cart = PlayerCart(e);
    // The body is null until the cart's Awake has fetched it, so a cart that has not woken yet
    // counts as absent.
    if (!cart || !cart->rigidBody()) return std::nullopt;
    CartState s;
    s.position = cart->transform().position();
    s.velocity = cart->rigidBody()->velocity();
    // Display speed, not the length of the velocity above: at 10 m/s and a gearLength of 2 it
    // would read 20.
    s.speed = cart->GetCurrentSpeed();
    s.currentDurability = cart->currentDurability;
    s.fuelLevel = cart->fuelLevel;
    s.isDestroyed = cart->isDestroyed;
    s.wheelsTouching = cart->GetAmountOfWheelsTouching();
    s.boostsAreActive = cart->boostsAreActive;
    s.boostsAreEnabled = cart->boostsAreEnabled;
    s.finishLineReached = cart->hasReachedFinishLine();
    s.isDriving = cart->isDriving;
    s.isBoosting = cart->isBoosting;
    s.stopButtonPressed = cart->stopButtonPressed;
    s.bodyTorque = cart->bodyTorque;
    return s;
}

std::optional<CameraState> DescribeRaceCamera(engine::Engine& e) {
    engine::GameObject* object = e.FindPath("RacingMainCamera");
    auto* camera = object ? object->GetComponent<CameraControllerGalaxy>() : nullptr;
    if (!camera) return std::nullopt;
    CameraState s;
    s.position = object->transform().position();
    s.cameraOffset = camera->cameraOffset;
    s.targetOffset = camera->targetOffset;
    // With no cart root to follow, the name keeps its default while the rest of the state is still
    // reported.
    if (engine::GameObject* root = camera->cartRoot()) s.following = root->name();
    return s;
}

// Stands the cart unturned and at rest at the given world position. Fuel, durability and held
// controls stay as they were, so a cart whose go is held drives off again.
bool PlacePlayerCart(engine::Engine& e, engine::Vector3 position) {
    CartController* cart = PlayerCart(e);
    engine::Rigidbody* body = cart ? cart->rigidBody() : nullptr;
    if (!body) return false;
    body->SetPosition(position);
    body->SetRotation(engine::Quaternion::Identity());
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
    return true;
}

// The result tells whether there was a cart, not whether the bot now runs. Switching off never
// adds a bot, and an existing one is only disabled, so its tuning survives until it is switched on
// again.
bool SetBotEnabled(engine::Engine& e, bool enabled) {
    CartController* cart = PlayerCart(e);
    if (!cart) return false;
    auto* bot = cart->gameObject().GetComponent<CartBot>();
    if (!bot && enabled) bot = &cart->gameObject().AddComponent<CartBot>();
    if (bot) bot->SetEnabled(enabled);
    return true;
}

bool IsBotEnabled(engine::Engine& e) {
    CartController* cart = PlayerCart(e);
    auto* bot = cart ? cart->gameObject().GetComponent<CartBot>() : nullptr;
    return bot && bot->enabled();
}

nlohmann::json ToJson(const CartState& s) {
    // Each inner pair starts with a string, which makes nlohmann::json build an object here rather
    // than an array of arrays.
    return {{"position", ToJson(s.position)},
            {"velocity", ToJson(s.velocity)},
            {"speed", s.speed},
            {"currentDurability", s.currentDurability},
            {"fuelLevel", s.fuelLevel},
            {"isDestroyed", s.isDestroyed},
            {"wheelsTouching", s.wheelsTouching},
            {"boostsAreActive", s.boostsAreActive},
            {"boostsAreEnabled", s.boostsAreEnabled},
            {"finishLineReached", s.finishLineReached},
            {"isDriving", s.isDriving},
            {"isBoosting", s.isBoosting},
            {"stopButtonPressed", s.stopButtonPressed},
            {"bodyTorque", s.bodyTorque}};
}

nlohmann::json ToJson(const CameraState& s) {
    return {{"position", ToJson(s.position)},
            {"cameraOffset", ToJson(s.cameraOffset)},
            {"targetOffset", ToJson(s.targetOffset)},
            {"following", s.following}};
}

}  // namespace Controller::CartDebug
