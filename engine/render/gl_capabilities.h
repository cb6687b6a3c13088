#pragma once

namespace engine {

// Whether the current GL context draws on the processor (Mesa's llvmpipe or softpipe). There,
// anisotropic filtering and multisampling are offered but each costs a multiple of the whole
// frame, so the renderer leaves them to hardware.
bool IsSoftwareRasteriser();

}  // namespace engine
