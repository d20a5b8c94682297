// The labels of the buttons on the menus, the garage, the lobby, the funds
// notices and the advert, measured in the font the window draws them with:
// each leaves a margin inside its button.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/window/TextCache.h"
#include "tests/support/game/GameFixture.h"

namespace {

class ButtonLabels : public GameFixture {};

// Reference pixels kept clear on each side of a label.
constexpr float kMargin = 20;

void ExpectLabelsFit(engine::TextCache& font, const engine::GameObject& object,
                     const std::string& path, int& checked) {
    const auto* button = object.GetComponent<engine::Button>();
    const engine::GameObject* child = object.FindChild("Text");
    const engine::Text* label = child ? child->GetComponent<engine::Text>() : nullptr;
    if (button && label && !label->text.empty()) {
        const int width =
            font.LineWidth(label->text, static_cast<int>(std::lround(label->fontSize)));
        EXPECT_LE(static_cast<float>(width) + 2 * kMargin, button->layout.width)
            << path << " \"" << label->text << "\" is " << width << " wide";
        ++checked;
    }
    for (const auto& c : object.children())
        ExpectLabelsFit(font, *c, path + "/" + c->name(), checked);
}

TEST_F(ButtonLabels, EveryLabelLeavesAMarginInsideItsButton) {
    engine::TextCache font;
    ASSERT_GT(font.LineWidth("SETTINGS", 40), 0) << "no font to measure with";
    int checked = 0;
    for (const char* canvas :
         {"MainMenuCanvas", "GarageCanvas", "RaceLobbyCanvas", "QuickStoreCanvas", "Advertising"})
        ExpectLabelsFit(font, engine.RequirePath(canvas), canvas, checked);
    EXPECT_GT(checked, 40);
}

}  // namespace
