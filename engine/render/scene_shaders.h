#pragma once

#include <glm/vec2.hpp>
#include <string>

namespace engine {

// GLSL 3.30 sources of the 3D pass. Mesh and sky share one haze function, so distant faces
// fade into exactly the colour the sky shows behind them.
struct MeshShaderOptions {
    bool softShadows = false;
    bool wet = false;
    // No shadow reads: the colour in shade goes to the first output and what the sun adds to
    // it, halved, to the second, for a picture whose shadows are laid on when it is shown.
    bool sunApart = false;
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
inline constexpr unsigned kInstanceAttributes = 4;

// A corner's place across a road's lanes and the road's wear there (MeshVertex::lane) in one
// number, so that the shaders pass both on in a single output: the place (-1 to 3) plus one,
// plus four times the wear counted in steps of 1/kLaneWearLevels. The wear is the same at every
// corner of a triangle, so the number stays linear across it and its fraction is still the
// place within a lane.
inline constexpr int kLaneWearLevels = 8;
float RoadLaneCode(glm::vec2 lane);

}  // namespace engine
