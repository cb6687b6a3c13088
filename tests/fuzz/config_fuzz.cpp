// The game's other JSON files: the build list, a settings file of assets/config and the input
// bindings, all read from the same input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/asset_folder.h"
#include "engine/core/trace.h"
#include "engine/input/input_bindings.h"
#include "engine/services/ad_settings.h"
#include "engine/services/config_file.h"
#include "tests/fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& root = fuzz::ScratchRoot("config");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzz::WriteFile(root / "build.json", text);
    fuzz::WriteFile(root / "config" / "ads.json", text);
    fuzz::WriteFile(root / "config" / "input.json", text);

    const engine::AssetFolder assets(root);
    std::vector<std::string> scenes;
    std::string error;
    assets.ReadBuildList(scenes, error);
    engine::Trace trace;
    engine::AdSettings::Load(assets, trace);
    engine::InputBindings::Load(assets.Config("input"), error);
    return 0;
}
