#pragma once

#include <string>
#include <vector>

#include "engine/physics/Colliders.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "tests/support/EngineFixture.h"

namespace engine::testing {

// Writes down every contact and trigger call its object gets.
class ContactLog : public Component {
  public:
    void OnCollisionEnter(const Collision& c) override {
        Note("enter", c);
        enterImpulse = c.impulseMagnitude;
        enterImpulseY = c.impulse.y;
        if (!c.contacts.empty()) enterNormalY = c.contacts.front().normal.y;
    }
    void OnCollisionStay(const Collision& c) override { Note("stay", c); }
    void OnCollisionExit(const Collision& c) override { Note("exit", c); }
    void OnTriggerEnter(Collider& other) override {
        events.push_back("trigger-enter " + other.gameObject().name());
    }
    void OnTriggerExit(Collider& other) override {
        events.push_back("trigger-exit " + other.gameObject().name());
    }

    int Count(const std::string& event) const {
        int n = 0;
        for (const std::string& e : events) n += e == event ? 1 : 0;
        return n;
    }

    std::vector<std::string> events;
    float enterImpulse = 0, enterImpulseY = 0, enterNormalY = 0;

  private:
    void Note(const char* what, const Collision& c) {
        // Collapse runs of stays so sequences read as enter, stay, exit.
        std::string e = std::string(what) + " " + c.gameObject->name();
        if (e.starts_with("stay") && !events.empty() && events.back() == e) return;
        events.push_back(e);
    }
};

// The engine fixture with a flat track and carts of the game's shape, on a
// clock that runs one physics step per frame.
class PhysicsSceneTest : public EngineFixture {
  protected:
    void Seconds(double seconds) { engine.Advance(seconds, Time::fixedDeltaTime); }
    PhysicsWorld& world() { return engine.GetSubsystem<PhysicsWorld>(); }

    // A flat 400 m × 20 m strip at y = 0 along z, tagged "Track".
    GameObject& AddTrack() {
        GameObject& track = engine.CreateObject("Track");
        track.SetTag("Track");
        std::vector<Vector3> vertices;
        std::vector<int> indices;
        constexpr int kCells = 80;
        for (int i = 0; i <= kCells; ++i) {
            float z = -200 + 400.0f * i / kCells;
            vertices.insert(vertices.end(), {{-10, 0, z}, {10, 0, z}});
        }
        for (int i = 0; i < kCells; ++i) {
            int v = 2 * i;
            indices.insert(indices.end(), {v, v + 2, v + 1, v + 1, v + 2, v + 3});
        }
        track.AddComponent<TrackMeshCollider>(vertices, indices);
        return track;
    }

    // The cart's layout: "cart_root" with the body, a child box collider
    // "Body", and four wheel colliders under "TireColliderTransform".
    GameObject& AddCart(Vector3 at) {
        GameObject& root = engine.CreateObject("cart_root");
        root.transform().SetPosition(at);
        root.AddComponent<Rigidbody>(RigidbodySettings{.mass = 1500, .sleepThreshold = 0});
        GameObject& body = root.AddChild("Body");
        body.transform().SetLocalPosition({0, 0.6f, 0});
        body.AddComponent<BoxCollider>(Vector3{1.8f, 0.6f, 3.2f});
        GameObject& tires = root.AddChild("TireColliderTransform");
        tires.transform().SetLocalPosition({0, 0.5f, 0});
        const char* names[4] = {"TCFrontLeft", "TCFrontRight", "TCBackLeft", "TCBackRight"};
        const Vector3 at4[4] = {
            {-0.8f, 0, 1.2f}, {0.8f, 0, 1.2f}, {-0.8f, 0, -1.2f}, {0.8f, 0, -1.2f}};
        for (int i = 0; i < 4; ++i) {
            GameObject& wheel = tires.AddChild(names[i]);
            wheel.transform().SetLocalPosition(at4[i]);
            wheel.AddComponent<WheelCollider>();
        }
        return root;
    }

    static std::vector<WheelCollider*> WheelsOf(GameObject& cart) {
        return cart.GetComponentsInChildren<WheelCollider>();
    }
};

}  // namespace engine::testing
