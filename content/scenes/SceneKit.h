#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"

// Small builders for scene data: UI objects with their widget and layout.
namespace content {

// The colours the scenes' panels and buttons share.
inline constexpr engine::Color kPanel{0.06f, 0.07f, 0.12f, 0.82f};
inline constexpr engine::Color kQuiet{0.28f, 0.3f, 0.36f, 1};
inline constexpr engine::Color kAccent{0.15f, 0.45f, 0.85f, 1};

struct Rect {
    float anchorX = 0.5f, anchorY = 0.5f;  // where on the parent, 0..1
    float x = 0, y = 0;                    // offset from the anchor, reference pixels
    float width = 300, height = 80;
};

engine::GameObject& MakeCanvas(engine::Scene& scene, std::string name, int sortingOrder = 0);
engine::GameObject& MakePanel(engine::GameObject& parent, std::string name, Rect rect,
                              engine::Color color = {0, 0, 0, 0});
// An invisible rectangle that places its children and takes no pointer hits.
engine::GameObject& MakeGroup(engine::GameObject& parent, std::string name, Rect rect);
// An invisible rectangle covering its whole parent.
engine::GameObject& MakeFullGroup(engine::GameObject& parent, std::string name);
// A panel covering its whole parent.
engine::GameObject& MakeFullPanel(engine::GameObject& parent, std::string name,
                                  engine::Color color = {0, 0, 0, 0});
engine::Text& MakeText(engine::GameObject& parent, std::string name, std::string text, Rect rect,
                       float fontSize = 40);
// A button with its label as the child "Text".
engine::Button& MakeButton(engine::GameObject& parent, std::string name, std::string label,
                           Rect rect, engine::Color color = {0.15f, 0.45f, 0.85f, 1});
// The label of a button made by MakeButton.
engine::Text& LabelOf(engine::Button& button);
// Draws a panel as the named picture tinted with its colour ("Ui/Coin").
void SetPicture(engine::GameObject& panel, std::string picture);
// Lights a panel from above: its colour runs from full at the top to a
// shadow at the bottom.
void Shade(engine::GameObject& panel);
// Lights every visible plain button under `root` (itself included) the
// same way.
void ShadeButtons(engine::GameObject& root);
// Stretches a panel over its parent's whole width, keeping its height and
// where it sits up and down; or over the whole height.
void SpanWidth(engine::GameObject& panel);
void SpanHeight(engine::GameObject& panel);
// A dialog: a full-screen dim `name` that keeps the screen underneath from
// being pressed, holding a lit card `cardName` with a stripe of `accent`
// along its top. Returns the card.
engine::GameObject& MakeDialog(engine::GameObject& parent, std::string name, std::string cardName,
                               Rect card, engine::Color accent);
engine::Slider& MakeSlider(engine::GameObject& parent, std::string name, Rect rect);
engine::TextInput& MakeTextInput(engine::GameObject& parent, std::string name, Rect rect);
// "Circles" with "Circle1" ... "Circle<count>" in a row across `rect`: each
// a medal still to earn, whose hidden children "Half" and "Full" show it
// half or wholly earned.
engine::GameObject& MakeReputationCircles(engine::GameObject& parent, int count, Rect rect);

}  // namespace content
