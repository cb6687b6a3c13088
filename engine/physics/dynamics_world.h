#pragma once

// Bullet's dynamics world, with bodies at rest left out of the motion it predicts for a step.

#include <btBulletDynamicsCommon.h>

namespace engine {

// Bullet damps and moves ahead every body of the world before each step, asleep or not: a level
// holds a few bodies in motion and many at rest (props put down, the heaps of broken crates).
// A body asleep has no velocity (Bullet zeroes it as the body falls asleep, and whatever sets
// one wakes it), and the pose predicted for it is read by nothing before it wakes: the step that
// wakes it moves it from its own pose, and the next step predicts it again, before its box is
// brought up to date.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
};

}  // namespace engine
