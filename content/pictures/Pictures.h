#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/ui/PictureProvider.h"

// The pictures image widgets name (`Image::sprite`), drawn in code when first
// asked for: "Hud/Clock", "Hud/Fuel", ..., and the story's portraits
// "Sprite/Characters/Mimo", ..., the menus' "Ui/Coin", "Ui/Ribbon" and "Ui/Lock", and the
// panel shade "Ui/Shade". White shapes take the image's colour as their
// tint; the flag keeps its own black and white.
namespace content::pictures {

// Every icon and portrait the painter knows (the panel shades aside).
std::vector<std::string_view> PictureNames();
// The picture of that name, or nullopt for an unknown name. The same name
// always gives the same pixels. It is the window's engine::PictureProvider.
std::optional<engine::Picture> DrawPicture(std::string_view name);

}  // namespace content::pictures
