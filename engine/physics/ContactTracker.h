#pragma once

#include <LinearMath/btVector3.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class btDispatcher;
class btPersistentManifold;

namespace engine::physics {

class Simulation;

// Names the game-side owner of a shape (a collider); 0 is no shape.
using ShapeTag = std::uint32_t;

enum class ContactPhase : std::uint8_t { Begin, Stay, End };

struct ContactPointInfo {
    btVector3 point;   // world, midway between the two surfaces
    btVector3 normal;  // world, pointing from shape b toward shape a
    float separation;  // m, negative when the shapes overlap
    float impulse;     // N·s applied along the normal in this step
};

// One pair of shapes in touch, or just out of it. `a` is the lower tag.
struct ContactReport {
    ContactPhase phase;
    bool isTrigger;
    ShapeTag a, b;
    btVector3 impulse;           // total impulse on a in this step, N·s; b got the opposite
    btVector3 relativeVelocity;  // velocity of a's body minus b's, before the step, m/s
    std::uint32_t firstPoint;    // into ContactTracker::points()
    std::uint32_t pointCount;    // none for triggers and for End
};

// Reads every contact manifold once per step and diffs the touching pairs
// against the previous step: Begin and End for every pair, Stay for solid
// pairs that go on touching. Trigger pairs count as touching on overlap only;
// solid pairs on any contact point Bullet keeps (it drops points past its
// breaking distance of a few centimetres). Speculative contacts (a fast body
// held short of what it would hit, SweptContacts.h) touch nothing yet, but
// the impulse they applied and the speed the pair met at belong to the hit,
// so both are carried into the pair's Begin.
class ContactTracker {
  public:
    static constexpr int kMaxPointsPerPair = 8;

    // `speculative` lists the manifolds of this step's speculative contacts.
    void Update(btDispatcher& dispatcher, const Simulation& simulation,
                std::span<btPersistentManifold* const> speculative);

    const std::vector<ContactReport>& reports() const { return reports_; }
    const std::vector<ContactPointInfo>& points() const { return points_; }

  private:
    struct Pair {
        ShapeTag a, b;
        bool isTrigger;
        bool isTouching;
        bool isApproaching;  // only speculative points
        btVector3 impulse;
        btVector3 relativeVelocity;
        int pointCount;
        std::array<ContactPointInfo, kMaxPointsPerPair> points;

        bool operator<(const Pair& o) const;
    };
    struct Key {
        ShapeTag a, b;
        bool isTrigger;
    };

    struct Approach {
        ShapeTag a, b;
        btVector3 impulse;
        btVector3 relativeVelocity;
    };

    Pair& FindOrAdd(ShapeTag a, ShapeTag b, bool isTrigger);
    void CarryApproaches();
    void Report(ContactPhase phase, const Pair* current, const Key& key);

    std::vector<Pair> current_;
    std::vector<Key> previous_;
    std::vector<Key> next_;
    std::vector<Approach> approaching_;  // solid pairs held short of touching in the last step
    std::vector<Approach> nextApproaching_;
    std::vector<ContactReport> reports_;
    std::vector<ContactPointInfo> points_;
};

}  // namespace engine::physics
