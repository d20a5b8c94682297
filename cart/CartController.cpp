#include "cart/CartController.h"

#include <algorithm>
#include <stdexcept>

#include "audio/SFXController.h"
#include "cart/CartParticles.h"
#include "cart/CartRules.h"
#include "core/GameManager.h"
#include "core/SceneObjectNames.h"
#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace Controller {

namespace {
struct ControlName {
    const char* object;
    engine::Key key;
};
// The on-screen controls and their keys, by control.
constexpr ControlName kControls[] = {
    {"StopButton", engine::Key::Z},      {"GoButton", engine::Key::X},
    {"BoostButton", engine::Key::C},     {"LeftButton", engine::Key::Left},
    {"RightButton", engine::Key::Right}, {"JumpButton", engine::Key::Space},
};
// A scene object the racing scene must hold, found by name among the active ones.
engine::GameObject& RequireObject(engine::Engine& e, const char* name) {
    if (engine::GameObject* o = e.Find(name)) return *o;
    throw std::runtime_error(std::string("the cart needs the scene object \"") + name + "\"");
}
}  // namespace

void CartController::Awake() {
    engine::Engine& e = engine();
    GAMEMANAGER =
        RequireObject(e, Controller::SceneObjects::kGameManager).GetComponent<GameManager>();
    engine::GameObject& unpausedUI = e.RequirePath("RacingCanvas/UnpausedUI");
    engine::GameObject& events = e.RequirePath(Controller::SceneObjects::kRacingEventSystem);
    timerController = events.GetComponent<RaceTimer>();
    raceController = events.GetComponent<RaceStatus>();
    fuelSlider = unpausedUI.RequireChild("FuelLevel/Slider").GetComponent<engine::Slider>();
    if (engine::GameObject* smoke = e.FindWithTag("RacingDurabilitySmoke")) {
        durabilitySmoke_ =
            engine::Handle<engine::ParticleSystem>(smoke->GetComponent<engine::ParticleSystem>());
    }

    ForEachParticleSystemTagged(e, "Explosion",
                                [](engine::ParticleSystem& p) { p.emission.enabled = false; });
    SetButtonTriggers();
    SetParticleColor();

    rigidBody_ = gameObject().GetComponent<engine::Rigidbody>();
    rigidBody_->SetSleepThreshold(0);

    const Configuration& levels = *GAMEMANAGER->player->configuration;
    settings_ =
        CartSettings::ForLevels(*GAMEMANAGER->BodyLevels.at(levels.BodyLevel),
                                *GAMEMANAGER->EngineLevels.at(levels.EngineLevel),
                                *GAMEMANAGER->TireLevels.at(levels.TireLevel),
                                *GAMEMANAGER->AfterBurnerLevels.at(levels.AfterBurnerLevel));
    fuelLevel = settings_.startingFuel;
    currentDurability = settings_.maxDurability;
    rigidBody_->SetMaxAngularVelocity(settings_.maxAngularVelocity);

    const auto planet = GAMEMANAGER->GetCurrentPlanet();
    e.GetSubsystem<engine::PhysicsWorld>().SetGravity(
        {0, CartRules::GravityFromTenths(planet ? planet->planetGravityTimesTenInt : 0), 0});
    fuelSlider->SetValue(fuelLevel / settings_.maxFuelLevel);
    // The marker's world position is taken as the body's own coordinates:
    // the cart is built at the origin, unturned, where the two agree.
    engine::GameObject* marker = gameObject().FindChild("CenterOfMass");
    rigidBody_->SetCenterOfMass(
        (marker ? *marker : RequireObject(e, "CenterOfMass")).transform().position());

    FindTires();
    FindWheelColliders();
    SetBrakes(settings_.brakeForce);
}

void CartController::FindTires() {
    auto find = [this](const char* tag) { return engine::Handle<>(engine().FindWithTag(tag)); };
    TireFrontLeft = find("RacingTireFrontLeft");
    TireFrontRight = find("RacingTireFrontRight");
    TireBackLeft = find("RacingTireBackLeft");
    TireBackRight = find("RacingTireBackRight");
}

void CartController::FindWheelColliders() {
    auto find = [this](const char* name) {
        engine::GameObject* o =
            gameObject().FindChild(std::string("TireColliderTransform/") + name);
        return engine::Handle<engine::WheelCollider>(o ? o->GetComponent<engine::WheelCollider>()
                                                       : nullptr);
    };
    TCFrontLeft = find("TCFrontLeft");
    TCFrontRight = find("TCFrontRight");
    TCBackLeft = find("TCBackLeft");
    TCBackRight = find("TCBackRight");
    // The axles drive whatever wheels are there now.
    if (axleInfos.size() >= 2) {
        axleInfos[0].leftWheel = TCFrontLeft.get();
        axleInfos[0].rightWheel = TCFrontRight.get();
        axleInfos[1].leftWheel = TCBackLeft.get();
        axleInfos[1].rightWheel = TCBackRight.get();
    }
}

bool CartController::AreTiresAndWheelsThere() const {
    return TireFrontLeft && TireFrontRight && TireBackLeft && TireBackRight && TCFrontLeft &&
           TCFrontRight && TCBackLeft && TCBackRight;
}

std::array<engine::WheelCollider*, 4> CartController::wheels() const {
    return {TCFrontLeft.get(), TCFrontRight.get(), TCBackLeft.get(), TCBackRight.get()};
}

void CartController::SetBrakes(float torque) {
    for (engine::WheelCollider* w : wheels()) {
        if (w) w->SetBrakeTorque(torque);
    }
}

