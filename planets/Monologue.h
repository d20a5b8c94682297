#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace Controller {

// One line of the story: who says it, with their picture, and the words.
struct Message {
    Message() = default;
    // The picture is the character picture named `characterImageString`.
    Message(const std::string& characterImageString, std::string characterName,
            std::string messageBody)
        : CharacterSprite("Sprite/Characters/" + characterImageString),
          CharacterName(std::move(characterName)),
          MessageBody(std::move(messageBody)) {}

    std::string CharacterSprite;
    // The picture's colour: the speaker's own, so no portrait is blank.
    engine::Color CharacterColor{1, 1, 1, 1};
    std::string CharacterName;
    std::string MessageBody;
};

// Messages read one after another in the message box over the hub.
struct Monologue {
    std::vector<Message> Messages;
};

}  // namespace Controller
