#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Settings.h"

namespace engine {

// Clock of the game. Headless it is simulated; in the window it follows the
// wall clock. Inside a physics step `deltaTime` is the step length.
struct Time {
    double time = 0;              // game seconds since start
    float deltaTime = 0;          // this frame's (or this step's) length
    float unscaledFrameTime = 0;  // this frame's length, even inside a step
    double fixedTime = 0;         // game time of the last physics step
    uint64_t frameCount = 0;
    uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
    static constexpr float fixedDeltaTime = 0.02f;  // seconds, for every client
};

enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

// A service woven into the loop (physics, HTTP, audio, rendering). Each
// hook runs at the moment its comment names; see Engine::RunFrame.
class Subsystem {
  public:
    virtual ~Subsystem() = default;
    // Start of each frame, before any physics step (HTTP completions here).
    virtual void FrameBegin() {}
    // After the components' FixedUpdate: move the world by one step.
    virtual void PhysicsStep(float /*dt*/) {}
    // After PhysicsStep: deliver contact and trigger reports.
    virtual void AfterPhysicsStep() {}
    // End of the frame, after destroys (audio time, rendering).
    virtual void FrameEnd() {}
    // An object is about to be freed (after its components' OnDestroy).
    virtual void OnObjectDestroyed(GameObject&) {}
};

// The host engine: scene tree, loop, timed sequences and services.
//
// One frame (RunFrame):
//   1. subsystems' FrameBegin (HTTP completions, input already fed)
//   2. every physics step now due, each: pending Start calls, components'
//      FixedUpdate, physics world step, contact and trigger reports
//   3. pending Start calls, components' Update
//   4. timed sequences whose wait is over
//   5. deferred destroys
//   6. subsystems' FrameEnd (audio, render); input edges cleared
class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const Time& time() const { return time_; }
    Input& input() { return input_; }

    // Frames per second the window loop aims at (the game asks for 240).
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    void RunFrame(float frameSeconds);
    // Runs `seconds` of game time in frames of `frameSeconds`, as fast as
    // the machine allows.
    void Advance(double seconds, float frameSeconds = 1.0f / 60.0f);

    // Scenes.
    void RegisterScene(std::string name, SceneBuilder builder);
    // Starts loading a scene on top of the loaded ones; it completes over
    // the next frames.
    std::shared_ptr<const SceneLoad> LoadSceneAdditive(std::string_view name);
    // Loads a scene right now (the first scene of the game, tests).
    Scene& LoadSceneNow(std::string_view name);
    Scene* GetScene(std::string_view name) const;
    // The scene new objects without a parent go to.
    Scene& defaultScene();

    // Templates: named blueprints; an instance is named `name + "(Clone)"`.
    void RegisterTemplate(std::string name, TemplateBuilder builder);
    bool HasTemplate(std::string_view name) const;
    GameObject& Instantiate(std::string_view templateName, GameObject* parent = nullptr);
    // A new empty root object in the default scene.
    GameObject& CreateObject(std::string name);

    // Look-ups over every loaded scene and the surviving objects.
    // By name or tag: active objects only; nullptr when none.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // "Root/Child/Grandchild": the first root of that name, then children,
    // inactive ones included.
    GameObject* FindPath(std::string_view path) const;
    // Like FindPath, but a missing object is a fault of the scene data.
    GameObject& RequirePath(std::string_view path) const;
    template <class T>
    T* FindObjectOfType() const {
        T* found = nullptr;
        ForEachObject([&](GameObject& o) {
            if (!found && o.activeInHierarchy()) found = o.GetComponent<T>();
        });
        return found;
    }

    // Destroy at the end of this frame (the object stays readable until then).
    void Destroy(GameObject& object);
    // Destroy now; never on an object whose code is running further up.
    void DestroyImmediate(GameObject& object);

    // Application life notifications, delivered to active components.
    void NotifyPause(bool paused);
    void NotifyQuit();

