#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/type_desc.h"

namespace engine {

// One kind of thing a scatter may place: a mesh and its material, how often it is picked
// against the scatter's other kinds, a range of sizes, and a box to collide with (none when
// zero) standing on the ground under the thing's middle.
struct SceneryItem {
    static constexpr const char* kRecordName = "SceneryItem";
    static void Describe(RecordInfo<SceneryItem>& r) {
        r.Field("mesh", &SceneryItem::mesh)
            .Field("material", &SceneryItem::material)
            .Field("weight", &SceneryItem::weight)
            .Field("scale", &SceneryItem::scale)
            .Field("collider", &SceneryItem::collider);
    }
    Asset<AssetKind::Mesh> mesh{"box"};
    Asset<AssetKind::Material> material{"default"};
    float weight = 1.0f;
    glm::vec2 scale{1.0f, 1.0f};
    glm::vec3 collider{0.0f};
};

}  // namespace engine
