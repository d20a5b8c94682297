#pragma once

#include "core/SceneLoader.h"

namespace content {

// The game's scene controllers as the scene loader meets them: which
// controllers each scene has, and what switching to it runs.
class SceneFlow : public Controller::SceneControllers {
public:
    void TakeControllers(Controller::SceneLoader& loader, std::string_view sceneName) override;
    void RunEntryOperations(Controller::SceneLoader& loader, std::string_view sceneName) override;
};

}  // namespace content
