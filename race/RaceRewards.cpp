// The result panel: what a decided race shows and the one claim that pays
// exactly what was shown.
#include <algorithm>
#include <string>

#include "audio/SFXController.h"
#include "cart/CartController.h"
#include "challenge/Networking.h"
#include "core/GameManager.h"
#include "core/SceneLoader.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "race/RaceController.h"
#include "race/TimerController.h"
#include "replay/playback/ReplayController.h"

namespace Controller {

namespace {
// The rows that both kinds of panel loop over; each name must match a child of ResultUI.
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

// Puts the panel back to its starting look, because the same objects serve race after race and
// would otherwise keep the last result's notices, buttons and doubled backgrounds.
void RaceController::ResetResultsUI() {
    ResultUI->SetActive(true);
    Show(*ResultUI, "SaveNotice", false);
    Show(*RaceOverUI, "UploadNotice", false);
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
    // On a loss the coin row is left alone, so the amount that SetLossRewards wrote there stays
    // and newCoins goes unused.
    if (playerWin) {
        ShowDoubled(ResultUI->RequireChild("CoinsReward"), GameManager::formatAmount(newCoins));
    }
    ShowDoubled(ResultUI->RequireChild("RibbonsReward"), std::to_string(newRibbons));
    ShowDoubled(ResultUI->RequireChild("ReputationReward"), std::to_string(newReputation));
    Show(*ResultUI, "ClaimRewardButton", false);
    Show(*ResultUI, "DoubleRewardButton", false);
    // OfferOrdinaryClaim hides these buttons again until the claim is pressed, so callers must
    // call it after this method and not before.
    Show(*RaceOverUI, "Buttons", true);
}

// Gathers the facts of the ending into one RaceEnding, lets RaceRules::SummarizeRace turn them
// into words and only places the result. It reads the forfeit and time flags, the clock and the
// cart, so those must be settled before a result is set.
void RaceController::ShowRaceSummary() {
    const CartController& cart = PlayerCart();
    // A forfeit blows up the cart too, so a destroyed cart counts as wrecked only when the race
    // was not forfeited.
    RaceRules::RaceEnding ending{.playerWrecked = cart.isDestroyed && !forfeitedRace,
                                 .forfeited = forfeitedRace,
                                 .overTimeLimit = overTimeLimit,
                                 .tankIsEmpty = cart.fuelLevel <= 0,
                                 .playerTime = timerController->elapsedTime,
                                 .playerZ = cart.destroyedPosition
                                                ? cart.destroyedPosition->z
                                                : PlayerCartRoot().transform().position().z,
                                 .finishZ = FinishLine ? FinishLine->transform().position().z : 0};
    // Without a challenger's replay the challenger fields keep their defaults, and hasChallenger
    // then hides that side of the table.
    if (raceChallenge && raceChallenge->replay) {
        ending.hasChallenger = true;
        ending.challengerWrecked = raceChallenge->replay->GetsDestroyed();
        ending.challengerTime = raceChallenge->replay->GetTime();
        ending.challengerZ = replayController->GetDestroyedZPosition();
    }
    const RaceRules::ResultSummary summary = RaceRules::SummarizeRace(ending);
    SetText(*ResultUI, "CauseText", summary.cause);
    Show(*ResultUI, "CauseText", !summary.cause.empty());
    engine::GameObject& times = ResultUI->RequireChild("RaceTimes");
    SetText(times, "Player/TimeText", summary.playerTime);
    Show(times, "Challenger", ending.hasChallenger);
    Show(times, "MarginText", ending.hasChallenger);
    // Has to come before the lines below, which read raceChallenge and would have nothing to read
    // without one.
    if (!ending.hasChallenger) return;
    SetText(times, "Challenger/Label", raceChallenge->playerUsername);
    SetText(times, "Challenger/TimeText", summary.challengerTime);
    SetText(times, "MarginText", summary.margin);
}

// Shows a win and sets up the one button that goes with it. Three cases part ways here: a final
// boss race leads to the series, a planet boss to its fixed reward and any other race to a reward
// based on the wager.
void RaceController::SetWinRewards(const std::string& condition) {
    shownResult = ShownResult{true, condition};
    ShowRaceSummary();
    SFXController::Instance(engine()).LowerRacingMusic();
    UnpausedUI->SetActive(false);
    RaceOverUI->SetActive(true);
    ResultUI->SetActive(true);
    skipWaitingUI->SetActive(false);
    SFXController::Instance(engine()).PlayWinEffect();
    SetText(*ResultUI, "ResultText", "CONGRATULATIONS!");
    SetText(*ResultUI, "RewardLabel", "REWARDS");
    if (GAMEMANAGER->IsChallengingBoss) {
        // Cleared as soon as it is read, so the next race does not count as a boss race unless it
        // is marked again.
        GAMEMANAGER->IsChallengingBoss = false;
        if (GAMEMANAGER->player->isChallengingFinalBoss) {
            ShowBossPanel(false, "ReturnToPlanetHubButton");
            SetText(*ResultUI, "BossLossText", "VICTORY");
            // A single win in the series shows no rewards; the button leads to FinalBossWin, which
            // counts the race.
            OfferBossExit("ReturnToPlanetHubButton", [this] { FinalBossWin(); });
        } else {
            OfferPlanetBossClaim();
        }
        return;
    }
    ShowOrdinaryPanel();
    double wager = GAMEMANAGER->currentPlayerChallengeWager;
    // Worked out once and passed to both the display and the claim, so the amounts shown and paid
    // cannot differ.
    RaceRules::RaceReward reward = RaceRules::OrdinaryReward(true, condition, wager);
    SetText(*ResultUI, "CoinsReward/Amount", GameManager::formatAmount(reward.coins));
    UpdateResultUIDoubled(reward.coins, reward.ribbons, reward.reputation, true);
    OfferOrdinaryClaim(reward);
}

// The counterpart of SetWinRewards, reached directly from the race's verdict or later from
// CheckWaitingForOpponent, which is why it also clears the waiting notice and the skip button.
void RaceController::SetLossRewards(const std::string& condition) {
    shownResult = ShownResult{false, condition};
    ShowRaceSummary();
    SFXController::Instance(engine()).LowerRacingMusic();
    SFXController::Instance(engine()).PlayLossEffect();
    UnpausedUI->SetActive(false);
    RaceOverUI->SetActive(true);
    ResultUI->SetActive(true);
    skipWaitingUI->SetActive(false);
    Show(*RaceOverUI, "AwaitingOpponent", false);
    if (GAMEMANAGER->IsChallengingBoss) {
        GAMEMANAGER->IsChallengingBoss = false;
        ShowBossPanel(false, "ReturnToPlanetHubButton");
        if (GAMEMANAGER->player->isChallengingFinalBoss) {
            SetText(*ResultUI, "BossLossText", "DEFEAT");
            OfferBossExit("ReturnToPlanetHubButton", [this] { FinalBossLoss(); });
        } else {
            // Written on each loss, because final boss races put VICTORY or DEFEAT into this same
            // text.
            SetText(*ResultUI, "BossLossText", bossLossSceneText_);
            OfferBossExit("ReturnToPlanetHubButton", [this] { PlanetBossLoss(); });
        }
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
    // The wager passed here is not drawn, since a loss skips the coin row; the ribbons and
    // reputation are.
    UpdateResultUIDoubled(wager, reward.ribbons, reward.reputation, false);
    // A loss is claimed with the same button, which pays whatever the rules grant for losing.
    OfferOrdinaryClaim(reward);
}

// Switches each item that ShowBossPanel may have changed back to the ordinary layout. The
// remaining claim buttons are set by OfferOrdinaryClaim, so the two calls belong together.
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
    // The way out stays hidden until the claim is pressed, so the player does not leave by these
    // buttons with the reward unpaid.
    Show(*RaceOverUI, "Buttons", false);
    engine::GameObject& claimObject = ResultUI->RequireChild("ClaimAutoDoubledRewardsButton");
    claimObject.SetActive(true);
    auto& claim = RequireComponent<engine::Button>(claimObject);
    // Replacing the handler keeps an earlier race's claim from paying again;
    // `paid` keeps this one from paying twice, whatever the save does.
    claim.onClick.RemoveAllListeners();
    // The reward is captured by value, since the caller's copy is gone by the time the button is
    // pressed; the lambda is mutable so that `paid` can change between presses.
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
        // A failed save does not undo the payment: the player keeps the amounts in memory, and the
        // notice stays up until the file is saved.
        if (!GAMEMANAGER->UpdatePlayerFile()) StartRoutine(ShowSaveNoticeUntilSaved());
    });
}

