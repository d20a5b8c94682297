// The cart's cost headless: a whole race driven by the bot, and one physics
// step of the game against a bare Bullet world stepping the same bodies.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "cart/CartDebug.h"
#include "content/tracks/GroundProfile.h"
#include "content/tracks/TrackDefinition.h"
#include "content/tracks/TrackGeometry.h"
#include "race/TimerController.h"
#include "tests/support/game/RaceFixture.h"

namespace {
constexpr const char* kLongTrack = "RING3";
constexpr int kLongTrackLevel = 7;
// Both step benchmarks advance by this same step, which makes their times comparable.
constexpr float kStep = engine::Time::fixedDeltaTime;

using Clock = std::chrono::steady_clock;

// A race on the long track, started, with the bot at the controls.
std::unique_ptr<TestRace> StartBotRace() {
    auto race = std::make_unique<TestRace>();
    race->SetUpRace(kLongTrack, {.partLevel = kLongTrackLevel});
    // The bot is switched on before the start is pressed, so it already has the controls when the
    // countdown ends.
    Controller::CartDebug::SetBotEnabled(race->engine, true);
    race->PressStart();
    race->RunCountdown();
    return race;
}

// From "GO" to the finish, `stepsPerFrame` physics steps in each frame.
void BM_BotRaceOnTheLongTrack(benchmark::State& state) {
    const int stepsPerFrame = static_cast<int>(state.range(0));
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        // Setting up the race is kept out of the measured time; the separate clock below likewise
        // covers only the driving loop.
        state.PauseTiming();
        auto race = StartBotRace();
        state.ResumeTiming();
        const auto start = Clock::now();
        double seconds = 0;
        while (race->timer().isTiming) {
            race->engine.RunFrame(kStep * static_cast<float>(stepsPerFrame));
            // Adds the time asked of the engine, so a frame of three steps counts as 3 * kStep.
            seconds += kStep * stepsPerFrame;
        }
        wall += std::chrono::duration<double>(Clock::now() - start).count();
        simulated += seconds;
        state.PauseTiming();
        // Destroyed by hand while timing is paused; at the end of the scope its teardown would be
        // measured too.
        race.reset();
        state.ResumeTiming();
    }
    // A value of 20 means that twenty seconds of racing took one second of wall time.
    state.counters["simulated_s_per_wall_s"] = simulated / wall;
    state.counters["race_s"] = simulated / static_cast<double>(state.iterations());
}
// Whole races are long, so the count is fixed at three instead of being left to the library.
BENCHMARK(BM_BotRaceOnTheLongTrack)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(3);

