#pragma once

#include "engine/Component.h"

namespace Controller {

// The quick store and funds notices over the garage and the lobby.
// Its screens come with the garage; the scene flow already calls it.
class QuickStoreController : public engine::Component {
public:
    void InitializeGarage() {}
};

}  // namespace Controller
