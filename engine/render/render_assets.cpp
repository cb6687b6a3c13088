/*
 * Enters the names of meshes, materials and skies in the catalogue, each under its own kind.
 * Meshes are listed as the library stands at the call; later ones are not picked up.
 */
#include "engine/render/render_assets.h"

#include <string>

#include "engine/assets/asset_catalog.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_library.h"

namespace engine {

void RegisterRenderAssets(AssetCatalog& catalog, const MeshLibrary& meshes) {
    for (std::string& mesh : meshes.Names()) catalog.Add(AssetKind::Mesh, std::move(mesh));
    for (const Material& material : Materials())
        catalog.Add(AssetKind::Material, std::string(material.name));
    for (const Sky& sky : Skies()) catalog.Add(AssetKind::Sky, std::string(sky.name));
}

}  // namespace engine
