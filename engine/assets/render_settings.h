#pragma once

#include <cstdint>

#include "engine/core/type_desc.h"

namespace engine {

// Scene-wide look: the sky material. Loaded from the scene file's "sky"; the game may change it.
// The frame rate the game asks for (0: the display's own pace) is kept here beside it.
struct RenderSettings {
    Asset<AssetKind::Sky> sky;
    int32_t targetFrameRate = 0;
};

}  // namespace engine
