#pragma once

#include <memory>
#include <unordered_map>

#include "engine/Engine.h"

namespace engine {

// Which watched objects are still alive. The engine tells it about every
// object it frees, so a handle never reads freed memory.
class ObjectLifetimes final : public Subsystem {
  public:
    explicit ObjectLifetimes(Engine&) {}
    std::shared_ptr<const bool> Watch(GameObject& object);
    void OnObjectDestroyed(GameObject& object) override;

  private:
    std::unordered_map<const GameObject*, std::shared_ptr<bool>> alive_;
};

// A scene object kept across steps that another part of the game may
// destroy (tires replaced by the race set-up, particles, a followed cart).
// It reads as empty once the object is destroyed or queued for it.
template <class T = GameObject>
class Handle {
  public:
    Handle() = default;
    // Empty for nullptr.
    explicit Handle(T* target) : target_(target) {
        if (target_)
            alive_ = ObjectOf(*target_).engine().template GetSubsystem<ObjectLifetimes>().Watch(
                ObjectOf(*target_));
    }

    T* get() const {
        return alive_ && *alive_ && !ObjectOf(*target_).isDestroyed() ? target_ : nullptr;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    // The same object, alive or not.
    bool Is(const T* other) const { return target_ == other && target_; }

  private:
    static GameObject& ObjectOf(T& t) {
        if constexpr (std::is_same_v<T, GameObject>) {
            return t;
        } else {
            return t.gameObject();
        }
    }

    T* target_ = nullptr;
    std::shared_ptr<const bool> alive_;
};

}  // namespace engine