// Lays out the panel for a boss race. The reward rows and BossLossText exclude each other, so a
// final boss victory, which has no rewards, also uses that text.
void RaceController::ShowBossPanel(bool withRewards, const char* button) {
    for (const char* row : kRewardRows) Show(*ResultUI, row, withRewards);
    Show(*ResultUI, "RewardLabel", withRewards);
    Show(*ResultUI, "ResultText", withRewards);
    Show(*ResultUI, "BossLossText", !withRewards);
    // Shows the named button and hides the other. The comparison goes through string_view to
    // compare the letters, because comparing two char pointers would compare addresses.
    for (const char* other : {"ClaimBossRewardButton", "ReturnToPlanetHubButton"})
        Show(*ResultUI, other, std::string_view(other) == button);
    for (const char* hidden :
         {"ClaimRewardButton", "DoubleRewardButton", "ClaimAutoDoubledRewardsButton"})
        Show(*ResultUI, hidden, false);
    Show(*RaceOverUI, "Buttons", false);
}

// Only fits the button with its action; ShowBossPanel must have made that button visible. The
// handler owns the action, so it may outlive the caller.
void RaceController::OfferBossExit(const char* button, std::function<void()> action) {
    engine::GameObject& buttonObject = ResultUI->RequireChild(button);
    auto& exit = RequireComponent<engine::Button>(buttonObject);
    // Only this result's action, and only once: the hub takes over at once.
    exit.onClick.RemoveAllListeners();
    exit.onClick.AddListener(
        [action = std::move(action), &buttonObject, pressed = false]() mutable {
            if (pressed) return;
            // Set before the action runs, so a press arriving during the action finds the button
            // already used.
            pressed = true;
            buttonObject.SetActive(false);
            action();
        });
}

