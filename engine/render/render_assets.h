#pragma once

namespace engine {

class AssetCatalog;

// Makes every procedural mesh, material and sky nameable in scenes.
void RegisterRenderAssets(AssetCatalog& catalog);

}  // namespace engine
