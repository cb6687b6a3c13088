// The scene loader with prefabs: the input is a scene file, optionally followed by prefab files
// P0, P1, ... (each after a line "----"). Every input must load or be refused, never crash or hang.
#include <cstddef>
#include <cstdint>

#include "app/all_components.h"
#include "engine/assets/asset_catalog.h"
#include "engine/audio/clip_synth.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/render/mesh_library.h"
#include "engine/render/render_assets.h"
#include "engine/render/sprite_library.h"
#include "engine/scene/scene_loader.h"
#include "tests/fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Registry registry = [] {
        engine::Registry r;
        app::RegisterAllComponents(r);
        return r;
    }();
    // The basic shapes only: model files are not part of the input.
    static const engine::MeshLibrary meshes;
    static engine::AssetCatalog catalog = [] {
        engine::AssetCatalog c;
        engine::RegisterRenderAssets(c, meshes);
        engine::RegisterUiSprites(c);
        engine::RegisterAudioClips(c);
        return c;
    }();
    const std::filesystem::path& root = fuzz::ScratchRoot("scene");
    std::filesystem::remove_all(root / "prefabs");
    const auto pieces = fuzz::Pieces(data, size);
    fuzz::WriteFile(root / "scenes" / "S.json", pieces[0]);
    for (size_t i = 1; i < pieces.size(); ++i)
        fuzz::WriteFile(root / "prefabs" / ("P" + std::to_string(i - 1) + ".json"), pieces[i]);

    engine::SceneLoader loader(registry, catalog, engine::AssetFolder(root));
    engine::World world(registry);
    auto staged = loader.Stage(world, "S");
    if (auto* scene = std::get_if<engine::StagedScene>(&staged)) loader.Discard(world, *scene);
    return 0;
}
