#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/Event.h"
#include "engine/Routine.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
class Collider;
struct Collision;

// Behaviour attached to a scene object. The engine calls the virtual
// operations at fixed moments; see Engine.h for the order within a frame.
//
// - Awake: once, when the component first finds its object active in the
//   hierarchy (at creation if it already is).
// - OnEnable / OnDisable: whenever it becomes active and enabled, or stops
//   being so (its object or a parent switched off, or `enabled` cleared).
// - Start: once, before its first FixedUpdate or Update.
// - FixedUpdate: each physics step, before the physics world moves.
// - Update: each frame, after the physics steps due.
// - Contact and trigger calls: after each physics step, for both objects.
// - OnDestroy: when its object is destroyed.
class Component {
  public:
    virtual ~Component();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The defaults note that they do nothing, so the loop stops calling them.
    virtual void FixedUpdate() { hasFixedUpdate_ = false; }
    virtual void Update() { hasUpdate_ = false; }
    virtual void OnDestroy() {}
    // Runs after this step's component code; do not destroy the other
    // object immediately here (a deferred Destroy is fine).
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    // Application life; `paused` is true on pause and false on resume.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Starts a timed sequence owned by this component: it runs at once up to
    // its first wait, and ends when stopped, when it returns, or when this
    // component stops being active and enabled or is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    // Wires a handler to another object's event for as long as this
    // component lives: destroying the component disconnects it, so the
    // handler never runs on a component that is gone.
    template <class... Args, class F>
    void Listen(Event<Args...>& event, F&& handler) {
        KeepConnection(event.Connect(std::forward<F>(handler)));
    }

  private:
    void KeepConnection(Connection connection);
    void Activate();
    void Deactivate();

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable has run without a matching OnDisable
    bool hasUpdate_ = true, hasFixedUpdate_ = true;
    std::uint64_t order_ = 0;  // creation order, which the loop calls in
    std::vector<RoutineHandle> routines_;
    std::vector<Connection> connections_;  // dropped with the component

    friend class GameObject;
    friend class Engine;
};

}  // namespace engine
