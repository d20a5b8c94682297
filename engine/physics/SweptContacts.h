#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::physics {

// Continuous collision detection for compound bodies. Bullet sweeps only
// convex bodies, and every body here is a compound (its shapes sit around
// the centre of mass): this sweeps each solid convex child of `body` along
// the motion the coming step of `dt` would give it and, where a child would
// hit something solid, adds a speculative contact to a new manifold of
// `dispatcher` (appended to `manifolds`, which the world releases before
// its next step). The solver then stops the body at the surface instead of
// letting it pass through thin ground. Runs only for bodies whose Bullet
// motion threshold is set and that move farther than it in this step.
void AddSweptContacts(btCollisionWorld& world, btDispatcher& dispatcher, btRigidBody& body,
                      btScalar dt, btAlignedObjectArray<btPersistentManifold*>& manifolds);

}  // namespace engine::physics
