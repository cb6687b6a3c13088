/*
 * Damps each awake dynamic body, then predicts its pose from the damped velocity into the
 * interpolation transform, leaving the body's own transform unmoved.
 */
#include "engine/physics/dynamics_world.h"

namespace engine {

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        if (body.isStaticOrKinematicObject() || !body.isActive()) continue;
        body.applyDamping(timeStep);
        body.predictIntegratedTransform(timeStep, body.getInterpolationWorldTransform());
    }
}

}  // namespace engine
