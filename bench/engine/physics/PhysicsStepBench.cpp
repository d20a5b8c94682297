// Cost of one physics step of a cart on four wheels over a 4000-triangle
// hilly track: through the engine's components and PhysicsWorld, against a
// bare Bullet world with the same bodies and Bullet's own raycast vehicle.
// The last line prints the ratio of the two (the target is at most 1.5).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Shapes.h"
#include "engine/physics/WheelCollider.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kMass = 1500;
constexpr float kMotorTorque = 150;  // N·m per wheel: about 11 m/s after a run
constexpr int kStepsBetweenResets = 500;
const engine::WheelColliderSettings kWheel;
const btVector3 kMounts[4] = {
    {-0.8f, 0.5f, 1.2f}, {0.8f, 0.5f, 1.2f}, {-0.8f, 0.5f, -1.2f}, {0.8f, 0.5f, -1.2f}};

// 1000 rows along z, two cells across: 4000 triangles of rolling hills.
struct TrackMesh {
    std::vector<engine::Vector3> vertices;
    std::vector<int> indices;
};

// Gentle enough that neither cart leaves the ground or scrapes its body:
// the two must do the same work for the figures to compare.
float HillHeight(float z) { return 0.6f * std::sin(z / 25.0f) + 0.1f * std::sin(z / 7.0f); }

TrackMesh MakeTrack() {
    TrackMesh mesh;
    constexpr int kRows = 1000;
    for (int i = 0; i <= kRows; ++i) {
        float z = static_cast<float>(i);
        for (float x : {-10.0f, 0.0f, 10.0f}) mesh.vertices.push_back({x, HillHeight(z), z});
    }
    for (int i = 0; i < kRows; ++i) {
        for (int j = 0; j < 2; ++j) {
            int v = 3 * i + j;
            mesh.indices.insert(mesh.indices.end(), {v, v + 3, v + 1, v + 1, v + 3, v + 4});
        }
    }
    return mesh;
}

float StartHeight() { return HillHeight(10) + 0.3f; }

// Bullet's default vehicle ray caster also hits the chassis (the mounts sit
// inside the body box) and triggers; like the game's wheels, see the track only.
class TrackOnlyRaycaster : public btVehicleRaycaster {
  public:
    TrackOnlyRaycaster(btCollisionWorld& world, const btCollisionObject& track)
        : world_(world), track_(track) {}

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        struct OnlyTrack : btCollisionWorld::ClosestRayResultCallback {
            OnlyTrack(const btVector3& a, const btVector3& b, const btCollisionObject* t)
                : ClosestRayResultCallback(a, b), track(t) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return proxy->m_clientObject == track;
            }
            const btCollisionObject* track;
        } ray(from, to, &track_);
        world_.rayTest(from, to, ray);
        if (!ray.hasHit()) return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        result.m_distFraction = ray.m_closestHitFraction;
        return const_cast<btCollisionObject*>(&track_);
    }

  private:
    btCollisionWorld& world_;
    const btCollisionObject& track_;
};

// The reference: Bullet alone, the same cart on btRaycastVehicle.
class BareWorld {
  public:
    BareWorld()
        : dispatcher_(&configuration_),
          world_(&dispatcher_, &broadphase_, &solver_, &configuration_),
          raycaster_(world_, track_) {
        TrackMesh mesh = MakeTrack();
        std::vector<btVector3> points;
        for (engine::Vector3 v : mesh.vertices) points.emplace_back(v.x, v.y, v.z);
        trackShape_ = engine::physics::MakeTrackMesh(points, mesh.indices);
        track_.setCollisionShape(trackShape_.get());
        world_.addCollisionObject(&track_);

        chassisShape_.addChildShape(btTransform(btQuaternion::getIdentity(), {0, 0.6f, 0}), &box_);
        btVector3 inertia;
        chassisShape_.calculateLocalInertia(kMass, inertia);
        chassis_ = std::make_unique<btRigidBody>(kMass, nullptr, &chassisShape_, inertia);
        chassis_->setActivationState(DISABLE_DEACTIVATION);
        chassis_->setLinearFactor({0, 1, 1});
        chassis_->setAngularFactor({1, 0, 0});
        world_.addRigidBody(chassis_.get());

        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = kWheel.spring / kMass;
        tuning.m_suspensionCompression = kWheel.damper / kMass;
        tuning.m_suspensionDamping = kWheel.damper / kMass;
        tuning.m_frictionSlip = kWheel.forwardFriction;
        tuning.m_maxSuspensionTravelCm = kWheel.suspensionDistance * 100;
        tuning.m_maxSuspensionForce = 1e9f;
        vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis_.get(), &raycaster_);
        vehicle_->setCoordinateSystem(0, 1, 2);
        for (int i = 0; i < 4; ++i) {
            vehicle_->addWheel(kMounts[i], {0, -1, 0}, {-1, 0, 0}, kWheel.suspensionDistance,
                               kWheel.radius, tuning, i < 2);
            vehicle_->applyEngineForce(kMotorTorque / kWheel.radius, i);
        }
        world_.addAction(vehicle_.get());
        Reset();
    }
    ~BareWorld() {
        world_.removeAction(vehicle_.get());
        world_.removeRigidBody(chassis_.get());
        world_.removeCollisionObject(&track_);
    }

    void Step() { world_.stepSimulation(kStep, 0, kStep); }
    void Reset() {
        chassis_->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), {0, StartHeight(), 10}));
        chassis_->setLinearVelocity({0, 0, 0});
        chassis_->setAngularVelocity({0, 0, 0});
        vehicle_->resetSuspension();
    }
    float z() const { return chassis_->getWorldTransform().getOrigin().z(); }
    int Grounded() const {
        int n = 0;
        for (int i = 0; i < 4; ++i)
            n += vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
        return n;
    }

  private:
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::shared_ptr<btCollisionShape> trackShape_;
    btCollisionObject track_;
    TrackOnlyRaycaster raycaster_;
    btBoxShape box_{btVector3(0.9f, 0.3f, 1.6f)};
    btCompoundShape chassisShape_;
    std::unique_ptr<btRigidBody> chassis_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
};

