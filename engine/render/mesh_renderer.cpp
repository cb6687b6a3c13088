/*
 * Ties four text names to the component's private members through its ClassInfo, with no drawing
 * here.
 */
#include "engine/render/mesh_renderer.h"

namespace engine {

void MeshRenderer::Describe(ClassInfo<MeshRenderer>& c) {
    c.Field("mesh", &MeshRenderer::mesh_)
        .Field("material", &MeshRenderer::material_)
        .Field("ground", &MeshRenderer::ground_)
        .Field("mapOnly", &MeshRenderer::mapOnly_);
}

}  // namespace engine
