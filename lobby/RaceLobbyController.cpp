// The lobby's search for a challenger, the wager and the lobby's boxes.
#include "lobby/RaceLobbyController.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include "audio/SFXController.h"
#include "challenge/Networking.h"
#include "core/GameManager.h"
#include "core/SceneLoader.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/TextParsing.h"
#include "garage/QuickStoreController.h"
#include "menus/ChatFilter.h"

namespace Controller {

namespace {
// The wager tables by vehicle power group (index 9 is never read).
constexpr std::array<float, 10> kBandLower{0,    2800, 3750,  4900,  6250,
                                           7800, 9550, 11500, 13650, 16000};
// Each upper bound is the next group's lower bound, so groups 1 to 8 cover 2800 to 16000 without a
// gap. Their widths are divisors in GetWager and must stay above zero.
constexpr std::array<float, 10> kBandUpper{0,    3750,  4900,  6250,  7800,
                                           9550, 11500, 13650, 16000, 16000};
constexpr std::array<float, 10> kMinimumWager{0,     8250,   8250,   16500,  41250,
                                              99000, 200000, 313500, 594000, 1000000};
constexpr std::array<float, 10> kMaximumWager{0,      13750,  13750,  27500,   68750,
                                              165000, 343750, 522500, 1000000, 1000000};
constexpr int kTopGroup = 8;

// The clamp matters for powers outside their band: a cart above 16000 wagers as group 8, and t
// could then pass 1.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// Group 0 (above 16000) has a band of no width; such a cart wagers as the
// strongest group, so the tables never divide by zero.
int WagerGroup(int vehiclePower) {
    const int group = GameManager::GetVehiclePowerGroup(vehiclePower);
    return group == 0 ? kTopGroup : group;
}

// Trims as well as upper-cases, so two names that differ only in case or outer spaces compare
// equal. The cast to unsigned char is needed because toupper is undefined for negative char
// values.
std::string Upper(std::string_view text) {
    std::string upper(engine::Trim(text));
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

std::string GeneratedName() {
    // Next leaves out its upper end, so the number runs from 150000 to 899998 and has six digits.
    return "RACER#" + std::to_string(RaceLobbyController::rand.Next(150000, 899999));
}
}  // namespace

LobbyRandom::LobbyRandom()
    : generator(
          static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

int LobbyRandom::Next(int a, int b) {
    // The standard distribution includes both ends, hence b - 1. Callers must pass a < b. The
    // distribution is built anew for each draw, so the generator holds all the state and Seed
    // resets it completely.
    return std::uniform_int_distribution<int>(a, b - 1)(generator);
}

double LobbyRandom::NextDouble() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
}

// Tracks, groups, generated names, waits and approvals all draw from this one sequence. Adding,
// removing or reordering a draw changes every later result of a seeded play.
LobbyRandom RaceLobbyController::rand;

// The sign of d picks the rule: equal groups stay within the player's minimum and maximum, a
// stronger challenger raises the wager by whole maximums, and a weaker one lowers it by half
// minimums. The player's coins play no part, so an offer can be more than the player owns.
double RaceLobbyController::GetWager(int playerVehiclePower, int opponentVehiclePower) {
    const auto P = static_cast<float>(playerVehiclePower);
    const auto O = static_cast<float>(opponentVehiclePower);
    const int pg = WagerGroup(playerVehiclePower);
    const int og = WagerGroup(opponentVehiclePower);
    const int d = og - pg;
    float W = 0;
    if (d == 0) {
        const float lo = kBandLower[pg];
        const float span = kBandUpper[pg] - lo;
        // P cancels out, which leaves half of O's place in the band. In group 3 with O = 5575, t
        // is 0.5 * 675 / 1350 = 0.25, so W is 16500 + 0.25 * 11000 = 19250, and the rounding below
        // makes it 19300.
        const float t = 0.5f * (P - lo) / span + 0.5f * (O - P) / span;
        W = Lerp(kMinimumWager[pg], kMaximumWager[pg], t);
    } else {
        // Between different groups, t is the challenger's place in its own band, not in the
        // player's.
        const float t = (O - kBandLower[og]) / (kBandUpper[og] - kBandLower[og]);
        if (d >= 1) {
            // One full maximum for each group of difference, plus a share of one more. For a group
            // 3 player against O = 7025 in group 4, t is 0.5 and W is 13750 + 27500 = 41250,
            // returned as 41300.
            W = Lerp(0, kMaximumWager[pg], t) + kMaximumWager[pg] * static_cast<float>(d);
        } else {
            const float h = kMinimumWager[pg] * 0.5f;
            // One group below gives half the minimum up to the whole, two groups below gives zero
            // up to half. From three groups below the sum is zero or less, which the next step
            // turns into 0.
            W = Lerp(0, h, t) + kMinimumWager[pg] - h * static_cast<float>(std::abs(d));
        }
    }
    W = std::max(W, 0.0f);
    while (static_cast<long long>(std::nearbyint(W)) % 100 != 0) W += 1;
    // The loop above rounds up in steps of 1, under a hundred of them. With these tables W stays
    // below about 1,050,000; from 2^24 on, adding 1 to a float may no longer change it and the
    // loop could hang, so keep larger table values in mind.
    return W;
}

Networking& RaceLobbyController::Net() { return Networking::Instance(engine()); }

void RaceLobbyController::SwitchTo(std::string_view scene) {
    SceneLoader::Instance(engine()).SetSceneActive(std::string(scene));
}

void RaceLobbyController::ShowWaiting(std::string_view label) {
    WaitingUI->SetActive(true);
    WaitingLabel->text = std::string(label);
}

// HandleLoadResult calls this while no result is in and again when a load brought no challenge, so
// the last challenger's name and figures do not stay on screen.
void RaceLobbyController::ShowSearching() {
    OpponentNameText->text = "SEARCHING";
    OpponentVehiclePowerText->text = "TOTAL VP:  -----";
    WagerText->text = "----";
    PlayerGoldText->text = "----";
}

void RaceLobbyController::ShowPlayerInfo() {
    PlayerNameText->text = GAMEMANAGER->player->username;
    PlayerVehiclePowerText->text =
        "TOTAL VP:  " + std::to_string(GAMEMANAGER->GetPlayerVehiclePower());
}

void RaceLobbyController::ResetUI() {
    RewardInfo->SetActive(false);
    Buttons->SetActive(true);
    WagerInfo->SetActive(true);
    PlayerInfos->SetActive(true);
}

// In a boss race the wager and coins texts are left alone. Without a replay the power text keeps
// its previous value, since there is no configuration to measure.
void RaceLobbyController::UpdateChallengeUI() {
    if (!GAMEMANAGER->IsChallengingBoss) {
        WagerText->text = GameManager::formatAmount(wagerAmount);
        PlayerGoldText->text = "/ " + GameManager::formatAmount(GAMEMANAGER->player->coins);
    }
    OpponentNameText->text = CurrentChallengerUsername;
    const PlayerChallengeRef& challenge = Net().CurrentChallenge;
    if (challenge && challenge->replay) {
        OpponentVehiclePowerText->text =
            "TOTAL VP:  " +
            std::to_string(GAMEMANAGER->GetVehiclePower(*challenge->replay->GetConfiguration()));
    }
}

void RaceLobbyController::AddListeners() {
    listenersAdded = true;
    SFXController& sfx = SFXController::Instance(engine());
    // The wager is changed first and the texts are written after it, so they show the new amount,
    // or the old one if the raise was rejected.
    IncreaseWagerButton->onClick.AddListener([this] {
        IncreaseWager();
        UpdateChallengeUI();
    });
    DecreaseWagerButton->onClick.AddListener([this] {
        DecreaseWager();
        UpdateChallengeUI();
    });
    RaceButton->onClick.AddListener([this] { PressRace(); });
    // Capturing sfx by reference binds to the controller object itself, not to the local name, so
    // it stays valid after AddListeners returns for as long as that object lives.
    NextButton->onClick.AddListener([this, &sfx] {
        LoadNewChallenge();
        sfx.PlayMainButtonPressEffect();
    });
    ReturnButton->onClick.AddListener([this, &sfx] {
        StopAudio();
        SwitchTo("PlanetHub");
        sfx.PlayCancelEffect();
    });
    // Both boxes mean that the present offer is over, so closing either one starts a new search.
    for (auto [button, box] : {std::pair{declinedReturn_, ChallengeDeclinedNotificationBox},
                               std::pair{skippedReturn_, ChallengerSkippedNotificationBox}}) {
        // The box = box copy gives each handler its own pointer. The loop variables are gone by
        // the time a button is pressed, and C++17 does not let a lambda capture a structured
        // binding directly.
        button->onClick.AddListener([this, &sfx, box = box] {
            box->SetActive(false);
            LoadNewChallenge();
            sfx.PlayCloseUIEffect();
        });
    }
    noInternetReturn_->onClick.AddListener([this, &sfx] {
        FailedConnectingToTheInternetNotificationBox->SetActive(false);
        SwitchTo("PlanetHub");
        sfx.PlayCancelEffect();
    });
    noInternetRetry_->onClick.AddListener([this, &sfx] {
        FailedConnectingToTheInternetNotificationBox->SetActive(false);
        sfx.PlayMainButtonPressEffect();
    });
    serverDownReturn_->onClick.AddListener([this, &sfx] {
        SwitchTo("PlanetHub");
        sfx.PlayCancelEffect();
    });
    serverDownRetry_->onClick.AddListener([this, &sfx] {
        // Only the background is hidden, not the box. The routine started below shows it again if
        // the server is still down.
        ServerDownNotificationBox->RequireChild("Background").SetActive(false);
        ShowWaiting("CHECKING CONNECTION");
        StartRoutine(CheckServerStatusThenLoadNewChallenge());
        sfx.PlayMainButtonPressEffect();
    });
}

void RaceLobbyController::PressRace() {
    // The waiting panel does not cover the buttons: while a prompt runs, a
    // second press would take a second wager.
    if (promptRace_.IsRunning()) return;
    SFXController::Instance(engine()).PlayMainButtonPressEffect();
    StopAudio();
    // Stops the expiry timer, or the expired box could open while the prompt is waiting or the
    // race is loading.
    CurrentSkipSequence.Stop();
    if (GAMEMANAGER->IsChallengingBoss) {
        // No prompt and no payment here: LoadBossChallenge has already taken the boss wager.
        SwitchTo("Racing");
    } else {
        promptRace_ = StartRoutine(PromptRace());
    }
}

// Tests the device's connection first, then the server. Each outcome hands over to another step:
// CannotConnectToInternet, LoadNewChallenge or the server box with its two buttons.
engine::Routine RaceLobbyController::CheckServerStatusThenLoadNewChallenge() {
    ResetUI();
    if (!GAMEMANAGER->isConnectedToInternet()) {
        StartRoutine(CannotConnectToInternet());
        co_return;
    }
    engine::GameObject& background = ServerDownNotificationBox->RequireChild("Background");
    background.SetActive(false);
    ShowWaiting("CHECKING CONNECTION");
    // The box is active during the check while its background is hidden, so OpenBox does not
    // report it yet.
    ServerDownNotificationBox->SetActive(true);
    co_await Net().CheckServerStatus();
    // Read only after the awaited check has finished; before that it would be the result of an
    // earlier check.
    if (Net().isServerUp) {
        ServerDownNotificationBox->SetActive(false);
        LoadNewChallenge();
    } else {
        background.SetActive(true);
        WaitingUI->SetActive(false);
    }
}

// Waits three seconds and tests the connection once more, so a short dropout leads back to a
// search without the player doing anything. LoadNewChallenge starts this routine again if the
// connection is lost by then.
engine::Routine RaceLobbyController::CannotConnectToInternet() {
    FailedConnectingToTheInternetNotificationBox->SetActive(false);
    ShowWaiting("CONNECTING");
    co_await engine::WaitSeconds{3};
    SFXController::Instance(engine()).PlayNotificationAlertEffect();
    WaitingUI->SetActive(false);
    if (GAMEMANAGER->isConnectedToInternet()) {
        LoadNewChallenge();
    } else {
        FailedConnectingToTheInternetNotificationBox->SetActive(true);
    }
}

void RaceLobbyController::LoadNewChallenge() {
    engine::Log::Info("Loading new challenge.");
    // Must come before the early returns, so that HandleLoadResult does not take the previous
    // search's result for a new one.
    Net().ResetIsLoaded();
    if (!GAMEMANAGER->isConnectedToInternet()) {
        StartRoutine(CannotConnectToInternet());
        return;
    }
    ShowPlayerInfo();
    const auto planet = GAMEMANAGER->GetCurrentPlanet();
    const std::string planetId = planet ? planet->planetId : "";
    const auto count = std::count_if(
        GAMEMANAGER->tracks.begin(), GAMEMANAGER->tracks.end(), [&](const auto& track) {
            // With no current planet the id is empty, and an empty string is found in every track
            // id. The test keeps the count at 0 then, so the return below also guarantees that
            // planet is not null further down.
            return !planetId.empty() && track->TrackID.find(planetId) != std::string::npos;
        });
    if (count == 0) {
        engine::Log::Info("The current planet has no tracks.");
        SwitchTo("PlanetHub");
        return;
    }
    // Gives 1 to count, both included. This relies on the planet's tracks being numbered from 1
    // without gaps, and on currentPlanetId naming the same planet as GetCurrentPlanet.
    trackNumber = rand.Next(1, static_cast<int>(count) + 1);
    trackId = GAMEMANAGER->player->currentPlanetId.value_or("") + std::to_string(trackNumber);
    ShowWaiting("SEARCHING FOR OPPONENT");
    // The old offer's timer would otherwise run on and declare the next challenger expired.
    CurrentSkipSequence.Stop();
    CurrentChallengerUsername = "SEARCHING";

    int group = GameManager::GetVehiclePowerGroup(planet->avgVehiclePower);
    // Four in ten searches use the planet's average group, one in ten the group below, one in ten
    // the group above, and four in ten the player's own. With an average group of 5, a draw of
    // 0.55 searches group 4 and 0.45 searches group 6.
    const double r = rand.NextDouble();
    if (r > 0.6) {
    } else if (r > 0.5) {
        group = std::max(group - 1, 1);
    } else if (r > 0.4) {
        group = std::min(group + 1, kTopGroup);
    } else {
        group = GameManager::GetVehiclePowerGroup(GAMEMANAGER->GetPlayerVehiclePower());
    }
    Net().CallLoadChallenge(trackId, std::to_string(group));
    // Lets HandleLoadResult process the coming result once.
    challengesLoadedSuccessfully = false;
    RewardInfo->SetActive(false);
    WagerInfo->SetActive(true);
}

std::string RaceLobbyController::ShownName(std::string name) const {
    if (name == GAMEMANAGER->player->username) name = GeneratedName();
    const std::string trimmed(engine::Trim(name));
    const std::string filtered = ChatFilter::Filter(engine(), name).output;
    // The filter's output is compared without regard to case or outer spaces, so only a real
    // change to the text causes a rename. The test for DEFAULTRACER ignores outer spaces but not
    // case.
    if (Upper(filtered) != Upper(name) || trimmed.empty() || trimmed == "DEFAULTRACER") {
        engine::Log::Info("Renamed challenger \"" + name + "\"");
        name = GeneratedName();
    }
    return name;
}

// Meant to be called repeatedly: it shows placeholders until the load is done, handles the result
// once, and then does nothing until challengesLoadedSuccessfully is cleared again.
void RaceLobbyController::HandleLoadResult() {
    Networking& net = Net();
    if (!net.isLoaded) {
        ShowSearching();
        challenger_cart_root->SetActive(false);
        return;
    }
    if (challengesLoadedSuccessfully) return;
    challengesLoadedSuccessfully = true;
    const PlayerChallengeRef challenge = net.CurrentChallenge;
    if (!challenge) {
        ShowSearching();
        // Counts empty results in a row. The first four each start another search, the fifth
        // checks the server, and the sixth starts a race without a challenger and sets the count
        // back to 0.
        if (failedLoadCounter <= 3) {
            net.ResetIsLoaded();
            // Cleared here as well because LoadNewChallenge can return before it reaches its own
            // reset, for example without a connection.
            challengesLoadedSuccessfully = false;
            ++failedLoadCounter;
            LoadNewChallenge();
        } else if (failedLoadCounter == 4) {
            failedLoadCounter = 5;
            StartRoutine(CheckServerStatusThenLoadNewChallenge());
        } else {
            failedLoadCounter = 0;
            // With no challenge, PromptRace cannot be declined and takes no coins. Keeping the
            // handle makes PressRace ignore presses meanwhile.
            promptRace_ = StartRoutine(PromptRace());
        }
        return;
    }
    failedLoadCounter = 0;
    CurrentChallengerUsername = ShownName(challenge->playerUsername);
    const bool boss = GAMEMANAGER->IsChallengingBoss;
    NextButton->gameObject().SetActive(!boss);
    ReturnButton->gameObject().SetActive(!boss);
    WagerInfo->SetActive(!boss);
    RewardInfo->SetActive(boss);
    if (boss) {
        const auto planet = GAMEMANAGER->GetCurrentPlanet();
        CoinRewardText->text = GameManager::formatAmount(planet->bossRewardCoins);
        RibbonRewardText->text = std::to_string(planet->bossRewardRibbons);
    } else {
        const int opponentPower =
            challenge->replay ? GAMEMANAGER->GetVehiclePower(*challenge->replay->GetConfiguration())
                              : 0;
        // Both amounts start equal. IsDeclined later measures the player's changes against the
        // unmodified one.
        wagerAmount = unmodifiedWagerAmount =
            GetWager(GAMEMANAGER->GetPlayerVehiclePower(), opponentPower);
        // Only ordinary offers expire; a boss challenge gets no timer.
        CurrentSkipSequence = StartRoutine(ChallengerSkip());
    }
    InstantiateChallengerVehicle();
    UpdateChallengeUI();
    SFXController::Instance(engine()).PlayChallengerLoadedEffect();
    WaitingUI->SetActive(false);
}

void RaceLobbyController::IncreaseWager() {
    // The result is not rounded to hundreds: 19300 becomes 21230. Lowering that by a tenth gives
    // 19107, so a raise and a cut do not cancel out.
    const double x = wagerAmount * 1.1;
    SFXController& sfx = SFXController::Instance(engine());
    if (x <= GAMEMANAGER->player->coins) {
        wagerAmount = x;
        sfx.PlayLightButtonPressEffect();
    } else {
        sfx.PlayInvalidEffect();
    }
}

void RaceLobbyController::DecreaseWager() {
    wagerAmount *= 0.9;
    SFXController::Instance(engine()).PlayLightButtonPressEffect();
}

bool RaceLobbyController::IsDeclined() {
    if (!Net().CurrentChallenge) return false;
    const auto U = static_cast<float>(unmodifiedWagerAmount);
    const auto C = static_cast<float>(wagerAmount);
    if (C == U) return false;
    // Both branches come to U / C. One raise gives 1 / 1.1, about 0.91, and two give about 0.83. A
    // lowered wager gives more than 1, which no draw exceeds, so it is not refused; a wager of 0
    // gives infinity, with the same effect.
    const float chance = U < C ? U / C : 1 / (C / U);
    const double r = rand.NextDouble();
    engine::Log::Info("Chance to Approve: " + std::to_string(chance) +
                      " Generated Chance: " + std::to_string(r));
    return r > chance;
}

void RaceLobbyController::DeclineWager() {
    ChallengeDeclinedNotificationBox->SetActive(true);
    ChallengeDeclinedNotificationBox->RequireChild("Background/Text")
        .GetComponent<engine::Text>()
        ->text = CurrentChallengerUsername + "\nWAGER REFUSED";
    SFXController::Instance(engine()).PlayNotificationAlertEffect();
}

engine::Routine RaceLobbyController::WaitRandomTime() {
    ShowWaiting("WAITING. . .");
    // One, two or three whole seconds.
    co_await engine::WaitSeconds{static_cast<double>(rand.Next(1, 4))};
    WaitingUI->SetActive(false);
}

engine::Routine RaceLobbyController::PromptRace() {
    // Drawn before the wait, so the answer is settled at the press and the delay only postpones
    // showing it.
    const bool declined = IsDeclined();
    co_await WaitRandomTime();
    if (declined) {
        DeclineWager();
        co_return;
    }
    Player& player = *GAMEMANAGER->player;
    if (Net().CurrentChallenge) {
        // Needed even if the player never raised the wager, because the offer is computed without
        // looking at the coins. Returning here takes nothing and leaves the offer up, now without
        // its expiry timer, which PressRace stopped.
        if (wagerAmount > player.coins) {
            if (engine::GameObject* store = engine().FindPath("QuickStoreController"))
                RequireComponent<QuickStoreController>(*store).OpenNotEnoughCoinsBox();
            co_return;
        }
        // The coins are reduced before UpdatePlayerFile so that the call works with the new
        // balance.
        player.coins -= wagerAmount;
        GAMEMANAGER->UpdatePlayerFile();
        GAMEMANAGER->currentPlayerChallengeWager = wagerAmount;
    } else {
        co_await WaitRandomTime();
        // A race without a challenger waits a second time, then clears the challenge and the wager
        // so that nothing from an earlier race carries over.
        GAMEMANAGER->ResetCurrentChallenge();
        GAMEMANAGER->currentPlayerChallengeWager = 0;
    }
    // A press before any search (still checking the server) races the first track.
    GAMEMANAGER->currentTrackId =
        player.currentPlanetId.value_or("") + std::to_string(std::max(trackNumber, 1));
    SwitchTo("Racing");
}

engine::Routine RaceLobbyController::ChallengerSkip() {
    // 20 to 44 whole seconds, counted from the moment the offer is shown.
    co_await engine::WaitSeconds{static_cast<double>(rand.Next(20, 45))};
    // If a new load is under way, there is no offer left to expire.
    if (!Net().isLoaded) co_return;
    ChallengerSkippedNotificationBox->RequireChild("Background/Text")
        .GetComponent<engine::Text>()
        ->text = CurrentChallengerUsername + "\nCHALLENGE EXPIRED";
    ChallengerSkippedNotificationBox->SetActive(true);
    SFXController::Instance(engine()).PlayNotificationAlertEffect();
}

void RaceLobbyController::LoadBossChallenge() {
    const auto planet = GAMEMANAGER->GetCurrentPlanet();
    PlayerChallengeRef challenge;
    for (const auto& character : GAMEMANAGER->characters) {
        // The loop does not stop at a match, so the last character with the boss's name counts.
        // Without a planet nothing matches, and the return below comes before planet is used
        // again.
        if (planet && character->CharacterName == planet->bossId) challenge = character->Challenge;
    }
    if (!challenge) {
        engine::Log::Error("Boss Challenge null");
        SwitchTo("PlanetHub");
        return;
    }
    const double wager = planet->bossWagerAmount;
    Net().SetChallenge(challenge);
    GAMEMANAGER->currentPlayerChallengeWager = wager;
    GAMEMANAGER->currentTrackId = challenge->trackID;
    // Taken when the challenge is loaded, not when RACE is pressed, and before ShowPlayerInfo and
    // the later screen updates.
    GAMEMANAGER->player->coins -= wager;
    ShowPlayerInfo();
    trackId = challenge->trackID;
    wagerAmount = 0;
    CurrentChallengerUsername = planet->bossId;
    WagerInfo->SetActive(false);
    RewardInfo->SetActive(true);
    // Lets HandleLoadResult present the boss once the challenge counts as loaded: it builds the
    // cart, fills in the rewards and hides the Next and Return buttons.
    challengesLoadedSuccessfully = false;
}

std::string RaceLobbyController::OpenBox() const {
    const std::pair<engine::GameObject*, const char*> boxes[] = {
        {ChallengeDeclinedNotificationBox, "declined"},
        {ChallengerSkippedNotificationBox, "skipped"},
        {FailedConnectingToTheInternetNotificationBox, "noInternet"}};
    // If several boxes are active, the first in this order is reported, and the server box comes
    // last.
    for (auto [box, name] : boxes) {
        if (box->activeSelf()) return name;
    }
    if (ServerDownNotificationBox->activeSelf() &&
        ServerDownNotificationBox->RequireChild("Background").activeSelf())
        return "serverDown";
    return "";
}

std::string RaceLobbyController::WaitingText() const {
    // The label keeps its last text while the panel is hidden, so the panel's state decides, not
    // the text.
    return WaitingUI->activeSelf() ? WaitingLabel->text : "";
}

}  // namespace Controller
