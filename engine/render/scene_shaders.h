#pragma once

#include <string>

namespace engine {

// GLSL 3.30 sources of the 3D pass. Mesh and sky share one haze function, so distant faces
// fade into exactly the colour the sky shows behind them.
struct MeshShaderOptions {
    bool softShadows = false;
    bool wet = false;
};
std::string MeshVertexShader(const MeshShaderOptions& options);
std::string MeshFragmentShader(const MeshShaderOptions& options);
std::string ShadowVertexShader();
std::string ShadowFragmentShader();
std::string SkyVertexShader();
std::string SkyFragmentShader();
std::string PrecipitationVertexShader();
std::string PrecipitationFragmentShader();

// Where the instance attributes of the mesh shaders start; the vertex attributes come first.
inline constexpr unsigned kInstanceAttributes = 5;

}  // namespace engine
