#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

#include "engine/render/mesh_data.h"

namespace engine {

// How a surface looks: a colour that multiplies the mesh's own, and whether it is see-through
// (drawn after everything solid, without writing depth) or glows regardless of the light. Its
// surface kind gives detail to the faces of a mesh that were only painted.
struct Material {
    std::string_view name;
    glm::vec4 color{1.0f};
    bool transparent = false;
    bool unlit = false;
    SurfaceKind surface = SurfaceKind::Paint;
};

// The light of an environment comes with its sky: the gradient from the ground through the
// horizon to the zenith, the sun with its disc, the ambient light from above and from below,
// the clouds, and the fog that fades distance into the horizon's haze.
struct Sky {
    std::string_view name;
    glm::vec3 zenith{0.3f, 0.5f, 0.9f};
    glm::vec3 horizon{0.8f, 0.9f, 1.0f};
    glm::vec3 ground{0.4f, 0.4f, 0.4f};
    glm::vec3 sunDirection{-0.4f, -1.0f, -0.3f};  // the way the light travels
    glm::vec3 sunColor{1.0f};
    glm::vec3 ambient{0.35f};  // from the sky above
    float fogStart = 60.0f;
    float fogEnd = 260.0f;
    glm::vec3 groundLight{0.2f};  // bounced up from the ground
    float sunSize = 0.03f;        // angular radius of the disc, radians
    float sunHaze = 0.3f;         // how much the haze warms towards the sun
    glm::vec3 cloudColor{1.0f};
    float cloudCover = 0.4f;  // 0 clear to 1 overcast
    glm::vec2 cloudDrift{0.004f, 0.0015f};  // of the cloud layer, per second
};

const std::vector<Material>& Materials();
// The "default" material for an unknown name, so a renderer never draws with nothing.
const Material& FindMaterial(std::string_view name);

const std::vector<Sky>& Skies();
// The look of a scene without a sky, and of a name that is not a sky.
const Sky& DefaultSky();
const Sky& FindSky(std::string_view name);

}  // namespace engine
