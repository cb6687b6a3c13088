#pragma once

#include <string>

#include "engine/core/class_info.h"
#include "engine/core/type_desc.h"

namespace engine {

// Draws a mesh with a material at its object's transform. Ground (terrain) is drawn after the
// other solid meshes: what stands on it then hides it before its pixels are shaded.
class MeshRenderer : public Component {
public:
    static void Describe(ClassInfo<MeshRenderer>& c);

    const AssetName& Mesh() const { return mesh_; }
    void SetMesh(std::string name) { mesh_.Set(std::move(name)); }
    const AssetName& Material() const { return material_; }
    void SetMaterial(std::string name) { material_.Set(std::move(name)); }
    bool IsGround() const { return ground_; }
    void SetGround(bool ground) { ground_ = ground; }
    // A mark for maps only: drawn by cameras that show map marks, never by the others, and
    // casting no shadow, so an objective's disc held above the world stays out of the player's sky.
    bool IsMapOnly() const { return mapOnly_; }
    void SetMapOnly(bool mapOnly) { mapOnly_ = mapOnly; }

private:
    Asset<AssetKind::Mesh> mesh_{"box"};
    Asset<AssetKind::Material> material_{"default"};
    bool ground_ = false;
    bool mapOnly_ = false;
};

}  // namespace engine
