/*
 * Carries a component through its active life and ties its routines and event connections to it.
 * Activate and Deactivate use awoken_ and live_ to run Awake once and to pair each OnEnable with
 * one OnDisable, and they tell the engine's lists about the change.
 */
#include "engine/Component.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

Component::~Component() { StopAllRoutines(); }

void Component::KeepConnection(Connection connection) {
    // Events that dropped their listeners leave dead connections behind.
    std::erase_if(connections_, [](const Connection& c) { return !c.isConnected(); });
    connections_.push_back(std::move(connection));
}

Transform& Component::transform() const { return owner_->transform(); }

Engine& Component::engine() const { return owner_->engine(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && !owner_->isDestroyed() && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Under an inactive object just the flag changes; Activate reads it later.
    if (!owner_->activeInHierarchy()) return;
    if (enabled) {
        Activate();
    } else {
        Deactivate();
    }
}

void Component::Activate() {
    if (!awoken_) {
        awoken_ = true;
        Awake();
    }
    // Checked after Awake, which may itself have disabled the component or switched its object
    // off.
    if (enabled_ && !live_ && owner_->activeInHierarchy()) {
        live_ = true;
        engine().activated_.push_back(this);
        if (!started_) engine().pendingStarts_.push_back(this);
        OnEnable();
    }
}

void Component::Deactivate() {
    if (!live_) return;
    live_ = false;
    engine().listsNeedPruning_ = true;
    StopAllRoutines();
    OnDisable();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto state = std::make_shared<RoutineState>();
    state->engine = &engine();
    state->root = h;
    state->current = h;
    h.promise().state = state;
    RoutineHandle handle(state);
    // Drops finished routines, so a component that starts many does not pile up handles.
    std::erase_if(routines_, [](const RoutineHandle& r) { return !r.IsRunning(); });
    routines_.push_back(handle);
    engine().AddRoutine(state);
    // The routine is registered before its first step, so a StopAllRoutines call made during that
    // step reaches it.
    state->Resume();
    return handle;
}

void Component::StopAllRoutines() {
    for (RoutineHandle& r : routines_) r.Stop();
    routines_.clear();
}

}  // namespace engine
