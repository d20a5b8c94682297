#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// A picture for an image widget: RGBA, 8 bits a channel, rows top first.
struct Picture {
    int width = 0, height = 0;  // pixels
    std::vector<uint8_t> rgba{};
};

// Where the UI renderer gets the picture an image names (`Image::sprite`),
// or nullopt for a name it does not know (drawn as a plain rectangle). The
// host hands it over, since the pictures belong to the game. Called once per
// name, on the main thread.
using PictureProvider = std::function<std::optional<Picture>(std::string_view name)>;

}  // namespace engine