float CartController::GetCurrentSpeed() const {
    return rigidBody_ ? rigidBody_->velocity().Magnitude() * settings_.gearLength : 0.0f;
}

int CartController::GetAmountOfWheelsTouching() const {
    int touching = 0;
    for (engine::WheelCollider* w : wheels()) touching += w && w->isGrounded() ? 1 : 0;
    return touching;
}

SFXController& CartController::sfx() {
    if (!sfx_) sfx_ = &SFXController::Instance(engine());
    return *sfx_;
}

bool CartController::IsCountingDown() const {
    return timerController && timerController->IsCountingDown();
}
bool CartController::IsTiming() const { return timerController && timerController->IsTiming(); }
bool CartController::IsAwaitingStart() const {
    return raceController && raceController->IsAwaitingStart();
}
bool CartController::IsRaceOver() const {
    return !IsAwaitingStart() && !IsCountingDown() && !IsTiming();
}

void CartController::Update() {
    LimitVelocity();
    ReadKeys();
    ShowHeldKeys(true);
}

// The controls outlive the cart: a cart that goes leaves none lit.
void CartController::ShowHeldKeys(bool keysCount) {
    for (int i = 0; i < 6; ++i) {
        if (!controlButtons_[i]) continue;
        const auto control = static_cast<Control>(i);
        controlButtons_[i]->isHeldByKey =
            keysCount && std::find(heldKeys_.begin(), heldKeys_.end(), control) != heldKeys_.end();
    }
}

void CartController::SetButtonTriggers() {
    engine::GameObject& buttons = engine().RequirePath("RacingCanvas/UnpausedUI/Buttons");
    for (int i = 0; i < 6; ++i) {
        const auto control = static_cast<Control>(i);
        engine::GameObject& object = buttons.RequireChild(kControls[i].object);
        controlButtons_[i] = object.GetComponent<engine::Button>();
        auto* trigger = object.GetComponent<engine::EventTrigger>();
        if (!trigger) trigger = &object.AddComponent<engine::EventTrigger>();
        // The controls outlive the cart (each race builds a new one): the
        // handlers go with it.
        Listen(trigger->On(engine::PointerEvent::Enter), [this, control] { Press(control); });
        Listen(trigger->On(engine::PointerEvent::Drop), [this, control] { Release(control); });
        Listen(trigger->On(engine::PointerEvent::Exit), [this, control] { Release(control); });
    }
}

bool CartController::IsLeftGroup(Control control) {
    return control == Control::Stop || control == Control::Go || control == Control::Boost;
}

// A keyboard has a key for each control, so keys are held each on its own:
// the key pressed last decides its group, and releasing a key hands its
// group back to the keys still held there, in the order they went down.
void CartController::ReadKeys() {
    const engine::Input& input = engine().input();
    for (int i = 0; i < 6; ++i) {
        const auto control = static_cast<Control>(i);
        if (input.GetKeyDown(kControls[i].key)) PressKey(control);
        if (input.GetKeyUp(kControls[i].key)) ReleaseKey(control);
    }
}

void CartController::PressKey(Control control) {
    if (std::find(heldKeys_.begin(), heldKeys_.end(), control) != heldKeys_.end()) return;
    heldKeys_.push_back(control);
    ApplyPress(control, true);
}

void CartController::ReleaseKey(Control control) {
    auto held = std::find(heldKeys_.begin(), heldKeys_.end(), control);
    if (held == heldKeys_.end()) return;
    heldKeys_.erase(held);
    ApplyRelease(control);
    for (Control still : heldKeys_) {
        if (IsLeftGroup(still) == IsLeftGroup(control)) ApplyPress(still, true);
    }
}

// Each group has one held flag: a press needs the group free, a release
// needs it held (whichever control holds it), so a second finger in the
// same group does nothing until the group is freed.
void CartController::Press(Control control) {
    bool& held = IsLeftGroup(control) ? leftSideButtonPressed : rightSideButtonPressed;
    if (held) return;
    held = true;
    ApplyPress(control, false);
}

void CartController::Release(Control control) {
    bool& held = IsLeftGroup(control) ? leftSideButtonPressed : rightSideButtonPressed;
    if (!held) return;
    held = false;
    ApplyRelease(control);
}

// A key's press also overrides the other controls of its group: stop lifts
// the accelerator (and the boost), go lifts the brake, boost lifts stop.
void CartController::ApplyPress(Control control, bool fromKey) {
    // The left group drives the cart; past the finish it only rolls out.
    if (IsLeftGroup(control) && IsRaceOver()) return;
    switch (control) {
        case Control::Stop:
            stopButtonPressed = true;
            if (fromKey) isDriving = isBoosting = false;
            break;
        case Control::Go:
            isDriving = true;
            if (fromKey) isBraking = false;
            break;
        case Control::Boost:
            isDriving = true;
            isBoosting = true;
            if (fromKey) stopButtonPressed = false;
            break;
        case Control::Left:
            bodyTorque = -settings_.maxBodyTorque;
            break;
        case Control::Right:
            bodyTorque = settings_.maxBodyTorque;
            break;
        case Control::JumpControl:
            break;
    }
}

void CartController::ApplyRelease(Control control) {
    switch (control) {
        case Control::Stop:
            stopButtonPressed = false;
            isBraking = false;
            isReversing = false;
            break;
        case Control::Go:
            isDriving = false;
            break;
        case Control::Boost:
            isDriving = false;
            isBoosting = false;
            break;
        case Control::Left:
        case Control::Right:
            bodyTorque = 0;
            break;
        case Control::JumpControl:
            Jump();
            break;
    }
}

}  // namespace Controller
