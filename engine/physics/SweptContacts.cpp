#include "engine/physics/SweptContacts.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

namespace engine::physics {

namespace {
// How far past the touching point the contact lets the body go: a hair, so
// that Bullet's own contacts (which need the shapes to overlap a mesh) see
// the touch in the next step.
constexpr btScalar kOverlap = 0.01f;
// How far behind the body each sweep starts. A sweep that starts in touch
// finds no sound normal; one from a little behind finds the surface even
// when the last step left the body overlapping it, and stops what is left
// of its approach.
constexpr btScalar kBackOff = 0.1f;

// The closest solid hit of one child's sweep that the body moves into,
// never the body itself nor its triggers (as Bullet's own sweep chooses).
class ClosestApproach final : public btCollisionWorld::ClosestConvexResultCallback {
  public:
    ClosestApproach(btCollisionObject& me, btDispatcher& dispatcher, const btVector3& from,
                    const btVector3& to, btScalar allowedPenetration)
        : ClosestConvexResultCallback(from, to),
          me_(me),
          dispatcher_(dispatcher),
          allowedPenetration_(allowedPenetration) {
        m_collisionFilterGroup = me.getBroadphaseHandle()->m_collisionFilterGroup;
        m_collisionFilterMask = me.getBroadphaseHandle()->m_collisionFilterMask;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
        return other != &me_ && ClosestConvexResultCallback::needsCollision(proxy) &&
               dispatcher_.needsCollision(&me_, other) && dispatcher_.needsResponse(&me_, other);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                     result.m_hitNormalLocal;
        // Sliding along a surface or leaving it is no approach.
        if (normal.dot(m_convexToWorld - m_convexFromWorld) >= -allowedPenetration_) return 1;
        hitIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        hitPart = result.m_localShapeInfo ? result.m_localShapeInfo->m_shapePart : -1;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    int hitPart = -1, hitIndex = -1;

  private:
    btCollisionObject& me_;
    btDispatcher& dispatcher_;
    btScalar allowedPenetration_;
};
}  // namespace

void AddSweptContacts(btCollisionWorld& world, btDispatcher& dispatcher, btRigidBody& body,
                      btScalar dt, btAlignedObjectArray<btPersistentManifold*>& manifolds) {
    if (!body.isActive() || body.isStaticOrKinematicObject()) return;
    if (body.getCcdMotionThreshold() <= 0 || !body.getCollisionShape()->isCompound()) return;
    btTransform predicted;
    body.predictIntegratedTransform(dt, predicted);
    const btTransform& now = body.getWorldTransform();
    if ((predicted.getOrigin() - now.getOrigin()).length2() <= body.getCcdSquareMotionThreshold())
        return;

    const auto& compound = static_cast<const btCompoundShape&>(*body.getCollisionShape());
    const btScalar allowed = world.getDispatchInfo().m_allowedCcdPenetration;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const btCollisionShape* child = compound.getChildShape(i);
        if (!child->isConvex()) continue;
        const btTransform at = now * compound.getChildTransform(i);
        // Like Bullet's sweep: the travel of the step, without its turn.
        const btVector3 motion =
            (predicted * compound.getChildTransform(i)).getOrigin() - at.getOrigin();
        const btTransform from(at.getBasis(), at.getOrigin() - motion.normalized() * kBackOff);
        const btTransform to(at.getBasis(), at.getOrigin() + motion);
        ClosestApproach hit(body, dispatcher, from.getOrigin(), to.getOrigin(), allowed);
        world.convexSweepTest(static_cast<const btConvexShape*>(child), from, to, hit, 0);
        if (!hit.hasHit() || hit.m_closestHitFraction >= 1) continue;

        // As in Bullet's own sweep, the contact acts at the centre of mass:
        // it holds the whole body at the surface, not one corner of it, and
        // the shapes' own contacts take over once they touch. The travel to
        // the hit is counted from where the body is; below 0 it overlaps.
        const btVector3 travel = from.getOrigin() - at.getOrigin() +
                                 (to.getOrigin() - from.getOrigin()) * hit.m_closestHitFraction;
        const btVector3& normal = hit.m_hitNormalWorld;  // from the other object toward the body
        const btVector3 onOther = now.getOrigin() + travel;
        btManifoldPoint point(btVector3(0, 0, 0),
                              hit.m_hitCollisionObject->getWorldTransform().invXform(onOther),
                              normal, -travel.dot(normal) + kOverlap);
        point.m_positionWorldOnA = now.getOrigin();
        point.m_positionWorldOnB = onOther;
        point.m_partId0 = -1;
        point.m_index0 = i;
        point.m_partId1 = hit.hitPart;
        point.m_index1 = hit.hitIndex;
        point.m_combinedFriction =
            gCalculateCombinedFrictionCallback(&body, hit.m_hitCollisionObject);
        point.m_combinedRestitution = 0;

        btPersistentManifold* manifold = dispatcher.getNewManifold(&body, hit.m_hitCollisionObject);
        manifold->addManifoldPoint(point, true);
        manifolds.push_back(manifold);
    }
}

}  // namespace engine::physics
