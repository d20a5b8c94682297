#pragma once

// Broadphase groups: every collision object is in exactly one group, and its
// mask names the groups it may touch. Bullet tests both directions, so the
// table below must stay symmetric.
//
//                 static  static   kinem.  kinem.   dynamic dynamic  wheel
//                 solid   trigger  solid   trigger  solid   trigger  ray
// static solid      -       -        -       x        x       x       x
// static trigger    -       -        x       x        x       x       -
// kinematic solid   -       x        -       x        x       x       x
// kinematic trig.   x       x        x       x        x       x       -
// dynamic solid     x       x        x       x        x       x       x
// dynamic trigger   x       x        x       x        x       x       -
//
// Static against static never meets, nor does a kinematic solid against a
// static or kinematic solid (neither would move); triggers meet everything
// that could enter them. Wheel rays see only solids. A body's triggers may
// narrow their mask to the static solids (a tire that only asks whether it
// is on the ground); Bullet pairs two objects only when each mask names the
// other's group, so narrowing one side is enough.
namespace engine::physics::filter {

enum Group : int {
    kStaticSolid = 1 << 0,
    kStaticTrigger = 1 << 1,
    kKinematicSolid = 1 << 2,
    kKinematicTrigger = 1 << 3,
    kDynamicSolid = 1 << 4,
    kDynamicTrigger = 1 << 5,
    kWheelRay = 1 << 6,
};

constexpr int kAnyTrigger = kStaticTrigger | kKinematicTrigger | kDynamicTrigger;
constexpr int kAnyMoving = kKinematicSolid | kKinematicTrigger | kDynamicSolid | kDynamicTrigger;
constexpr int kAnySolid = kStaticSolid | kKinematicSolid | kDynamicSolid;

constexpr int MaskOf(int group) {
    switch (group) {
        case kStaticSolid:
            return kKinematicTrigger | kDynamicSolid | kDynamicTrigger | kWheelRay;
        case kStaticTrigger:
            return kAnyMoving;
        case kKinematicSolid:
            return kStaticTrigger | kKinematicTrigger | kDynamicSolid | kDynamicTrigger | kWheelRay;
        case kKinematicTrigger:
            return kAnySolid | kAnyTrigger;
        case kDynamicSolid:
            return kAnySolid | kAnyTrigger | kWheelRay;
        case kDynamicTrigger:
            return kAnySolid | kAnyTrigger;
        case kWheelRay:
            return kAnySolid;
    }
    return 0;
}

constexpr int GroupOf(bool isStatic, bool isKinematic, bool isTrigger) {
    if (isStatic) return isTrigger ? kStaticTrigger : kStaticSolid;
    if (isKinematic) return isTrigger ? kKinematicTrigger : kKinematicSolid;
    return isTrigger ? kDynamicTrigger : kDynamicSolid;
}

// The table is symmetric: a meets b exactly when b meets a.
constexpr bool IsSymmetric() {
    for (int a = 1; a <= kWheelRay; a <<= 1) {
        for (int b = 1; b <= kWheelRay; b <<= 1) {
            if (((MaskOf(a) & b) != 0) != ((MaskOf(b) & a) != 0)) return false;
        }
    }
    return true;
}
static_assert(IsSymmetric());

}  // namespace engine::physics::filter
