#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"

namespace engine {
class Engine;
}

namespace Controller {

// How a rewarded video ended.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

// The rewarded-video advertising service as the game sees it, on the
// surviving object "Advertising". The host picks the backend: a local card
// in the window, or one that waits for the driver's word headless. Answers
// arrive as events, on the main thread.
class AdvertisingService : public engine::Component {
  public:
    static constexpr const char* kObjectName = "Advertising";

    // A service that serves the game named `servedGameId` and no other.
    explicit AdvertisingService(std::string servedGameId)
        : servedGameId_(std::move(servedGameId)) {}

    // The running game's service; null when the host gave it none.
    static AdvertisingService* Find(engine::Engine& engine);

    // Keeps the service across scene changes.
    void Awake() override;
    // Starts the service for a game; an empty or unknown id is answered by
    // the error event.
    void Initialize(const std::string& gameId, bool testMode);
    // Asks for an advert of the placement to play.
    virtual void Show(const std::string& placementId) = 0;

    bool isInitialized() const { return initialized_; }
    bool isTestMode() const { return testMode_; }

    // The placement's advert can be shown.
    engine::Event<const std::string&> onReady;
    engine::Event<const std::string&> onStarted;
    engine::Event<const std::string&, ShowResult> onFinished;
    engine::Event<const std::string&> onError;  // the message

  protected:
    // Runs once the service has started for its game.
    virtual void OnInitialized() {}

  private:
    std::string servedGameId_;
    bool initialized_ = false;
    bool testMode_ = false;
};

// The headless backend: it only notes what was asked for; the driver
// delivers every answer through the events.
class ScriptedAdvertising : public AdvertisingService {
  public:
    using AdvertisingService::AdvertisingService;
    void Show(const std::string& placementId) override { shownPlacements.push_back(placementId); }
    std::vector<std::string> shownPlacements;  // in order of asking
};

}  // namespace Controller
