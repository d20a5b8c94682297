/*
 * Builds the race's user interface as a tree of named objects under one canvas, with starting
 * texts, colours and visibility; the one behaviour added here is the fuel gauge's colouring.
 * BuildRacingCanvas hands one in-race parent to the timer, control, warning and HUD builders in
 * turn, then puts the after-race UI and the loading screen beside it. Code that looks objects up
 * depends on their names, so a rename must be matched there. Creation order matters too, as later
 * siblings are drawn over earlier ones. A position is an anchor, a share of the parent from its
 * lower left, plus an offset with y upward.
 */
#include "content/racing/RacingUi.h"

#include "content/scenes/SceneKit.h"
#include "engine/Scene.h"

namespace content {

namespace {
const engine::Color kPanel{0.05f, 0.07f, 0.13f, 0.85f};
const engine::Color kWarningRed{0.85f, 0.1f, 0.1f, 0.6f};
const engine::Color kArrowLit{1.0f, 0.8f, 0.1f, 1};
const engine::Color kArrowDim{0.4f, 0.4f, 0.45f, 0.6f};
// Marks doubling in two places: the background behind a doubled amount and the DOUBLE button.
const engine::Color kDoubled{0.95f, 0.7f, 0.1f, 1};
const engine::Color kPlain{0.2f, 0.25f, 0.35f, 1};
const engine::Color kClaim{0.1f, 0.65f, 0.3f, 1};
// The default tint of MakeIcon, so an icon made without a colour comes out nearly white.
const engine::Color kIcon{0.95f, 0.96f, 1.0f, 1};
// This and kFuelEmpty are the two ends of the fuel gauge's colour: the blend runs from kFuelEmpty
// at an empty tank to this at half a tank, and stays here above that.
const engine::Color kFuelIcon{1.0f, 0.75f, 0.15f, 1};
const engine::Color kFuelEmpty{0.95f, 0.18f, 0.1f, 1};
const engine::Color kGaugeFrame{0.55f, 0.62f, 0.76f, 0.9f};
const engine::Color kGaugeInset{0.02f, 0.03f, 0.06f, 1};
// Light enough to show on the moon's and the ring's black skies.
const engine::Color kBarTrack{0.3f, 0.35f, 0.47f, 0.9f};
// This colour and the challenger's each serve twice, for the marker on the progress bar and for
// the name over the time in the result panel, which ties the two displays together.
const engine::Color kPlayerMarker{0.3f, 0.8f, 1.0f, 1};
const engine::Color kChallengerMarker{1.0f, 0.4f, 0.3f, 1};
const engine::Color kCause{1.0f, 0.35f, 0.25f, 1};
const engine::Color kMargin{1.0f, 0.85f, 0.4f, 1};
// The drive controls: a see-through slate pad, its icon and its name.
const engine::Color kPad{0.3f, 0.36f, 0.5f, 0.72f};
const engine::Color kPadLabel{0.82f, 0.86f, 0.95f, 1};
const engine::Color kFlameIcon{1.0f, 0.62f, 0.2f, 1};

// An image showing one of the pictures drawn in code, tinted.
engine::Image& MakeIcon(engine::GameObject& parent, std::string name, const char* sprite, Rect rect,
                        engine::Color tint = kIcon) {
    // The pointer is used without a test, so this relies on MakePanel giving its object an Image.
    // Callers get the Image back to recolour it later, as the fuel gauge does with its can, or to
    // reach the object and hide it.
    auto& image = *MakePanel(parent, std::move(name), rect, tint).GetComponent<engine::Image>();
    image.sprite = sprite;
    return image;
}

// The clock is five texts in a row, so one part can change without moving the others. Their boxes
// touch but do not overlap: minutes from -155 to -65, a colon to -45, seconds to 45, a colon to 65
// and the last digits to 155. The icon ends at -157, just left of them.
void BuildTimer(engine::GameObject& unpaused) {
    engine::GameObject& timer =
        MakePanel(unpaused, "Timer", {.anchorY = 0.94f, .width = 440, .height = 80}, kPanel);
    timer.SetActive(false);  // shown by the countdown
    MakeIcon(timer, "Icon", "Hud/Clock", {.x = -182, .width = 50, .height = 50});
    MakeText(timer, "Minutes", "00", {.x = -110, .width = 90, .height = 70}, 56);
    MakeText(timer, "FirstColon", ":", {.x = -55, .width = 20, .height = 70}, 56);
    MakeText(timer, "Seconds", "00", {.width = 90, .height = 70}, 56);
    MakeText(timer, "SecondColon", ":", {.x = 55, .width = 20, .height = 70}, 56);
    MakeText(timer, "Milliseconds", "00", {.x = 110, .width = 90, .height = 70}, 56);

    // The countdown is a sibling of the timer, not its child, so it can show while the timer is
    // still hidden.
    MakeText(unpaused, "Countdown", "3", {.anchorY = 0.6f, .width = 600, .height = 300}, 260)
        .gameObject()
        .SetActive(false);
}

// The forfeit button with the six drive controls the cart listens to.
void BuildControls(engine::GameObject& unpaused) {
    engine::GameObject& buttons = unpaused.AddChild("Buttons");
    // Room for its question, "FORFEIT?", with a margin either side.
    engine::Button& forfeit = MakeButton(
        buttons, "ForfeitButton", "FORFEIT",
        {.anchorX = 0.92f, .anchorY = 0.93f, .width = 240, .height = 80}, {0.7f, 0.15f, 0.15f, 1});
    // The label is the button's child named "Text". The size has to suit the question, which is
    // one letter longer than the label set here.
    RequireComponent<engine::Text>(forfeit.gameObject().RequireChild("Text")).fontSize = 32;
    forfeit.gameObject().SetActive(false);
    // One row of the table below. The tint comes last and has a default, so a row may leave it
    // out; BOOST alone gives its own.
    struct Control {
        const char* name;
        const char* label;
        const char* icon;
        float anchorX;
        engine::Color iconColor = kIcon;
    };
    // The two groups of three mirror each other about the middle: 0.07, 0.18 and 0.29 on the left
    // answer 0.93, 0.82 and 0.71 on the right. Neighbours are 0.11 apart, about 211 units on a
    // canvas 1920 wide, which leaves some 31 between pads 180 wide.
    const Control controls[] = {{"StopButton", "STOP", "Hud/Brake", 0.07f},
                                {"GoButton", "GO", "Hud/Accelerator", 0.18f},
                                {"BoostButton", "BOOST", "Hud/Flame", 0.29f, kFlameIcon},
                                {"LeftButton", "BACK", "Hud/TiltBack", 0.71f},
                                {"RightButton", "FORWARD", "Hud/TiltForward", 0.82f},
                                {"JumpButton", "JUMP", "Hud/Jump", 0.93f}};
    for (const Control& c : controls) {
        engine::Button& button =
            MakeButton(buttons, c.name, c.label,
                       {.anchorX = c.anchorX, .anchorY = 0.12f, .width = 180, .height = 160}, kPad);
        engine::GameObject& pad = button.gameObject();
        SetPicture(pad, "Ui/Pad");
        // The drive pads carry an EventTrigger besides their Button; the forfeit button gets none.
        pad.AddComponent<engine::EventTrigger>();
        // The icon over the control's name, both inside the pad's rim.
        MakeIcon(pad, "Icon", c.icon, {.y = 14, .width = 84, .height = 84}, c.iconColor);
        // Moves the button's label below the icon: the icon reaches down to -28 and the label runs
        // from -35 to -65, with the pad's edge at -80. Enlarging either one uses up that gap of 7.
        engine::Text& label = LabelOf(button);
        label.fontSize = 22;
        label.color = kPadLabel;
        label.layout.y = -50;
        label.layout.height = 30;
    }
    // The forfeit icon hangs here and not under the forfeit button, so showing or hiding the
    // button leaves it as it is. Both start hidden and have to be switched separately.
    engine::GameObject& icons = unpaused.AddChild("Icons");
    MakeIcon(icons, "ForfeitIcon", "Hud/Surrender",
             {.anchorX = 0.92f, .anchorY = 0.85f, .width = 60, .height = 60})
        .gameObject()
        .SetActive(false);
}

// A bar's frame: a light rim round a dark inset, behind the bar at `bar`.
void FrameBar(engine::GameObject& parent, Rect bar) {
    // The rim sticks out 6 units on each side of the bar and the inset 3, so each shows as a band
    // 3 wide. A bar of 532 by 20 gets a rim of 544 by 32 and an inset of 538 by 26. Call this
    // before making the bar, or the inset covers it.
    Rect rim = bar;
    rim.width += 12;
    rim.height += 12;
    MakePanel(parent, "Frame", rim, kGaugeFrame);
    rim.width -= 6;
    rim.height -= 6;
    MakePanel(parent, "Inset", rim, kGaugeInset);
}

// The fuel left as a gauge: the can, then the tank's level in a framed
// glass tube marked in quarters, the fill amber while there is plenty and
// reddening as it runs low; the can turns red with it.
void BuildFuelGauge(engine::GameObject& unpaused) {
    // The tube is shifted right to make room for the can: its rim starts at -248, while the can,
    // 52 wide about -284, ends at -258.
    constexpr float kTubeX = 24, kTubeWidth = 532, kTubeHeight = 20;
    constexpr float kLow = 0.25f;  // share of the tank under which the can warns
    engine::GameObject& fuel = unpaused.AddChild("FuelLevel");
    const Rect gauge{.anchorX = 0.5f, .anchorY = 0.2f, .width = 640, .height = 60};
    MakePanel(fuel, "Background", gauge, kPanel);
    // The gauge's parts are siblings of its background, not children, so each one needs the
    // gauge's own anchors. Copying the whole Rect and replacing offset and size keeps them
    // together when the gauge is moved.
    auto within = [&gauge](float x, float width, float height, float y = 0) {
        Rect r = gauge;
        r.x = x;
        r.y = y;
        r.width = width;
        r.height = height;
        return r;
    };
    FrameBar(fuel, within(kTubeX, kTubeWidth, kTubeHeight));
    engine::Image& can = MakeIcon(fuel, "Icon", "Hud/Fuel", within(-284, 52, 52), kFuelIcon);
    engine::Slider& tube = MakeSlider(fuel, "Slider", within(kTubeX, kTubeWidth, kTubeHeight));
    // The marks stand at a quarter, a half and three quarters of the tube, measured from its
    // middle: x is -109, 24 and 157. They are made after the slider so that they lie over its
    // fill.
    for (int quarter = 1; quarter <= 3; ++quarter) {
        const float x = kTubeX + kTubeWidth * (0.25f * static_cast<float>(quarter) - 0.5f);
        MakePanel(fuel, "Tick" + std::to_string(quarter), within(x, 3, kTubeHeight), kGaugeInset);
    }
    // The glass's gloss along the top of the tube.
    MakePanel(fuel, "Gloss", within(kTubeX, kTubeWidth, 5, 5), {1, 1, 1, 0.16f});
    // From half a tank up the fill is plain amber; below that, level / 0.5 stretches the lower
    // half over the whole blend. At 0.25 the fill is halfway, about {0.975, 0.465, 0.125}, and the
    // can is still amber, because it turns red only strictly below kLow. The lambda refers to the
    // slider and the can themselves, so both must exist whenever the slider reports a change.
    auto show = [&tube, &can](float level) {
        tube.fillColor =
            level >= 0.5f ? kFuelIcon : engine::Color::Lerp(kFuelEmpty, kFuelIcon, level / 0.5f);
        can.color = level < kLow ? kFuelEmpty : kFuelIcon;
    };
    // Colours the gauge for its starting value, without waiting for the first change.
    show(tube.value());
    tube.onValueChanged.AddListener(show);
}

// Adds the fuel gauge, which is visible from the start, the hidden elevation warning and the
// distance display. Each has its own anchor height, 0.2, 0.75 and 0.84, so they stack without
// sharing a parent panel.
void BuildWarnings(engine::GameObject& unpaused) {
    BuildFuelGauge(unpaused);
    engine::GameObject& warning =
        MakePanel(unpaused, "ElevationWarning", {.anchorY = 0.75f, .width = 900, .height = 140});
    // The warning's outer panel takes the default colour; the red comes from this child of the
    // same size, made first so that the icon and the text lie over it.
    MakePanel(warning, "Background", {.width = 900, .height = 140}, kWarningRed);
    MakeIcon(warning, "Icon", "Hud/Warning", {.x = -380, .width = 96, .height = 96},
             {1, 0.85f, 0.1f, 1});
    MakeText(warning, "WarningText", "TOO HIGH! GET BACK DOWN",
             {.x = 50, .width = 760, .height = 100}, 52);
    warning.SetActive(false);

    // The arrows start with forward lit and back dim, to go with the starting text of 0m.
    engine::GameObject& position =
        MakePanel(unpaused, "PositionUI", {.anchorY = 0.84f, .width = 320, .height = 70}, kPanel);
    MakeText(position, "Text", "0m", {.width = 180, .height = 60}, 44);
    MakeIcon(position, "BackArrow", "Hud/ArrowLeft", {.x = -125, .width = 50, .height = 50},
             kArrowDim);
    MakeIcon(position, "ForwardArrow", "Hud/ArrowRight", {.x = 125, .width = 50, .height = 50},
             kArrowLit);
}

// Both carts on a bar from the start line to the finish flag.
void BuildProgress(engine::GameObject& hud) {
    constexpr float kBarWidth = 560;
    // The bar is centred in this group, so its ends are at -280 and 280. Both markers start at
    // -280, on the start mark, and the flag stands at 298, just past the other end.
    engine::GameObject& progress = MakeGroup(
        hud, "Progress", {.anchorX = 0.19f, .anchorY = 0.94f, .width = 700, .height = 70});
    MakePanel(progress, "Track", {.width = kBarWidth, .height = 12}, kBarTrack);
    MakePanel(progress, "Fill", {.width = kBarWidth, .height = 12}, {0.3f, 0.8f, 1.0f, 0.55f});
    MakePanel(progress, "StartMark", {.x = -0.5f * kBarWidth, .width = 6, .height = 30}, kIcon);
    MakeIcon(progress, "FinishFlag", "Hud/Flag",
             {.x = 0.5f * kBarWidth + 18, .y = 14, .width = 56, .height = 56});
    // The challenger rides just above the bar, so a close race shows both.
    MakeIcon(progress, "ChallengerMarker", "Hud/Marker",
             {.x = -0.5f * kBarWidth, .y = 16, .width = 32, .height = 32}, kChallengerMarker)
        .gameObject()
        .SetActive(false);
    // Made after the challenger's marker, so the player's lies on top where they overlap: the
    // challenger's covers heights 0 to 32 and the player's -21 to 21.
    MakeIcon(progress, "PlayerMarker", "Hud/Marker",
             {.x = -0.5f * kBarWidth, .width = 42, .height = 42}, kPlayerMarker);
}

// The speed, the durability left, and the challenger's name over their cart.
void BuildHud(engine::GameObject& unpaused) {
    engine::GameObject& hud = MakeFullGroup(unpaused, "RaceHud");
    BuildProgress(hud);

    engine::GameObject& speed = MakePanel(
        hud, "Speed", {.anchorX = 0.09f, .anchorY = 0.82f, .width = 250, .height = 84}, kPanel);
    MakeIcon(speed, "Icon", "Hud/Gauge", {.x = -85, .width = 56, .height = 56});
    MakeText(speed, "Value", "0", {.x = 20, .y = 8, .width = 140, .height = 60}, 54);
    MakeText(speed, "Label", "SPEED", {.x = 20, .y = -28, .width = 140, .height = 26}, 20);

    engine::GameObject& durability =
        MakePanel(hud, "Durability",
                  {.anchorX = 0.25f, .anchorY = 0.82f, .width = 300, .height = 84}, kPanel);
    MakeIcon(durability, "Icon", "Hud/Shield", {.x = -110, .width = 52, .height = 52});
    // The frame and the slider share this place, so they stay aligned. The frame's rim starts at
    // -83, one unit right of the shield's edge at -84, so a wider bar would run into the icon.
    const Rect barPlace{.x = 25, .y = 8, .width = 204, .height = 16};
    FrameBar(durability, barPlace);
    auto& bar = MakeSlider(durability, "Bar", barPlace);
    // A cart starts undamaged, so the bar starts full.
    bar.SetValue(1);
    MakeText(durability, "Label", "DURABILITY", {.x = 25, .y = -24, .width = 210, .height = 26},
             20);

    // Has no anchor or offset of its own, as its place depends on where the challenger's cart is
    // on the screen.
    MakeText(hud, "ChallengerName", "", {.width = 500, .height = 50}, 34)
        .gameObject()
        .SetActive(false);
}

// One reward line, its label on the left half and its amount on the right. Both backgrounds fill
// the same place, and the gold one is made second, so showing it is enough to cover the plain one.
// The amount is made last and stays readable over either.
engine::GameObject& BuildRewardRow(engine::GameObject& result, const char* name, const char* label,
                                   float y) {
    engine::GameObject& row = MakePanel(result, name, {.y = y, .width = 760, .height = 90});
    MakeText(row, "Label", label, {.x = -180, .width = 360, .height = 80}, 40).align =
        engine::Text::Align::Left;
    MakePanel(row, "AmountBackground", {.x = 200, .width = 300, .height = 80}, kPlain);
    MakePanel(row, "AmountBackgroundDoubled", {.x = 200, .width = 300, .height = 80}, kDoubled)
        .SetActive(false);
    MakeText(row, "Amount", "0", {.x = 200, .width = 280, .height = 80}, 48);
    return row;
}

// Each cart's time under its name, and the margin between them.
void BuildRaceTimes(engine::GameObject& result) {
    engine::GameObject& times =
        MakeGroup(result, "RaceTimes", {.y = 198, .width = 900, .height = 170});
    engine::GameObject& player =
        MakeGroup(times, "Player", {.x = -220, .y = 20, .width = 420, .height = 110});
    MakeText(player, "Label", "YOU", {.y = 30, .width = 420, .height = 44}, 30).color =
        kPlayerMarker;
    MakeText(player, "TimeText", "", {.y = -20, .width = 420, .height = 60}, 52);
    engine::GameObject& challenger =
        MakeGroup(times, "Challenger", {.x = 220, .y = 20, .width = 420, .height = 110});
    MakeText(challenger, "Label", "", {.y = 30, .width = 420, .height = 44}, 30).color =
        kChallengerMarker;
    MakeText(challenger, "TimeText", "", {.y = -20, .width = 420, .height = 60}, 52);
    // Sits below both racers' groups and is centred between them, since it belongs to neither.
    MakeText(times, "MarginText", "", {.y = -65, .width = 800, .height = 44}, 34).color = kMargin;
}

// The panel fits between the upload notice above it and the exit buttons
// below, which show after the claim.
void BuildResultPanel(engine::GameObject& raceOver) {
    // On a canvas 1080 high the panel covers heights 125 to 985. The upload notice begins at 996
    // and the exit buttons reach up to about 125, so a taller panel would cover one or the other.
    engine::GameObject& result =
        MakePanel(raceOver, "ResultUI", {.y = 15, .width = 1000, .height = 860}, kPanel);
    MakeText(result, "ResultText", "CONGRATULATIONS!", {.y = 365, .width = 900, .height = 110}, 80);
    // Takes the same place as the headline above, so the two must not show together.
    MakeText(result, "BossLossText", "THE BOSS WINS", {.y = 365, .width = 900, .height = 110}, 80)
        .gameObject()
        .SetActive(false);
    MakeText(result, "CauseText", "", {.y = 290, .width = 900, .height = 60}, 48).color = kCause;
    // The line above ends in a colour assignment, which leaves no text to chain on, so the object
    // is found again by its name.
    result.RequireChild("CauseText").SetActive(false);
    BuildRaceTimes(result);
    MakeText(result, "RewardLabel", "REWARDS", {.y = 66, .width = 600, .height = 60}, 44);
    // The rows are 92 apart and 90 high, which leaves 2 between them. Another row would land on
    // the save notice and the claim buttons.
    BuildRewardRow(result, "CoinsReward", "CRYPTOCOINS", -8);
    BuildRewardRow(result, "RibbonsReward", "RIBBONS", -100);
    BuildRewardRow(result, "ReputationReward", "REPUTATION", -192);

    // Shown while a claimed reward waits for the profile to reach the disk.
    MakeText(result, "SaveNotice", "COULD NOT SAVE YET - YOUR REWARDS ARE KEPT, RETRYING",
             {.y = -255, .width = 960, .height = 50}, 30)
        .gameObject()
        .SetActive(false);
    // Three buttons share this place, from -210 to 210 across. The CLAIM and DOUBLE pair further
    // down covers -430 to -30 and 30 to 430, so it overlaps them too. Whichever choice is offered,
    // the others have to be hidden.
    const Rect claimPlace{.y = -325, .width = 420, .height = 90};
    MakeButton(result, "ClaimAutoDoubledRewardsButton", "CLAIM", claimPlace, kClaim);
    MakeButton(result, "ClaimBossRewardButton", "CLAIM", claimPlace, kClaim)
        .gameObject()
        .SetActive(false);
    MakeButton(result, "ReturnToPlanetHubButton", "CONTINUE", claimPlace, kClaim)
        .gameObject()
        .SetActive(false);
    MakeButton(result, "ClaimRewardButton", "CLAIM",
               {.x = -230, .y = -325, .width = 400, .height = 90}, kClaim);
    MakeButton(result, "DoubleRewardButton", "DOUBLE",
               {.x = 230, .y = -325, .width = 400, .height = 90}, kDoubled);
    // Authoring tools: make this race a boss challenge of the running game.
    MakeButton(result, "SaveAsPlanetBossButton", "SAVE AS PLANET BOSS",
               {.x = -250, .y = -402, .width = 460, .height = 56})
        .gameObject()
        .SetActive(false);
    // The authoring buttons fill the panel's last strip: they start 4 units under the claim
    // buttons and end at -430, exactly the panel's lower edge.
    MakeButton(result, "SaveAsFinalBossButton", "SAVE AS FINAL BOSS",
               {.x = 250, .y = -402, .width = 460, .height = 56})
        .gameObject()
        .SetActive(false);
}

// Builds what follows the race: the result panel, the waiting display and the exits. The skip
// control and the waiting text fall inside the result panel's area, so they are made after it to
// lie on top.
void BuildRaceOver(engine::GameObject& canvas) {
    engine::GameObject& raceOver = MakeFullPanel(canvas, "RaceOverUI");
    BuildResultPanel(raceOver);

    engine::GameObject& skip =
        MakePanel(raceOver, "SkipWaitingUI", {.anchorY = 0.2f, .width = 400, .height = 110});
    MakeButton(skip, "Button", "SKIP", {.width = 380, .height = 100});
    skip.SetActive(false);
    MakeText(raceOver, "AwaitingOpponent", "WAITING FOR OPPONENT...",
             {.anchorY = 0.8f, .width = 1200, .height = 120}, 72)
        .gameObject()
        .SetActive(false);

    // Why the race's upload was not stored, when it was not.
    MakeText(raceOver, "UploadNotice", "", {.anchorY = 0.95f, .width = 1800, .height = 60}, 28)
        .gameObject()
        .SetActive(false);

    // The exits stand 450 apart and are 400 wide, which leaves gaps of 50. They share one parent,
    // so they can be switched as a group.
    engine::GameObject& buttons = raceOver.AddChild("Buttons");
    MakeButton(buttons, "HubButton", "PLANET HUB",
               {.anchorY = 0.07f, .x = -450, .width = 400, .height = 100});
    MakeButton(buttons, "GarageButton", "GARAGE", {.anchorY = 0.07f, .width = 400, .height = 100});
    MakeButton(buttons, "RaceLobbyButton", "NEXT RACE",
               {.anchorY = 0.07f, .x = 450, .width = 400, .height = 100});
}
}  // namespace

void BuildRacingCanvas(engine::Scene& scene) {
    engine::GameObject& canvas = MakeCanvas(scene, "RacingCanvas");
    // Holds what belongs to driving. The after-race UI and the loading screen are its siblings, so
    // hiding this object leaves them alone.
    engine::GameObject& unpaused = canvas.AddChild("UnpausedUI");
    unpaused.SetTag("UnpausedUI");
    BuildTimer(unpaused);
    BuildControls(unpaused);
    BuildWarnings(unpaused);
    BuildHud(unpaused);
    BuildRaceOver(canvas);

    // Made last and fully opaque, so it covers the in-race and after-race UI while it shows. The
    // start button is inside it and goes away with it.
    engine::GameObject& loading = MakeFullPanel(canvas, "LoadingScreen", {0.04f, 0.05f, 0.1f, 1});
    engine::GameObject& background = MakeFullPanel(loading, "Background");
    MakeText(background, "Title", "GET READY", {.anchorY = 0.6f, .width = 1200, .height = 200},
             120);
    MakeButton(background, "StartRaceButton", "START RACE",
               {.anchorY = 0.3f, .width = 520, .height = 130}, kClaim)
        .gameObject()
        .SetActive(false);
}

}  // namespace content