// One frame with one physics step in the middle of the long race: every
// component's step, Bullet, the contact reports and the frame updates.
void BM_GameStep(benchmark::State& state) {
    auto race = StartBotRace();
    int steps = 0;
    for (auto _ : state) {
        race->engine.RunFrame(kStep);
        // A race that has finished or run 3000 steps is replaced, so the samples stay within a
        // race being driven.
        if (++steps == 3000 || !race->timer().isTiming) {
            state.PauseTiming();
            race = StartBotRace();
            steps = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_GameStep)->Unit(benchmark::kMicrosecond);

// The same bodies in Bullet alone: the track's ground meshes, the trigger
// boxes of the pick-ups, traps and finish line, the race's terrain trigger
// sphere, and the cart as a box on Bullet's own ray-cast vehicle.
class BareWorld {
  public:
    explicit BareWorld(const content::tracks::TrackDefinition& track)
        : dispatcher_(&configuration_),
          world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
        world_.setGravity({0, -5, 0});
        // Statics never move: their bounds are not refreshed each step.
        world_.setForceUpdateAllAabbs(false);
        for (const auto& piece : track.pieces) AddGround(piece);
        for (const auto& fuel : track.fuel) AddTrigger({1.6f, 1.6f, 1.6f}, {0, 1, fuel.z});
        // The box is 10 high and centred 5 below yTop, so its top face lies at yTop: for yTop = 2
        // it spans -8 to 2.
        for (const auto& trap : track.traps)
            AddTrigger({4, 10, trap.zEnd - trap.zStart}, {0, trap.yTop - 5, trap.zStart});
        AddTrigger({13.5f, 80, 1}, {-4, 35, track.finishZ});
        // The size is ignored here because a shape is passed in. The pointer is kept so that Step
        // can move the sphere.
        terrain_ = AddTrigger({1, 1, 1}, {0, 0, 0}, std::make_unique<btSphereShape>(120.0f));
        AddCart();
    }
    // The members declared after world_ are destroyed before it, so the vehicle and bodies must be
    // taken out of the world while they still exist.
    ~BareWorld() {
        world_.removeAction(vehicle_.get());
        // Runs from the end because a removal shortens the array; counting upwards would skip
        // objects.
        for (int i = world_.getNumCollisionObjects() - 1; i >= 0; --i) {
            world_.removeCollisionObject(world_.getCollisionObjectArray()[i]);
        }
    }

    void Step() {
        for (int w = 0; w < 4; ++w) vehicle_->applyEngineForce(900, w);
        // The sphere is brought to the cart's height and distance before the step, so this step's
        // overlaps are found around the cart's current place. Its x stays 0.
        btTransform at = terrain_->getWorldTransform();
        at.setOrigin({0, cart_->getWorldTransform().getOrigin().y(),
                      cart_->getWorldTransform().getOrigin().z()});
        terrain_->setWorldTransform(at);
        // With 0 as the maximum of substeps, Bullet makes one step of exactly the time given,
        // without saving up remainders or interpolating.
        world_.stepSimulation(kStep, 0, kStep);
    }
    float cartZ() const { return cart_->getWorldTransform().getOrigin().z(); }

  private:
    void AddGround(const content::tracks::TrackPiece& piece) {
        const content::tracks::GroundProfile ground(piece);
        engine::Mesh mesh = content::tracks::BuildGroundCollision(ground, {});
        // Bullet keeps raw pointers into these buffers, so they live in members. The outer vectors
        // may grow, since moving an inner vector keeps its storage, but an inner one must not be
        // resized once its mesh is built.
        auto& vertices = vertices_.emplace_back();
        for (const auto& p : mesh.positions) vertices.insert(vertices.end(), {p.x, p.y, p.z});
        auto& indices = indices_.emplace_back(mesh.indices.begin(), mesh.indices.end());
        // Counts are in triangles and vertices, strides in bytes: 12 indices make 4 triangles, and
        // 24 floats make 8 vertices.
        auto array = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
            static_cast<int>(vertices.size() / 3), vertices.data(), 3 * sizeof(btScalar));
        auto shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
        // A static rigid body: Bullet's vehicle rays only stand on rigid bodies.
        auto object = std::make_unique<btRigidBody>(0, nullptr, shape.get());
        // Ground collides with everything but other statics, so neighbouring pieces are never
        // tested against each other.
        world_.addRigidBody(object.get(), btBroadphaseProxy::StaticFilter,
                            btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        arrays_.push_back(std::move(array));
        shapes_.push_back(std::move(shape));
        objects_.push_back(std::move(object));
    }

    btCollisionObject* AddTrigger(btVector3 size, btVector3 at,
                                  std::unique_ptr<btCollisionShape> shape = nullptr) {
        // btBoxShape takes half extents, so a size of 1.6 becomes 0.8 either way from the centre.
        if (!shape) shape = std::make_unique<btBoxShape>(size * 0.5f);
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        // Overlaps are still detected, but nothing is pushed back.
        object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        // Sensors meet the moving bodies only, as the game's filter has them.
        world_.addCollisionObject(object.get(), btBroadphaseProxy::SensorTrigger,
                                  btBroadphaseProxy::DefaultFilter);
        shapes_.push_back(std::move(shape));
        objects_.push_back(std::move(object));
        // The world and the caller hold plain pointers; objects_ is the owner, and its growth
        // moves only the unique_ptrs, not the objects.
        return objects_.back().get();
    }

    void AddCart() {
        // Half extents again: the box measures 1.3 by 0.55 by 2.5.
        auto box = std::make_unique<btBoxShape>(btVector3(0.65f, 0.275f, 1.25f));
        auto compound = std::make_unique<btCompoundShape>();
        // The body's origin is its centre of mass, so raising the box by 0.45 inside a compound
        // puts that centre below the box.
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), {0, 0.45f, -0.05f}),
                                box.get());
        btVector3 inertia;
        compound->calculateLocalInertia(1000, inertia);
        motion_ = std::make_unique<btDefaultMotionState>(
            btTransform(btQuaternion::getIdentity(), {0, 0.35f, 0}));
        cart_ = std::make_unique<btRigidBody>(1000, motion_.get(), compound.get(), inertia);
        // A sleeping cart would make later steps cheaper and spoil the measurement.
        cart_->setActivationState(DISABLE_DEACTIVATION);
        // Movement is limited to y and z and turning to the x axis, so the cart can climb and
        // pitch but not drift sideways, steer or roll.
        cart_->setLinearFactor({0, 1, 1});
        cart_->setAngularFactor({1, 0, 0});
        world_.addRigidBody(cart_.get());
        tuning_.m_suspensionStiffness = 45;  // per kilogram of the chassis, as Bullet counts it
        tuning_.m_suspensionDamping = 4;
        tuning_.m_suspensionCompression = 3;
        tuning_.m_frictionSlip = 1.2f;
        tuning_.m_maxSuspensionForce = 20000;
        raycaster_ = std::make_unique<btDefaultVehicleRaycaster>(&world_);
        vehicle_ = std::make_unique<btRaycastVehicle>(tuning_, cart_.get(), raycaster_.get());
        // Right is x, up is y and forward is z, which agrees with the downward suspension and the
        // x axle given to the wheels below.
        vehicle_->setCoordinateSystem(0, 1, 2);
        // At rest length a wheel reaches 0.3 - 0.3 - 0.4 = -0.4 from the origin. The cart starts
        // at 0.35, so over ground at height 0 the springs begin compressed by 0.05.
        for (float x : {-0.8f, 0.8f}) {
            for (float z : {1.05f, -1.05f}) {
                vehicle_->addWheel({x, 0.3f, z}, {0, -1, 0}, {-1, 0, 0}, 0.3f, 0.4f, tuning_,
                                   z > 0);
            }
        }
        // As an action the vehicle is updated inside stepSimulation; the destructor takes it out
        // again.
        world_.addAction(vehicle_.get());
        // The compound does not own its child, so both shapes are stored. They are moved last
        // because the code above still needs their pointers.
        shapes_.push_back(std::move(box));
        shapes_.push_back(std::move(compound));
    }

    // The order of these members matters: world_ refers to the four above it, so they must be
    // built before it and outlive it.
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::vector<std::vector<btScalar>> vertices_;
    std::vector<std::vector<int>> indices_;
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> arrays_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::unique_ptr<btDefaultMotionState> motion_;
    std::unique_ptr<btRigidBody> cart_;
    btCollisionObject* terrain_ = nullptr;
    btRaycastVehicle::btVehicleTuning tuning_;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
};

void BM_BareBulletStep(benchmark::State& state) {
    const auto& track = *content::tracks::FindBuiltInTrack(kLongTrack);
    auto world = std::make_unique<BareWorld>(track);
    int steps = 0;
    for (auto _ : state) {
        world->Step();
        // The same limit as in BM_GameStep. The new world is built before the old one is
        // destroyed, both while timing is paused.
        if (++steps == 3000) {
            state.PauseTiming();
            world = std::make_unique<BareWorld>(track);
            steps = 0;
            state.ResumeTiming();
        }
    }
    // Distance along the track since the latest rebuild, a quick check that the cart was really
    // driving.
    state.counters["cart_z"] = world->cartZ();
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