    // settings.ini, read once: the host's (with the game's defaults filled
    // in), or else the data folder's file as it stands, on first use.
    const Settings& settings();
    void SetSettings(Settings settings) { settings_ = std::move(settings); }

    // The screen's size in pixels as the host last drew it; a game without
    // a window stands for a 1920 x 1080 screen.
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void SetScreenSize(int width, int height) {
        screenWidth_ = width;
        screenHeight_ = height;
    }

    NetworkReachability networkReachability() const { return reachability_; }
    void SetNetworkReachability(NetworkReachability r) { reachability_ = r; }

    template <class T>
    T* FindSubsystem() const {
        auto it = subsystems_.find(std::type_index(typeid(T)));
        return it == subsystems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // The engine's one T, made on first use with T(Engine&).
    template <class T>
    T& GetSubsystem() {
        if (T* t = FindSubsystem<T>()) return *t;
        auto made = std::make_unique<T>(*this);
        T& ref = *made;
        subsystemOrder_.push_back(made.get());
        subsystems_.emplace(std::type_index(typeid(T)), std::move(made));
        return ref;
    }

    void ForEachObject(const std::function<void(GameObject&)>& visit) const;
    // Like ForEachObject, but skips switched-off and destroyed objects with
    // everything below them: for walks that only care about what is shown.
    void ForEachActiveObject(const std::function<void(GameObject&)>& visit) const;
    // Objects that survive scene changes.
    const std::vector<std::unique_ptr<GameObject>>& survivors() const { return survivors_; }

  private:
    void RegisterComponent(Component& c);
    // Drops gone and switched-off components, and those whose Update or
    // FixedUpdate turned out to be the empty default, from the loop's lists.
    void PruneComponentLists();
    // Puts the components switched on since the last pass into the loop's
    // lists, at their place in creation order.
    void ListActivatedComponents();
    void UnregisterComponent(Component& c);
    void RunPendingStarts();
    void RunFixedStep();
    void RunRoutines();
    void FlushDestroys();
    void FreeObject(GameObject& object);
    void StepSceneLoads();
    void AddRoutine(std::shared_ptr<RoutineState> state) { routines_.push_back(std::move(state)); }
    void AdoptSurvivor(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> ReleaseSurvivor(GameObject& object);
    // A snapshot of every root, for walks that run game code.
    std::vector<GameObject*> Roots() const;
    // The first non-null answer of `search` over the roots, in load order
    // then the survivors; for look-ups that run no game code.
    template <class Search>
    GameObject* SearchRoots(Search&& search) const;

    Time time_;
    Input input_;
    int targetFrameRate_ = 60;
    int screenWidth_ = 1920, screenHeight_ = 1080;
    NetworkReachability reachability_ = NetworkReachability::ViaLocalAreaNetwork;
    std::optional<Settings> settings_;
    std::map<std::string, SceneBuilder, std::less<>> sceneBuilders_;
    std::map<std::string, TemplateBuilder, std::less<>> templates_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // loaded, in load order
    std::vector<std::shared_ptr<SceneLoad>> loads_;
    std::vector<std::unique_ptr<GameObject>> survivors_;
    std::vector<Component*> components_;  // creation order; nullptr once gone
    // The live components in the same order, less those known not to act
    // each frame or step. Switched-off scenes hold most components, so the
    // loop walks only these.
    std::vector<Component*> updaters_, fixedUpdaters_;
    std::vector<Component*> activated_;  // switched on, not yet listed; nullptr once gone
    std::uint64_t nextComponentOrder_ = 0;
    bool listsNeedPruning_ = false;
    std::vector<Component*> pendingStarts_;  // live, not started yet; nullptr once gone
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<GameObject*> destroyQueue_;
    std::map<std::type_index, std::unique_ptr<Subsystem>> subsystems_;
    std::vector<Subsystem*> subsystemOrder_;

    friend class GameObject;
    friend class Component;
};

}  // namespace engine
