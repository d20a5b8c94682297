#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;

// A named set of root objects, made by its scene builder when loaded.
// Switching a scene on or off switches its roots.
class Scene {
  public:
    Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    bool isLoaded() const { return isLoaded_; }
    Engine& engine() const { return engine_; }

    GameObject& CreateRoot(std::string name);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    void SetRootsActive(bool active);

  private:
    std::unique_ptr<GameObject> Release(GameObject& root);
    void Adopt(std::unique_ptr<GameObject> root);

    Engine& engine_;
    std::string name_;
    bool isLoaded_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;

    friend class Engine;
    friend class GameObject;
};

using SceneBuilder = std::function<void(Scene&)>;
using TemplateBuilder = std::function<void(GameObject& root)>;

// Progress of a scene being loaded on top of the loaded ones; it takes a
// few frames, like a real load from storage, and the builder runs last.
class SceneLoad {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return isDone_; }

  private:
    std::string sceneName_;
    int framesLeft_ = 0;
    int framesTotal_ = 0;
    float progress_ = 0;
    bool isDone_ = false;

    friend class Engine;
};

}  // namespace engine