// Needs a current planet, as its rewards are read straight away. They are copied into one
// RaceReward that feeds both the rows and the claim.
void RaceController::OfferPlanetBossClaim() {
    ShowBossPanel(true, "ClaimBossRewardButton");
    const std::shared_ptr<Planet> planet = GAMEMANAGER->GetCurrentPlanet();
    const RaceRules::RaceReward reward{planet->bossRewardCoins, planet->bossRewardRibbons,
                                       planet->bossRewardReputation};
    // The boss reward is paid as it stands, so the rows go back from the doubled background to the
    // plain one.
    for (const char* row : kRewardRows) {
        engine::GameObject& r = ResultUI->RequireChild(row);
        Show(r, "AmountBackground", true);
        Show(r, "AmountBackgroundDoubled", false);
    }
    SetText(*ResultUI, "CoinsReward/Amount", GameManager::formatAmount(reward.coins));
    SetText(*ResultUI, "RibbonsReward/Amount", std::to_string(reward.ribbons));
    SetText(*ResultUI, "ReputationReward/Amount", std::to_string(reward.reputation));
    // The handler keeps its own share of the planet, so the boss and the next planet are found
    // from the planet that was raced, even if the current one has changed.
    OfferBossExit("ClaimBossRewardButton", [this, planet, reward] {
        SFXController::Instance(engine()).PlayPurchaseEffect();
        Player& player = *GAMEMANAGER->player;
        player.coins += reward.coins;
        player.ribbons += reward.ribbons;
        player.UpdatePlanetReputation(reward.reputation);
        Show(*RaceOverUI, "Buttons", false);
        SceneLoader::Instance(engine()).SetSceneActive("PlanetHub");
        // The boss's words unlock the next planet, or the final boss series
        // after the last one; their end saves the profile.
        const auto& planets = GAMEMANAGER->planets;
        // Finds the same shared object and not an equal one. With planets A, B and C, beating A
        // passes on B's id and beating C passes "FINAL", as does a planet that is not in the list.
        auto at = std::find(planets.begin(), planets.end(), planet);
        const std::string next =
            (at != planets.end() && at + 1 != planets.end()) ? (*(at + 1))->planetId : "FINAL";
        const auto boss = GAMEMANAGER->GetCharacter(planet->bossId);
        GAMEMANAGER->InstantiateMonologue(boss ? boss->PlayerWin : nullptr, "Planet", next);
    });
}

// Runs when the player leaves a lost planet boss race: it goes to the hub, picks the boss's words,
// then counts the attempt and saves.
void RaceController::PlanetBossLoss() {
    SFXController::Instance(engine()).PlayMainButtonPressEffect();
    SceneLoader::Instance(engine()).SetSceneActive("PlanetHub");
    Player& player = *GAMEMANAGER->player;
    const std::string planetId = player.currentPlanetId.value_or("");
    const std::shared_ptr<Planet> planet = GAMEMANAGER->GetCurrentPlanet();
    const auto boss = planet ? GAMEMANAGER->GetCharacter(planet->bossId) : nullptr;
    // A boss without words, or no boss at all, skips the monologue, but the attempt below still
    // counts.
    if (boss && !boss->PlayerLossMonologues.empty()) {
        // The k-th loss shows the k-th consolation, and the last from then on.
        const size_t last = boss->PlayerLossMonologues.size() - 1;
        const auto attempts = static_cast<size_t>(player.GetBossAttemptCountOnPlanet(planetId));
        GAMEMANAGER->InstantiateMonologue(boss->PlayerLossMonologues[std::min(last, attempts)],
                                          "NA", "NA");
    }
    // Raised only after the words are chosen, so a count of 0 picks the first monologue. With
    // three of them, counts 0, 1, 2 and 3 pick entries 0, 1, 2 and 2.
    player.IncreaseBossAttemptCount(planetId);
    GAMEMANAGER->UpdatePlayerFile();
}

