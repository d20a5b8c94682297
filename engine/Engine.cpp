/*
 * Runs the game loop and owns what it runs on: scenes and survivors own the root objects, while
 * the loop's lists hold plain pointers to components. Game code called from RunFrame may create,
 * wake or destroy things in the middle of a walk. So a component that goes is nulled in the lists
 * and not erased, newly woken ones wait in side lists, and destroyed objects wait in a queue.
 * These are worked off at fixed points between the walks.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/DataFolder.h"
#include "engine/TakeOwned.h"

namespace engine {

namespace {
// Frames a scene load takes; the builder runs on the last one.
constexpr int kSceneLoadFrames = 2;

bool IsDescendantOrSelf(const GameObject* object, const GameObject* ancestor) {
    for (const GameObject* o = object; o; o = o->parent()) {
        if (o == ancestor) return true;
    }
    return false;
}

void CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (const auto& child : object.children()) CollectSubtree(*child, out);
}
}  // namespace

Engine::Engine() = default;

Engine::~Engine() {
    // Teardown frees everything without game callbacks: the game is over,
    // and OnDestroy code would see half-freed neighbours.
    for (auto& r : routines_) r->DestroyFrames();
    routines_.clear();
    scenes_.clear();
    survivors_.clear();
    // GetSubsystem lists a subsystem only after its constructor returns, so one that fetched
    // another while being built stands behind it. Going backwards frees the dependent one first;
    // clearing the map would go by type order instead.
    for (auto it = subsystemOrder_.rbegin(); it != subsystemOrder_.rend(); ++it) {
        const auto& subsystem = **it;
        subsystems_.erase(std::type_index(typeid(subsystem)));
    }
}

void Engine::RunFrame(float frameSeconds) {
    ++time_.frameCount;
    time_.time += frameSeconds;
    time_.deltaTime = frameSeconds;
    time_.unscaledFrameTime = frameSeconds;

    StepSceneLoads();
    for (Subsystem* s : subsystemOrder_) s->FrameBegin();

    // Whole steps only: compare step counts, not sums of floats.
    while (static_cast<double>(time_.fixedStepCount + 1) * Time::fixedDeltaTime <=
           time_.time + 1e-9) {
        RunFixedStep();
    }

    // RunFixedStep leaves deltaTime at the step length, so Start and Update need the frame's
    // length put back.
    time_.deltaTime = frameSeconds;
    RunPendingStarts();
    ListActivatedComponents();
    // Entries are reached by index because Update may cause others to be nulled. c is read again
    // after its Update returns, so an object must not be destroyed immediately from its own code.
    for (size_t i = 0, n = updaters_.size(); i < n; ++i) {
        Component* c = updaters_[i];
        if (c && c->live_ && c->started_ && !c->owner_->isDestroyed_) {
            c->Update();
            listsNeedPruning_ |= !c->hasUpdate_;
        }
    }
    RunRoutines();
    FlushDestroys();
    for (Subsystem* s : subsystemOrder_) s->FrameEnd();
    input_.EndFrame();
    if (listsNeedPruning_) PruneComponentLists();
}

void Engine::RegisterComponent(Component& c) {
    c.order_ = nextComponentOrder_++;
    components_.push_back(&c);
}

// Shifts entries, so it must not run while a loop walks these lists by index. components_ loses
// only the gaps; the other two also lose switched-off components, which return through activated_.
void Engine::PruneComponentLists() {
    listsNeedPruning_ = false;
    std::erase(components_, nullptr);
    std::erase_if(updaters_, [](Component* c) { return !c || !c->live_ || !c->hasUpdate_; });
    std::erase_if(fixedUpdaters_,
                  [](Component* c) { return !c || !c->live_ || !c->hasFixedUpdate_; });
}

void Engine::ListActivatedComponents() {
    if (activated_.empty()) return;
    if (listsNeedPruning_) PruneComponentLists();  // the search below needs no gaps
    std::vector<Component*> batch;
    batch.swap(activated_);
    auto byOrder = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
    for (Component* c : batch) {
        if (!c || !c->live_) continue;
        for (auto [list, acts] : {std::pair{&updaters_, c->hasUpdate_},
                                  std::pair{&fixedUpdaters_, c->hasFixedUpdate_}}) {
            if (!acts) continue;
            // With orders 2, 5 and 9 listed, a component of order 7 goes in before 9.
            auto at = std::lower_bound(list->begin(), list->end(), c, byOrder);
            // A component switched off and on again before a prune is still listed; a second entry
            // would update it twice per frame.
            if (at == list->end() || *at != c) list->insert(at, c);
        }
    }
}

// fixedTime is multiplied out from the count, so rounding does not pile up over a long game. Start
// calls come before the listing, so components that Start code switches on still take part in this
// step.
void Engine::RunFixedStep() {
    ++time_.fixedStepCount;
    time_.fixedTime = static_cast<double>(time_.fixedStepCount) * Time::fixedDeltaTime;
    time_.inFixedStep = true;
    time_.deltaTime = Time::fixedDeltaTime;
    RunPendingStarts();
    ListActivatedComponents();
    for (size_t i = 0, n = fixedUpdaters_.size(); i < n; ++i) {
        Component* c = fixedUpdaters_[i];
        if (c && c->live_ && c->started_ && !c->owner_->isDestroyed_) {
            c->FixedUpdate();
            listsNeedPruning_ |= !c->hasFixedUpdate_;
        }
    }
    for (Subsystem* s : subsystemOrder_) s->PhysicsStep(Time::fixedDeltaTime);
    for (Subsystem* s : subsystemOrder_) s->AfterPhysicsStep();
    time_.inFixedStep = false;
}

// Runs whole frames only, so it can overshoot: 0.1 s in frames of 0.03 s takes four frames and
// ends at 0.12. frameSeconds must be above zero, or the loop does not end.
void Engine::Advance(double seconds, float frameSeconds) {
    double end = time_.time + seconds - 1e-9;
    while (time_.time < end) RunFrame(frameSeconds);
}

void Engine::RunPendingStarts() {
    // Start code may wake more components; they start in the same pass.
    while (!pendingStarts_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingStarts_);
        for (Component* c : batch) {
            if (c && c->live_ && !c->started_) {
                // Set before the call, so a component queued again during its own Start is not
                // started twice.
                c->started_ = true;
                c->Start();
            }
        }
    }
}

// Sequences added while others resume lie beyond n and get their first turn next frame. Ended ones
// are removed only after the walk, so the indexes hold.
void Engine::RunRoutines() {
    for (size_t i = 0, n = routines_.size(); i < n; ++i) {
        // Copy: a resumed sequence may start others, which grows the list.
        std::shared_ptr<RoutineState> s = routines_[i];
        if (s->finished || s->stopped) continue;
        if (s->IsDue()) s->Resume();
    }
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) {
        if (!s->finished && !s->stopped) return false;
        s->DestroyFrames();
        return true;
    });
}

// Nulls the entries and leaves the length of the lists alone, since DestroyImmediate can lead here
// from an Update or FixedUpdate while a loop is walking them by index.
void Engine::UnregisterComponent(Component& c) {
    for (auto* list : {&components_, &updaters_, &fixedUpdaters_}) {
        auto it = std::find(list->begin(), list->end(), &c);
        if (it != list->end()) *it = nullptr;
    }
    std::replace(activated_.begin(), activated_.end(), &c, static_cast<Component*>(nullptr));
    listsNeedPruning_ = true;
    std::replace(pendingStarts_.begin(), pendingStarts_.end(), &c,
                 static_cast<Component*>(nullptr));
}

// Only marks and queues; the memory stays until FlushDestroys. The early return keeps an object
// from being queued twice.
void Engine::Destroy(GameObject& object) {
    if (object.isDestroyed_) return;
    object.MarkDestroyed();
    destroyQueue_.push_back(&object);
}

void Engine::DestroyImmediate(GameObject& object) {
    object.MarkDestroyed();
    // Must come before FreeObject: the check follows the parent links of queued objects, and an
    // entry left behind would be freed a second time.
    std::erase_if(destroyQueue_, [&](GameObject* o) { return IsDescendantOrSelf(o, &object); });
    FreeObject(object);
}

void Engine::FlushDestroys() {
    // OnDestroy code may destroy more; keep going until the queue is empty.
    while (!destroyQueue_.empty()) {
        GameObject* object = destroyQueue_.front();
        // Taken off first, since OnDestroy code may append to the queue. Queued descendants go
        // too, because freeing a parent already frees its children.
        destroyQueue_.erase(destroyQueue_.begin());
        std::erase_if(destroyQueue_, [&](GameObject* o) { return IsDescendantOrSelf(o, object); });
        FreeObject(*object);
    }
}

// Works in passes over the whole subtree: everything is switched off before the first OnDestroy,
// and every OnDestroy has run before the subsystems are told and the lists nulled. The memory
// itself goes when owned leaves scope at the end.
void Engine::FreeObject(GameObject& object) {
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) c->Deactivate();
    }
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) c->OnDestroy();
    }
    for (GameObject* o : subtree) {
        for (Subsystem* s : subsystemOrder_) s->OnObjectDestroyed(*o);
        for (auto& c : o->components_) UnregisterComponent(*c);
    }
    std::unique_ptr<GameObject> owned;
    // The parent is asked first, because a child is owned by its parent; only roots are owned by
    // survivors_ or a scene.
    if (object.parent_) {
        owned = object.parent_->Release(object);
    } else if (object.survives_) {
        owned = ReleaseSurvivor(object);
    } else if (object.scene_) {
        owned = object.scene_->Release(object);
    }
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    sceneBuilders_[std::move(name)] = std::move(builder);
}

std::shared_ptr<const SceneLoad> Engine::LoadSceneAdditive(std::string_view name) {
    if (!sceneBuilders_.contains(name)) {
        throw std::runtime_error("no scene named \"" + std::string(name) + "\"");
    }
    auto load = std::make_shared<SceneLoad>();
    load->sceneName_ = std::string(name);
    load->framesTotal_ = kSceneLoadFrames;
    load->framesLeft_ = kSceneLoadFrames;
    loads_.push_back(load);
    return load;
}

// With two frames in total, the first pass sets progress to 0.5 and the second runs the builder
// and sets 1. The size is read anew each round, so a load requested by a waking object is already
// stepped in this pass.
void Engine::StepSceneLoads() {
    for (size_t i = 0; i < loads_.size(); ++i) {
        std::shared_ptr<SceneLoad> load = loads_[i];
        if (--load->framesLeft_ > 0) {
            load->progress_ = 1.0f - static_cast<float>(load->framesLeft_) / load->framesTotal_;
            continue;
        }
        LoadSceneNow(load->sceneName_);
        load->progress_ = 1.0f;
        load->isDone_ = true;
    }
    std::erase_if(loads_, [](const auto& l) { return l->isDone_; });
}

Scene& Engine::LoadSceneNow(std::string_view name) {
    auto it = sceneBuilders_.find(name);
    if (it == sceneBuilders_.end()) {
        throw std::runtime_error("no scene named \"" + std::string(name) + "\"");
    }
    scenes_.push_back(std::make_unique<Scene>(*this, std::string(name)));
    Scene& scene = *scenes_.back();
    it->second(scene);
    // Every object of the scene exists before the first of them wakes, in
    // the order the builder made them. Waking may move roots (to the
    // survivors), so walk a snapshot.
    scene.isLoaded_ = true;
    std::vector<GameObject*> roots;
    for (const auto& r : scene.roots()) roots.push_back(r.get());
    for (GameObject* root : roots) {
        if (!root->isDestroyed()) root->PropagateActivation(false);
    }
    return scene;
}

Scene* Engine::GetScene(std::string_view name) const {
    for (const auto& s : scenes_) {
        if (s->name() == name) return s.get();
    }
    return nullptr;
}

// The oldest scene, so later loads do not change where new roots go. The empty one made here has
// no builder to wait for and counts as loaded at once.
Scene& Engine::defaultScene() {
    if (scenes_.empty()) {
        scenes_.push_back(std::make_unique<Scene>(*this, "Default"));
        scenes_.back()->isLoaded_ = true;
    }
    return *scenes_.front();
}

void Engine::RegisterTemplate(std::string name, TemplateBuilder builder) {
    templates_[std::move(name)] = std::move(builder);
}

bool Engine::HasTemplate(std::string_view name) const { return templates_.contains(name); }

GameObject& Engine::Instantiate(std::string_view templateName, GameObject* parent) {
    auto it = templates_.find(templateName);
    if (it == templates_.end()) {
        throw std::runtime_error("no template named \"" + std::string(templateName) + "\"");
    }
    std::string name = std::string(templateName) + "(Clone)";
    GameObject& object = parent ? parent->AddChild(std::move(name)) : CreateObject(std::move(name));
    object.isBuilding_ = true;
    it->second(object);
    object.FinishBuilding();
    return object;
}

GameObject& Engine::CreateObject(std::string name) {
    return defaultScene().CreateRoot(std::move(name));
}

void Engine::AdoptSurvivor(std::unique_ptr<GameObject> object) {
    object->survives_ = true;
    object->scene_ = nullptr;
    survivors_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Engine::ReleaseSurvivor(GameObject& object) {
    std::unique_ptr<GameObject> owned = TakeOwned(survivors_, object);
    if (owned) owned->survives_ = false;
    return owned;
}

std::vector<GameObject*> Engine::Roots() const {
    std::vector<GameObject*> roots;
    for (const auto& s : scenes_) {
        for (const auto& r : s->roots()) roots.push_back(r.get());
    }
    for (const auto& r : survivors_) roots.push_back(r.get());
    return roots;
}

// Visits switched-off and destroyed objects as well. Children are reached by index with the size
// read each time, so visit may append children, which are then visited too; roots added meanwhile
// are not.
void Engine::ForEachObject(const std::function<void(GameObject&)>& visit) const {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        visit(o);
        for (size_t i = 0; i < o.children().size(); ++i) walk(*o.children()[i]);
    };
    for (GameObject* root : Roots()) walk(*root);
}

void Engine::ForEachActiveObject(const std::function<void(GameObject&)>& visit) const {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (!o.activeSelf() || o.isDestroyed()) return;
        visit(o);
        for (size_t i = 0; i < o.children().size(); ++i) walk(*o.children()[i]);
    };
    for (GameObject* root : Roots()) walk(*root);
}

namespace {
GameObject* FindActive(GameObject& o, const std::function<bool(const GameObject&)>& match) {
    if (!o.activeSelf() || o.isDestroyed()) return nullptr;
    if (match(o)) return &o;
    for (const auto& child : o.children()) {
        if (GameObject* found = FindActive(*child, match)) return found;
    }
    return nullptr;
}

// Inactive subtrees are skipped whole: nothing below an inactive object is
// active in the hierarchy, and the loaded but switched-off scenes hold most
// of the objects.
void CollectActiveWithTag(GameObject& o, std::string_view tag, std::vector<GameObject*>& found) {
    if (!o.activeSelf() || o.isDestroyed()) return;
    // The full check only for a match: it also waits for a scene to finish building.
    if (o.tag() == tag && o.activeInHierarchy()) found.push_back(&o);
    for (const auto& child : o.children()) CollectActiveWithTag(*child, tag, found);
}
}  // namespace

// Walks the lists themselves and not a snapshot, so search must not add or remove roots, which
// would invalidate the iterators.
template <class Search>
GameObject* Engine::SearchRoots(Search&& search) const {
    for (const auto& s : scenes_) {
        for (const auto& r : s->roots()) {
            if (GameObject* found = search(*r)) return found;
        }
    }
    for (const auto& r : survivors_) {
        if (GameObject* found = search(*r)) return found;
    }
    return nullptr;
}

GameObject* Engine::Find(std::string_view name) const {
    return SearchRoots([&](GameObject& root) {
        return FindActive(root, [&](const GameObject& o) { return o.name() == name; });
    });
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    return SearchRoots([&](GameObject& root) {
        return FindActive(root, [&](const GameObject& o) { return o.tag() == tag; });
    });
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    SearchRoots([&](GameObject& root) -> GameObject* {
        CollectActiveWithTag(root, tag, found);
        return nullptr;
    });
    return found;
}

// "Canvas/Menu/Play" splits into the root "Canvas" and the rest "Menu/Play"; without a slash the
// whole path names the root and the rest is empty.
GameObject* Engine::FindPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Only the first root of that name counts, even when the rest of the
    // path is not below it.
    bool rootSeen = false;
    return SearchRoots([&](GameObject& root) -> GameObject* {
        if (rootSeen || root.name() != rootName) return nullptr;
        rootSeen = true;
        return root.FindChild(rest);
    });
}

GameObject& Engine::RequirePath(std::string_view path) const {
    if (GameObject* found = FindPath(path)) return *found;
    throw std::runtime_error("scene object \"" + std::string(path) + "\" not found");
}

// Once SetSettings was called the file is not read and no data folder is needed; without it,
// DataFolder::Path throws when the host chose none.
const Settings& Engine::settings() {
    if (!settings_) settings_ = Settings::Load(DataFolder::Path() / "settings.ini");
    return *settings_;
}

// Walks components_ and not updaters_, so components without an Update hear of it too. The size is
// read each round, so live components that a handler creates are reached as well.
void Engine::NotifyPause(bool paused) {
    for (size_t i = 0; i < components_.size(); ++i) {
        if (Component* c = components_[i]; c && c->live_) c->OnApplicationPause(paused);
    }
}

void Engine::NotifyQuit() {
    for (size_t i = 0; i < components_.size(); ++i) {
        if (Component* c = components_[i]; c && c->live_) c->OnApplicationQuit();
    }
}

}  // namespace engine
