#include <nlohmann/json.hpp>

#include "app/driver/Driver.h"
#include "cart/CartDebug.h"

namespace app {

void AddCartCommands(Driver& d) {
    namespace debug = Controller::CartDebug;
    d.Add("bot", [&d](const CommandArgs& a) {
        a.ExpectCount(1, "bot on|off");
        if (a.words[0] != "on" && a.words[0] != "off") {
            throw CommandError("bot takes on or off, not \"" + a.words[0] + "\"");
        }
        if (!debug::SetBotEnabled(d.engine(), a.words[0] == "on")) {
            throw CommandError("there is no racing cart to drive");
        }
        return nlohmann::json{{"bot", debug::IsBotEnabled(d.engine())}};
    });
    d.Add("cart", [&d](const CommandArgs& a) {
        a.ExpectCount(0, "cart");
        auto state = debug::DescribePlayerCart(d.engine());
        if (!state) throw CommandError("there is no racing cart yet");
        return debug::ToJson(*state);
    });
    d.Add("camera", [&d](const CommandArgs& a) {
        a.ExpectCount(0, "camera");
        auto state = debug::DescribeRaceCamera(d.engine());
        if (!state) throw CommandError("the racing scene has not loaded");
        nlohmann::json answer = debug::ToJson(*state);
        if (auto cart = debug::DescribePlayerCart(d.engine()); cart && !state->following.empty()) {
            answer["target"] = {cart->position.x, cart->position.y, cart->position.z};
        }
        return answer;
    });
}

}  // namespace app
