#pragma once

#include <span>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    Vector3 point;     // world
    Vector3 normal;    // world, pointing from the other collider toward this one
    float separation;  // m, negative while the shapes overlap
    float impulse;     // N·s pushed along the normal in this step
};

// One collision as one of its two sides sees it. It lives for the callback
// only: copy what you need to keep, never the span.
struct Collision {
    GameObject* gameObject = nullptr;  // the other collider's object
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body; nullptr when static
    Collider* thisCollider =
        nullptr;                 // this side's collider (a child's, when its body's object is told)
    Vector3 impulse;             // total impulse on this side in this step, N·s
    float impulseMagnitude = 0;  // its length, N·s
    Vector3 relativeVelocity;  // this side's body velocity minus the other's, before the step, m/s
    std::span<const ContactPoint> contacts;  // first and last as Bullet keeps them; empty on exit
};

}  // namespace engine
