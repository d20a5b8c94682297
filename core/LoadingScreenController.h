#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace Controller {

// The loading screen while the play scenes load, and the one-second splash
// shown when the application is paused or resumed. On "LoadingEventSystem".
class LoadingScreenController : public engine::Component {
  public:
    engine::GameObject* canvas = nullptr;         // "LoadingCanvas"
    engine::GameObject* splashScreen = nullptr;   // its child "SplashScreen"
    engine::GameObject* loadingScreen = nullptr;  // its child "LoadingScreen"

    // Shows the loading screen and starts loading the play scenes.
    void Awake() override;
    // A timed sequence: canvas and splash for one second, then all hidden.
    engine::Routine ShowSplash();
};

}  // namespace Controller
