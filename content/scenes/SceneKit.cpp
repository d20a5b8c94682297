/*
 * Builds scene UI piece by piece: a builder adds a named child to its parent, gives it a widget
 * and a layout, and returns the new object or its component for the caller to adjust. Larger
 * pieces such as dialogs and medal rows are put together from the smaller builders. The picture
 * and span helpers then alter an Image already on an object, so they run after the builder that
 * made it. Child names matter, as later lookups go by them.
 */
#include "content/scenes/SceneKit.h"

#include "engine/Scene.h"

namespace content {

namespace {
// Minimum and maximum anchors coincide on each axis, so the rectangle hangs from one point of the
// parent and takes its size from width and height alone. The full-size builders set the anchors
// apart, 0 to 1, instead.
engine::RectLayout Layout(Rect r) {
    engine::RectLayout l;
    l.anchorMinX = l.anchorMaxX = r.anchorX;
    l.anchorMinY = l.anchorMaxY = r.anchorY;
    l.x = r.x;
    l.y = r.y;
    l.width = r.width;
    l.height = r.height;
    return l;
}
}  // namespace

engine::GameObject& MakeCanvas(engine::Scene& scene, std::string name, int sortingOrder) {
    engine::GameObject& root = scene.CreateRoot(std::move(name));
    root.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
    return root;
}

engine::GameObject& MakePanel(engine::GameObject& parent, std::string name, Rect rect,
                              engine::Color color) {
    engine::GameObject& o = parent.AddChild(std::move(name));
    auto& image = o.AddComponent<engine::Image>();
    image.layout = Layout(rect);
    image.color = color;
    return o;
}

engine::GameObject& MakeGroup(engine::GameObject& parent, std::string name, Rect rect) {
    engine::GameObject& o = parent.AddChild(std::move(name));
    // A bare Widget rather than an Image, so SetPicture, Shade and the span helpers have nothing
    // to work on here.
    o.AddComponent<engine::Widget>().layout = Layout(rect);
    return o;
}

engine::GameObject& MakeFullGroup(engine::GameObject& parent, std::string name) {
    engine::GameObject& o = parent.AddChild(std::move(name));
    // The anchors alone make the size: they reach from corner to corner, and zero width and height
    // add nothing to that.
    o.AddComponent<engine::Widget>().layout = {.anchorMinX = 0,
                                               .anchorMinY = 0,
                                               .anchorMaxX = 1,
                                               .anchorMaxY = 1,
                                               .width = 0,
                                               .height = 0};
    return o;
}

engine::GameObject& MakeFullPanel(engine::GameObject& parent, std::string name,
                                  engine::Color color) {
    engine::GameObject& o = parent.AddChild(std::move(name));
    auto& image = o.AddComponent<engine::Image>();
    image.layout = {.anchorMinX = 0,
                    .anchorMinY = 0,
                    .anchorMaxX = 1,
                    .anchorMaxY = 1,
                    .x = 0,
                    .y = 0,
                    .width = 0,
                    .height = 0};
    image.color = color;
    return o;
}

engine::Text& MakeText(engine::GameObject& parent, std::string name, std::string text, Rect rect,
                       float fontSize) {
    auto& t = parent.AddChild(std::move(name)).AddComponent<engine::Text>();
    t.layout = Layout(rect);
    t.text = std::move(text);
    t.fontSize = fontSize;
    return t;
}

engine::Button& MakeButton(engine::GameObject& parent, std::string name, std::string label,
                           Rect rect, engine::Color color) {
    engine::GameObject& o = parent.AddChild(std::move(name));
    auto& image = o.AddComponent<engine::Image>();
    image.layout = Layout(rect);
    image.color = color;
    auto& button = o.AddComponent<engine::Button>();
    // Image and Button each hold a layout of their own. They are equal only because of this copy,
    // so code that moves the button later must set both.
    button.layout = image.layout;
    // The name "Text" is what LabelOf looks up; renaming the child here breaks it. The label's box
    // is as large as the button and centred on it.
    MakeText(o, "Text", std::move(label),
             {.anchorX = 0.5f, .anchorY = 0.5f, .width = rect.width, .height = rect.height});
    return button;
}

engine::Text& LabelOf(engine::Button& button) {
    return engine::RequireComponent<engine::Text>(button.gameObject().RequireChild("Text"));
}

void SetPicture(engine::GameObject& panel, std::string picture) {
    engine::RequireComponent<engine::Image>(panel).sprite = std::move(picture);
}

void Shade(engine::GameObject& panel) { SetPicture(panel, "Ui/Shade"); }

void ShadeButtons(engine::GameObject& root) {
    engine::Image* image = root.GetComponent<engine::Image>();
    // A button that already has a picture keeps it, and one with zero alpha stays unseen. Shading
    // sets the sprite, so a second pass over the same tree changes nothing.
    if (root.GetComponent<engine::Button>() && image && image->sprite.empty() && image->color.a > 0)
        Shade(root);
    // Goes on below whether or not this object was shaded, but buttons added after the call stay
    // plain.
    for (const auto& child : root.children()) ShadeButtons(*child);
}

void SpanWidth(engine::GameObject& panel) {
    engine::RectLayout& l = engine::RequireComponent<engine::Image>(panel).layout;
    l.anchorMinX = 0;
    l.anchorMaxX = 1;
    // The old offset and width belonged to a single anchor point; with the anchors apart they
    // would shift the panel and make it differ from its parent's width.
    l.x = l.width = 0;
}

// Together with SpanWidth this gives the same layout as MakeFullPanel.
void SpanHeight(engine::GameObject& panel) {
    engine::RectLayout& l = engine::RequireComponent<engine::Image>(panel).layout;
    l.anchorMinY = 0;
    l.anchorMaxY = 1;
    l.y = l.height = 0;
}

engine::GameObject& MakeDialog(engine::GameObject& parent, std::string name, std::string cardName,
                               Rect card, engine::Color accent) {
    // The dim is the dialog's outer object and the card its child, so showing or hiding the whole
    // dialog means acting on the dim, not on the returned card.
    engine::GameObject& dim = MakeFullPanel(parent, std::move(name), {0, 0, 0, 0.55f});
    engine::GameObject& panel =
        MakePanel(dim, std::move(cardName), card, {0.13f, 0.15f, 0.25f, 0.98f});
    Shade(panel);
    // Anchored to the card's top edge and centred 6 below it, a stripe 12 high ends flush with
    // that edge. It is a panel of its own, so the card's shading leaves its accent colour plain.
    MakePanel(panel, "Stripe", {.anchorY = 1, .y = -6, .width = card.width, .height = 12}, accent);
    return panel;
}

engine::Slider& MakeSlider(engine::GameObject& parent, std::string name, Rect rect) {
    auto& s = parent.AddChild(std::move(name)).AddComponent<engine::Slider>();
    s.layout = Layout(rect);
    return s;
}

engine::TextInput& MakeTextInput(engine::GameObject& parent, std::string name, Rect rect) {
    auto& t = parent.AddChild(std::move(name)).AddComponent<engine::TextInput>();
    t.layout = Layout(rect);
    return t;
}

engine::GameObject& MakeReputationCircles(engine::GameObject& parent, int count, Rect rect) {
    engine::GameObject& circles = MakeGroup(parent, "Circles", rect);
    // White, so the tint leaves the medal pictures in their own colours.
    const engine::Color asDrawn{1, 1, 1, 1};
    const float size = rect.height;
    for (int i = 1; i <= count; ++i) {
        // Centres the medals in equal shares of the row: for a count of 3 they sit at 1/6, 1/2 and
        // 5/6 of its width. A count of 0 skips the loop and leaves an empty group.
        const float at = (static_cast<float>(i) - 0.5f) / static_cast<float>(count);
        // Medals are squares as high as the row; the row's width only spaces them, so they overlap
        // once the height exceeds width / count.
        engine::GameObject& medal =
            MakePanel(circles, "Circle" + std::to_string(i),
                      {.anchorX = at, .width = size, .height = size}, asDrawn);
        SetPicture(medal, "Ui/MedalEmpty");
        // Half a medal earned, then the whole medal, over the empty one.
        for (const auto& [name, picture] :
             {std::pair{"Half", "Ui/MedalHalf"}, std::pair{"Full", "Ui/Medal"}}) {
            engine::GameObject& fill =
                MakePanel(medal, name, {.width = size, .height = size}, asDrawn);
            SetPicture(fill, picture);
            fill.SetActive(false);
        }
    }
    return circles;
}

}  // namespace content
