#pragma once

#include "engine/core/class_info.h"
#include "engine/render/mesh_renderer.h"

namespace game {

// The proxy of a far objective: it keeps a fixed distance from the player in the objective's
// direction, and shows instead of the objective's own marker while the objective is that far.
class MidPoint : public engine::Component {
public:
    static void Describe(engine::ClassInfo<MidPoint>& c);

    void OnFirstFrame() override;
    void OnFrame() override;

    engine::ObjectRef Player;
    engine::ObjectRef MapPoint;
    float Distance = 250.0f;
    engine::Ref<engine::MeshRenderer> Image;
    engine::Ref<engine::MeshRenderer> MapPointImage;
};

}  // namespace game
