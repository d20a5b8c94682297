// The result panel: what a decided race shows and the one claim that pays
// exactly what was shown.
#include <string>

#include "audio/SFXController.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "race/RaceController.h"

namespace Controller {

namespace {
constexpr const char* kRewardRows[] = {"CoinsReward", "RibbonsReward", "ReputationReward"};

void Show(engine::GameObject& parent, const char* path, bool shown) {
    parent.RequireChild(path).SetActive(shown);
}

void SetText(engine::GameObject& parent, const std::string& path, const std::string& text) {
    RequireComponent<engine::Text>(parent.RequireChild(path)).text = text;
}

// A row shows its amount on the doubled background.
void ShowDoubled(engine::GameObject& row, const std::string& amount) {
    Show(row, "AmountBackground", false);
    Show(row, "AmountBackgroundDoubled", true);
    SetText(row, "Amount", amount);
}
}  // namespace

void RaceController::ResetResultsUI() {
    ResultUI->SetActive(true);
    Show(*ResultUI, "SaveNotice", false);
    Show(*ResultUI, "ClaimRewardButton", true);
    Show(*ResultUI, "DoubleRewardButton", true);
    Show(*RaceOverUI, "Buttons", false);
    for (const char* row : kRewardRows) {
        engine::GameObject& r = ResultUI->RequireChild(row);
        Show(r, "AmountBackground", true);
        Show(r, "AmountBackgroundDoubled", false);
    }
}

void RaceController::UpdateResultUIDoubled(double newCoins, int newRibbons, int newReputation,
                                           bool playerWin) {
    if (playerWin) {
        ShowDoubled(ResultUI->RequireChild("CoinsReward"), GameManager::formatAmount(newCoins));
    }
    ShowDoubled(ResultUI->RequireChild("RibbonsReward"), std::to_string(newRibbons));
    ShowDoubled(ResultUI->RequireChild("ReputationReward"), std::to_string(newReputation));
    Show(*ResultUI, "ClaimRewardButton", false);
    Show(*ResultUI, "DoubleRewardButton", false);
    Show(*RaceOverUI, "Buttons", true);
}

void RaceController::SetWinRewards(const std::string& condition) {
    shownResult = ShownResult{true, condition};
    UnpausedUI->SetActive(false);
    RaceOverUI->SetActive(true);
    ResultUI->SetActive(true);
    skipWaitingUI->SetActive(false);
    SFXController::Instance(engine()).PlayWinEffect();
    SetText(*ResultUI, "ResultText", "CONGRATULATIONS!");
    SetText(*ResultUI, "RewardLabel", "REWARDS");
    if (GAMEMANAGER->IsChallengingBoss) {
        engine::Log::Info("Boss race won: boss results are paid through the planet hub.");
        return;
    }
    ShowOrdinaryPanel();
    double wager = GAMEMANAGER->currentPlayerChallengeWager;
    RaceRules::RaceReward reward = RaceRules::OrdinaryReward(true, condition, wager);
    SetText(*ResultUI, "CoinsReward/Amount", GameManager::formatAmount(reward.coins));
    UpdateResultUIDoubled(reward.coins, reward.ribbons, reward.reputation, true);
    OfferOrdinaryClaim(reward);
}

void RaceController::SetLossRewards(const std::string& condition) {
    shownResult = ShownResult{false, condition};
    SFXController::Instance(engine()).PlayLossEffect();
    UnpausedUI->SetActive(false);
    RaceOverUI->SetActive(true);
    ResultUI->SetActive(true);
    skipWaitingUI->SetActive(false);
    Show(*RaceOverUI, "AwaitingOpponent", false);
    if (GAMEMANAGER->IsChallengingBoss) {
        engine::Log::Info("Boss race lost: boss results are paid through the planet hub.");
        return;
    }
    ShowOrdinaryPanel();
    SetText(*ResultUI, "ResultText", "RACE LOST");
    SetText(*ResultUI, "RewardLabel", "RESULTS");
    double wager = GAMEMANAGER->currentPlayerChallengeWager;
    // The lost wager was taken when the race was accepted; it is shown, not
    // paid. Nothing lost reads as a plain 0.
    SetText(*ResultUI, "CoinsReward/Amount",
            (wager > 0 ? "-" : "") + GameManager::formatAmount(wager));
    RaceRules::RaceReward reward = RaceRules::OrdinaryReward(false, condition, wager);
    UpdateResultUIDoubled(wager, reward.ribbons, reward.reputation, false);
    OfferOrdinaryClaim(reward);
}

void RaceController::ShowOrdinaryPanel() {
    for (const char* row : kRewardRows) Show(*ResultUI, row, true);
    Show(*ResultUI, "RewardLabel", true);
    Show(*ResultUI, "ResultText", true);
    Show(*RaceOverUI, "Buttons", false);
    Show(*ResultUI, "ClaimBossRewardButton", false);
    Show(*ResultUI, "BossLossText", false);
    Show(*ResultUI, "ReturnToPlanetHubButton", false);
}

void RaceController::OfferOrdinaryClaim(const RaceRules::RaceReward& reward) {
    Show(*ResultUI, "DoubleRewardButton", false);
    Show(*ResultUI, "ClaimRewardButton", false);
    Show(*RaceOverUI, "Buttons", false);
    engine::GameObject& claimObject = ResultUI->RequireChild("ClaimAutoDoubledRewardsButton");
    claimObject.SetActive(true);
    auto& claim = RequireComponent<engine::Button>(claimObject);
    // Replacing the handler keeps an earlier race's claim from paying again;
    // `paid` keeps this one from paying twice, whatever the save does.
    claim.onClick.RemoveAllListeners();
    claim.onClick.AddListener([this, reward, &claimObject, paid = false]() mutable {
        if (paid) return;
        paid = true;
        SFXController::Instance(engine()).PlayPurchaseEffect();
        Player& player = *GAMEMANAGER->player;
        player.coins += reward.coins;
        player.ribbons += reward.ribbons;
        player.UpdatePlanetReputation(reward.reputation);
        claimObject.SetActive(false);
        Show(*RaceOverUI, "Buttons", true);
        if (!GAMEMANAGER->UpdatePlayerFile()) StartRoutine(ShowSaveNoticeUntilSaved());
    });
}

engine::Routine RaceController::ShowSaveNoticeUntilSaved() {
    engine::GameObject& notice = ResultUI->RequireChild("SaveNotice");
    notice.SetActive(true);
    SFXController::Instance(engine()).PlayNotificationAlertEffect();
    engine::WaitUntil saved{[this] { return GAMEMANAGER->IsPlayerFileSaved(); }};
    co_await saved;
    notice.SetActive(false);
}

}  // namespace Controller