// The same scene through the engine: a track object, "cart_root" with its
// Rigidbody, a child box collider and four wheel colliders.
class GameWorld {
  public:
    GameWorld() {
        engine::Log::SetEchoToStderr(false);
        TrackMesh mesh = MakeTrack();
        engine_.CreateObject("Track").AddComponent<engine::TrackMeshCollider>(mesh.vertices,
                                                                              mesh.indices);
        engine::GameObject& root = engine_.CreateObject("cart_root");
        body_ = &root.AddComponent<engine::Rigidbody>(engine::RigidbodySettings{
            .mass = kMass,
            .sleepThreshold = 0,
            .constraints = engine::RigidbodyConstraints::FreezePositionX |
                           engine::RigidbodyConstraints::FreezeRotationY |
                           engine::RigidbodyConstraints::FreezeRotationZ});
        engine::GameObject& box = root.AddChild("Body");
        box.transform().SetLocalPosition({0, 0.6f, 0});
        box.AddComponent<engine::BoxCollider>(engine::Vector3{1.8f, 0.6f, 3.2f});
        for (const btVector3& m : kMounts) {
            engine::GameObject& wheel = root.AddChild("Wheel");
            wheel.transform().SetLocalPosition({m.x(), m.y(), m.z()});
            wheels_.push_back(&wheel.AddComponent<engine::WheelCollider>(kWheel));
            wheels_.back()->SetMotorTorque(kMotorTorque);
        }
        world_ = &engine_.GetSubsystem<engine::PhysicsWorld>();
        Reset();
    }

    void Step() {
        world_->PhysicsStep(kStep);
        world_->AfterPhysicsStep();
    }
    void Frame() { engine_.RunFrame(kStep); }
    void Reset() {
        body_->SetPosition({0, StartHeight(), 10});
        body_->SetRotation(engine::Quaternion::Identity());
        body_->SetVelocity({});
        body_->SetAngularVelocity({});
    }
    float z() const { return body_->position().z; }
    int Grounded() const {
        int n = 0;
        for (const engine::WheelCollider* w : wheels_) n += w->isGrounded() ? 1 : 0;
        return n;
    }

  private:
    engine::Engine engine_;
    engine::PhysicsWorld* world_ = nullptr;
    engine::Rigidbody* body_ = nullptr;
    std::vector<engine::WheelCollider*> wheels_;
};

template <class World, void (World::*Advance)()>
void RunSteps(benchmark::State& state) {
    World world;
    int steps = 0;
    float travelled = 0;
    double grounded = 0;
    for (auto _ : state) {
        (world.*Advance)();
        grounded += world.Grounded();
        if (++steps % kStepsBetweenResets == 0) {
            travelled += world.z() - 10;
            world.Reset();
        }
    }
    // Both carts must drive alike (distance per run, wheels down) for the
    // times to compare; a cart that fell off or stood still would not.
    state.counters["metres_per_run"] = travelled / std::max(1, steps / kStepsBetweenResets);
    state.counters["wheels_down"] = grounded / std::max(1, steps);
}

void BareBulletStep(benchmark::State& state) { RunSteps<BareWorld, &BareWorld::Step>(state); }
void GamePhysicsStep(benchmark::State& state) { RunSteps<GameWorld, &GameWorld::Step>(state); }
// The whole engine frame of one physics step (loop, component calls, physics).
void GameFrameOfOneStep(benchmark::State& state) { RunSteps<GameWorld, &GameWorld::Frame>(state); }

BENCHMARK(BareBulletStep);
BENCHMARK(GamePhysicsStep);
BENCHMARK(GameFrameOfOneStep);

// Prints the runs as usual, then the ratio of the game's step to Bullet's
// (of the medians when repeated).
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name.empty() || run.aggregate_name == "median") {
                nanoseconds_[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        double bare = nanoseconds_["BareBulletStep"];
        if (bare <= 0) return;
        for (const char* name : {"GamePhysicsStep", "GameFrameOfOneStep"}) {
            if (nanoseconds_.contains(name))
                std::printf("%s / BareBulletStep = %.2f\n", name, nanoseconds_[name] / bare);
        }
    }

  private:
    std::map<std::string, double> nanoseconds_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
