/*
 * Turns a press of the button on the same object into a switch to the stored scene name; Awake
 * throws without a button.
 */
#include "content/scenes/SceneButton.h"

#include "core/SceneLoader.h"
#include "engine/Engine.h"
#include "engine/ui/Widgets.h"

namespace content {

void SceneButton::Awake() {
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button) throw std::runtime_error("SceneButton needs a button on " + gameObject().name());
    button->onClick.AddListener(
        [this] { Controller::SceneLoader::Instance(engine()).SetSceneActive(sceneName_); });
}

}  // namespace content
