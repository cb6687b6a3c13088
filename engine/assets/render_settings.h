#pragma once

#include "engine/core/type_desc.h"

namespace engine {

// Scene-wide look: the sky material. Loaded from the scene file's "sky"; the game may change it.
struct RenderSettings {
    Asset<AssetKind::Sky> sky;
};

}  // namespace engine