// Counts the race as both won and completed and saves before the hub opens, so the series stands
// in the profile whatever the player does during the dialogue.
void RaceController::FinalBossWin() {
    Player& player = *GAMEMANAGER->player;
    player.finalBossWins += 1;
    player.finalBossRacesCompleted += 1;
    GAMEMANAGER->UpdatePlayerFile();
    SceneLoader::Instance(engine()).SetSceneActive("PlanetHub");
    const auto& dialogues = GAMEMANAGER->finalBoss.FinalBossWinDialogues;
    // Enough wins end the series early, so the closing dialogue is asked for as race kRaces
    // however many were driven.
    if (player.finalBossWins >= kFinalBossWinsNeeded) {
        GAMEMANAGER->InstantiateMonologue(SeriesDialogue(dialogues, FinalBossSeries::kRaces),
                                          "FinalBossVictory", "NA");
    } else {
        GAMEMANAGER->InstantiateMonologue(SeriesDialogue(dialogues, player.finalBossRacesCompleted),
                                          "FinalBossRaceOver", "NA");
    }
}

// Counts only a completed race; the losses are not stored but follow from the two counters.
void RaceController::FinalBossLoss() {
    if (engine::GameObject* finalBossUI = engine().FindPath("PlanetHubCanvas/FinalBossUI"))
        finalBossUI->SetActive(false);
    Player& player = *GAMEMANAGER->player;
    player.finalBossRacesCompleted += 1;
    GAMEMANAGER->UpdatePlayerFile();
    SceneLoader::Instance(engine()).SetSceneActive("PlanetHub");
    const auto& dialogues = GAMEMANAGER->finalBoss.FinalBossLossDialogues;
    // With three races completed and one won, this gives 2 losses.
    const int losses = player.finalBossRacesCompleted - player.finalBossWins;
    // The series is lost when its races are used up or when the losses reach the number of wins
    // needed, whichever comes first.
    if (player.finalBossRacesCompleted >= FinalBossSeries::kRaces ||
        losses >= kFinalBossWinsNeeded) {
        GAMEMANAGER->InstantiateMonologue(SeriesDialogue(dialogues, FinalBossSeries::kRaces),
                                          "FinalBossDefeat", "NA");
    } else {
        GAMEMANAGER->InstantiateMonologue(SeriesDialogue(dialogues, player.finalBossRacesCompleted),
                                          "FinalBossRaceOver", "NA");
    }
}

// Race n takes entry n - 1. Counts are first held within 1..kRaces, so 0 takes entry 0, and a list
// too short for the race gives null instead of a read past its end.
MonologueRef RaceController::SeriesDialogue(const std::vector<MonologueRef>& dialogues,
                                            int racesCompleted) {
    const auto index =
        static_cast<size_t>(std::clamp(racesCompleted, 1, FinalBossSeries::kRaces) - 1);
    return index < dialogues.size() ? dialogues[index] : nullptr;
}

// Started by the ordinary claim after a failed save. It only waits and does not save again itself,
// so the notice goes once IsPlayerFileSaved reports success.
engine::Routine RaceController::ShowSaveNoticeUntilSaved() {
    engine::GameObject& notice = ResultUI->RequireChild("SaveNotice");
    notice.SetActive(true);
    SFXController::Instance(engine()).PlayNotificationAlertEffect();
    engine::WaitUntil saved{[this] { return GAMEMANAGER->IsPlayerFileSaved(); }};
    co_await saved;
    notice.SetActive(false);
}

// Takes its words from the server's last answer to a saved challenge, so it must run after that
// answer has arrived. Empty text means there is nothing to tell, and the notice is hidden.
void RaceController::ShowUploadNotice() {
    const engine::HttpResponse& answer = Networking::Instance(engine()).lastSaveResponse;
    const std::string text = RaceRules::UploadNoticeText(answer.status, answer.body);
    engine::GameObject& notice = RaceOverUI->RequireChild("UploadNotice");
    RequireComponent<engine::Text>(notice).text = text;
    notice.SetActive(!text.empty());
}

}  // namespace Controller
