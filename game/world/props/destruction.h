#pragma once

#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/sequence.h"

namespace game {

// A breakable prop. A hit from anything but the player faster than `strength` shatters it: its
// whole look hides, its pieces (`Chunks`, or those of a PieceGenerator on the object) are
// switched on and flung, and the prop goes `time` seconds later. The player never breaks it by
// force; a prop whose `Health` is 1 breaks at the player's touch and fails the level.
class destruction : public engine::Component {
public:
    static void Describe(engine::ClassInfo<destruction>& c);

    void OnFirstFrame() override;
    void OnCollision(const engine::Collision& collision) override;
    void OnTap() override;

    void Crushing();
    void DestructObject();
    engine::Sequence levelfailed();

    std::vector<engine::ObjectRef> Chunks;
    std::vector<engine::ObjectRef> HidingObjs;
    int32_t Health = 100;
    float ExplosionForce = 200.0f;
    float ChunksRotation = 20.0f;
    float strength = 5.0f;
    bool BreakByClick = false;
    bool DestroyAftertime = true;
    float time = 15.0f;
    engine::ObjectRef FX;
    engine::ObjectRef blackout;
    bool AutoDestroy = true;
    float AutoDestTime = 2.0f;

private:
    // Switches off the pieces that have dropped far below where the prop broke: through the
    // road or off the world, out of sight, they would fall on at the physics' cost until the
    // prop is removed.
    engine::Sequence DropFallenChunks();

    // The push of the hit that broke the prop, shared by its pieces.
    glm::vec3 impact_{0.0f};
    float brokeAtHeight_ = 0.0f;
};

}  // namespace game
