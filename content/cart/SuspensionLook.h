#pragma once

#include "engine/Component.h"

namespace content::cart {

// On a cart's body: stretches the body's four struts from their mounts
// under the fenders down to the wheels, which ride on their suspension
// (the tires under the cart root's "TireMeshTransform"), so that the
// player sees each wheel's travel.
class SuspensionLook : public engine::Component {
  public:
    // The struts, children of the body, in the order of the wheels' corners.
    static constexpr const char* kStrutNames[] = {"StrutFrontLeft", "StrutFrontRight",
                                                  "StrutBackLeft", "StrutBackRight"};
    float mountY = 1.1f;  // m above the cart's root, where the struts hang from

    void Update() override;
};

}  // namespace content::cart
