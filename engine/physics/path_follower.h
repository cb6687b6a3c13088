#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/ref.h"

namespace engine {

// Moves its object through the positions of `Points` in order at `Speed` metres per second of
// scaled game time, facing the way it goes, while enabled: a scene leaves it disabled and
// switches it on to start the journey. It stops at the last point, or starts over with `Loop`.
class PathFollower : public Component {
public:
    static void Describe(ClassInfo<PathFollower>& c);

    bool HasFinished() const { return finished_; }
    size_t NextPoint() const { return next_; }

    void OnFrame() override;

private:
    std::vector<ObjectRef> points_;
    float speed_ = 5.0f;
    bool loop_ = false;
    bool faceDirection_ = true;

    size_t next_ = 0;
    bool finished_ = false;
};

}  // namespace engine
