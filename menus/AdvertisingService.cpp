/*
 * Finds the advertising service and starts it once, for the single game id it was built to serve;
 * a repeated start changes only the test mode.
 */
#include "menus/AdvertisingService.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace Controller {

AdvertisingService* AdvertisingService::Find(engine::Engine& engine) {
    engine::GameObject* object = engine.FindPath(kObjectName);
    return object ? object->GetComponent<AdvertisingService>() : nullptr;
}

void AdvertisingService::Awake() {
    if (!gameObject().parent()) gameObject().DontDestroyOnLoad();
}

void AdvertisingService::Initialize(const std::string& gameId, bool testMode) {
    if (gameId.empty() || gameId != servedGameId_) {
        onError.Invoke("unknown advertising game id \"" + gameId + "\"");
        return;
    }
    testMode_ = testMode;
    if (initialized_) return;
    // Set before the hook, so OnInitialized already sees isInitialized() as true.
    initialized_ = true;
    OnInitialized();
}

}  // namespace Controller
