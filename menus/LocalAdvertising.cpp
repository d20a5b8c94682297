/*
 * Shows an advert as a timed card. A coroutine updates the countdown each frame and ends with
 * Finished, unless the skip button stops it first and reports Skipped. Both endings pass through
 * EndCard, which hides the card before it reports the result and then announces the placement as
 * ready again.
 */
#include "menus/LocalAdvertising.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace Controller {

void LocalAdvertising::Awake() {
    AdvertisingService::Awake();
    card_ = &gameObject().RequireChild("Card");
    countdown_ = &RequireComponent<engine::Text>(card_->RequireChild("Countdown"));
    skip_ = &RequireComponent<engine::Button>(card_->RequireChild("SkipButton"));
    skip_->onClick.AddListener([this] {
        // The routine is stopped first, so it cannot run on and report Finished for an advert
        // already reported as Skipped.
        showing_.Stop();
        EndCard(showingPlacement_, ShowResult::Skipped);
    });
}

void LocalAdvertising::OnInitialized() { onReady.Invoke(kPlacementId); }

void LocalAdvertising::Show(const std::string& placementId) {
    if (placementId != kPlacementId) {
        onError.Invoke("no advert for the placement \"" + placementId + "\"");
        return;
    }
    if (!isInitialized() || isShowing()) {
        onError.Invoke("the advert is not ready");
        return;
    }
    showing_ = StartRoutine(ShowCard(placementId));
}

// Takes the id by value because the coroutine goes on after Show has returned, when a reference to
// the caller's string might dangle.
engine::Routine LocalAdvertising::ShowCard(std::string placementId) {
    showingPlacement_ = placementId;
    card_->SetActive(true);
    skip_->gameObject().SetActive(false);
    onStarted.Invoke(placementId);
    const double start = engine().time().time;
    for (;;) {
        const double elapsed = engine().time().time - start;
        if (elapsed >= advertSeconds) break;
        // Rounded up, so at 0.2 s of 15 it reads 15 and in the last second 1; the loop ends before
        // it could show 0.
        countdown_->text = std::to_string(static_cast<int>(std::ceil(advertSeconds - elapsed)));
        skip_->gameObject().SetActive(elapsed >= skipAfterSeconds);
        co_await engine::NextFrame{};
    }
    EndCard(placementId, ShowResult::Finished);
}

void LocalAdvertising::EndCard(const std::string& placementId, ShowResult result) {
    card_->SetActive(false);
    onFinished.Invoke(placementId, result);
    onReady.Invoke(placementId);
}

}  // namespace Controller
