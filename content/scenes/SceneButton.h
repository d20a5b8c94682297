#pragma once

#include <string>

#include "engine/Component.h"

namespace content {

// A button that switches to a scene: the ways between screens that have no
// controls of their own yet.
class SceneButton : public engine::Component {
  public:
    explicit SceneButton(std::string sceneName) : sceneName_(std::move(sceneName)) {}
    void Awake() override;

  private:
    std::string sceneName_;
};

}  // namespace content
