/*
 * Looks for Mesa's software drivers in the renderer name that GL reports.
 */
#include "engine/render/gl_capabilities.h"

#include <epoxy/gl.h>

#include <string_view>

namespace engine {

bool IsSoftwareRasteriser() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // A string_view must not be built from the null that glGetString returns on an error.
    const std::string_view name = renderer != nullptr ? renderer : "";
    return name.find("llvmpipe") != std::string_view::npos || name.find("softpipe") != std::string_view::npos;
}

}  // namespace engine
