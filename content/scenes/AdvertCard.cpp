// The local advert: a full-screen card for the game itself over every
// scene, with its countdown and a skip control. The host puts the
// advertising backend on its object.
#include "content/scenes/GameScenes.h"
#include "content/scenes/SceneKit.h"
#include "engine/Scene.h"
#include "menus/AdvertisingService.h"

namespace content {

void BuildAdvertising(engine::Scene& scene) {
    // Above every other canvas, the loading screen's too.
    engine::GameObject& canvas =
        MakeCanvas(scene, Controller::AdvertisingService::kObjectName, 300);
    engine::GameObject& card = MakeFullPanel(canvas, "Card", {0.05f, 0.07f, 0.16f, 1});
    engine::GameObject& stripe = MakePanel(
        card, "Stripe", {.anchorY = 0.62f, .width = 1920, .height = 360}, {0.2f, 0.52f, 0.95f, 1});
    SpanWidth(stripe);
    Shade(stripe);
    MakeText(card, "Title", "GRAVCART", {.anchorY = 0.66f, .width = 1400, .height = 200}, 160);
    MakeText(card, "Tagline", "RACE THE RECORDED DRIVES OF PLAYERS ACROSS SIX PLANETS",
             {.anchorY = 0.52f, .width = 1600, .height = 70}, 44);
    MakeText(card, "Offer", "WATCH TO THE END FOR A FREE RIBBON",
             {.anchorY = 0.32f, .width = 1400, .height = 70}, 48);
    MakeText(card, "Countdown", "",
             {.anchorX = 1, .anchorY = 1, .x = -110, .y = -90, .width = 160, .height = 120}, 90);
    MakeButton(card, "SkipButton", "SKIP",
               {.anchorX = 1, .anchorY = 0, .x = -200, .y = 100, .width = 300, .height = 100},
               {0.25f, 0.25f, 0.3f, 1});
    ShadeButtons(card);
    card.SetActive(false);  // until an advert plays
}

}  // namespace content
