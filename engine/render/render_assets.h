#pragma once

namespace engine {

class AssetCatalog;
class MeshLibrary;

// Makes every mesh of the library, every material and every sky nameable in scenes.
void RegisterRenderAssets(AssetCatalog& catalog, const MeshLibrary& meshes);

}  // namespace engine
