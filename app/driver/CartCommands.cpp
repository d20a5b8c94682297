/*
 * Gives the driver its commands for the racing cart and the race camera. Each handler checks its
 * words, calls CartDebug on the driver's engine and turns a missing cart or scene into a
 * CommandError, which Driver::Execute answers as a failure. Nothing is kept between commands.
 */
#include <cmath>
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
        // Read back from the game instead of echoing the argument.
        return nlohmann::json{{"bot", debug::IsBotEnabled(d.engine())}};
    });
    d.Add("cart", [&d](const CommandArgs& a) {
        a.ExpectCount(0, "cart");
        auto state = debug::DescribePlayerCart(d.engine());
        if (!state) throw CommandError("there is no racing cart yet");
        return debug::ToJson(*state);
    });
    d.Add("place-cart", [&d](const CommandArgs& a) {
        a.ExpectCount(2, "place-cart Y Z");
        const double y = a.Number(0, "the height"), z = a.Number(1, "the distance");
        // Far beyond any track, and still exact enough in a float.
        constexpr double kFarthest = 1e6;
        // Tested as doubles, before the narrowing to float.
        if (std::fabs(y) > kFarthest || std::fabs(z) > kFarthest) {
            throw CommandError("place-cart takes heights and distances within 1e6 m");
        }
        // The sideways coordinate is not an argument: `place-cart 2.5 40` puts the cart at (0,
        // 2.5, 40).
        const engine::Vector3 at{0, static_cast<float>(y), static_cast<float>(z)};
        if (!debug::PlacePlayerCart(d.engine(), at)) {
            throw CommandError("there is no racing cart to place");
        }
        return nlohmann::json::object();
    });
    d.Add("camera", [&d](const CommandArgs& a) {
        a.ExpectCount(0, "camera");
        auto state = debug::DescribeRaceCamera(d.engine());
        if (!state) throw CommandError("the racing scene has not loaded");
        nlohmann::json answer = debug::ToJson(*state);
        // The target is the cart's own position, added only when the camera names something it
        // follows and a cart exists; otherwise the key is absent.
        if (auto cart = debug::DescribePlayerCart(d.engine()); cart && !state->following.empty()) {
            answer["target"] = {cart->position.x, cart->position.y, cart->position.z};
        }
        return answer;
    });
}

}  // namespace app
