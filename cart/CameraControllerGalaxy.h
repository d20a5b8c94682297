#pragma once

#include "engine/Component.h"
#include "engine/ObjectHandle.h"
#include "engine/math/Vector3.h"

namespace Controller {

class GameManager;

// The race camera, on "RacingMainCamera": it looks at the followed cart
// from the side (+x) and pulls out the faster the player's cart goes.
class CameraControllerGalaxy : public engine::Component {
  public:
    // Fraction per second the camera turns toward its ideal aim, and the
    // target moves toward its place.
    float cameraStickiness = 1;
    float targetStickiness = 1;
    // Settings the scene may carry; the camera does not use them.
    float rotationThreshold = 1, verticalCameraStickiness = 1, horizontalCameraStickiness = 1,
          cameraRotationSpeed = 2, cameraDistance = 7.28f;

    // An offset is `atRest + span × f`, f the speed fraction (not clamped).
    struct OffsetRange {
        float atRest = 0;
        float span = 0;
        float At(float f) const { return atRest + span * f; }
    };
    OffsetRange cameraX{34, 8}, cameraY{6.7f, 1.8f}, cameraZ{0.1f, 0.9f};
    OffsetRange targetX{0, 0}, targetY{0.5f, 0}, targetZ{7.05f, 3.95f};

    // The current offsets from the followed cart root.
    engine::Vector3 cameraOffset;
    engine::Vector3 targetOffset;

    // Follows `newCartRoot` (the middle of every range until the next
    // step), or the player's racing cart root when given none.
    void SetCartRoot(engine::GameObject* newCartRoot);
    engine::GameObject* cartRoot() const { return cartRoot_.get(); }
    // The player's speed over its top speed: 0 at rest, 2 at twice maxSpeed.
    float PlayerSpeedFraction() const;

    void Awake() override;
    void FixedUpdate() override;

  private:
    void ComputeOffsets(float f);
    void AimAtTarget();

    GameManager* gameManager_ = nullptr;
    engine::GameObject* target_ = nullptr;        // tagged "CameraTarget"
    engine::GameObject* aimingObject_ = nullptr;  // "IdealCameraRotationTransform"
    engine::Handle<> cartRoot_;
    engine::Handle<> playerCartRoot_;
};

}  // namespace Controller
