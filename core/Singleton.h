#pragma once

#include <map>
#include <string>
#include <typeindex>

#include "engine/Engine.h"

namespace Controller {

// Which component is the one instance of its type, per engine. The slot is
// cleared when that instance is destroyed.
class SingletonRegistry : public engine::Subsystem {
  public:
    explicit SingletonRegistry(engine::Engine&) {}
    engine::Component* Get(std::type_index type) const {
        auto it = slots_.find(type);
        return it == slots_.end() ? nullptr : it->second;
    }
    void Set(std::type_index type, engine::Component* c) { slots_[type] = c; }
    void Clear(std::type_index type, engine::Component* c) {
        if (Get(type) == c) slots_.erase(type);
    }

  private:
    std::map<std::type_index, engine::Component*> slots_;
};

// Base of the single-instance components (SceneLoader, Networking,
// SFXController). A second object carrying the same type destroys itself
// when it wakes; the registered one stays.
template <class T>
class Singleton : public engine::Component {
  public:
    // Keep the instance's object across scene changes. Scene data: it is
    // given at construction, since the instance registers when it wakes.
    bool dontDestroy = false;

    explicit Singleton(bool dontDestroyOnLoad = false) : dontDestroy(dontDestroyOnLoad) {}

    // The registered instance; else any T in the loaded scenes; else a new
    // object named `typeName` carrying a new T.
    static T& Instance(engine::Engine& engine, const std::string& typeName = T::kTypeName) {
        auto& registry = engine.GetSubsystem<SingletonRegistry>();
        if (auto* c = registry.Get(typeid(T))) return static_cast<T&>(*c);
        T* found = nullptr;
        engine.ForEachObject([&](engine::GameObject& o) {
            if (!found && !o.isDestroyed()) found = o.GetComponent<T>();
        });
        if (!found) found = &engine.CreateObject(typeName).AddComponent<T>();
        registry.Set(typeid(T), found);
        return *found;
    }

    // Derived classes that wake too call this first and stop when
    // `isDuplicate()`.
    void Awake() override {
        auto& registry = engine().template GetSubsystem<SingletonRegistry>();
        if (auto* existing = registry.Get(typeid(T)); existing && existing != this) {
            engine().Destroy(gameObject());
            return;
        }
        registry.Set(typeid(T), this);
        if (dontDestroy) gameObject().DontDestroyOnLoad();
    }

    bool isDuplicate() const { return gameObject().isDestroyed(); }

    void OnDestroy() override {
        engine().template GetSubsystem<SingletonRegistry>().Clear(typeid(T), this);
    }
};

}  // namespace Controller
