#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

namespace engine {

// How a surface looks: a colour that multiplies the mesh's own, and whether it is see-through
// (drawn after everything solid, without writing depth) or glows regardless of the light.
struct Material {
    std::string_view name;
    glm::vec4 color{1.0f};
    bool transparent = false;
    bool unlit = false;
};

// The light of an environment comes with its sky: the gradient from the ground through the
// horizon to the zenith, the sun, the ambient light and the fog that fades distance into the
// horizon colour.
struct Sky {
    std::string_view name;
    glm::vec3 zenith{0.3f, 0.5f, 0.9f};
    glm::vec3 horizon{0.8f, 0.9f, 1.0f};
    glm::vec3 ground{0.4f, 0.4f, 0.4f};
    glm::vec3 sunDirection{-0.4f, -1.0f, -0.3f};  // the way the light travels
    glm::vec3 sunColor{1.0f};
    glm::vec3 ambient{0.35f};
    float fogStart = 60.0f;
    float fogEnd = 260.0f;
};

const std::vector<Material>& Materials();
// The "default" material for an unknown name, so a renderer never draws with nothing.
const Material& FindMaterial(std::string_view name);

const std::vector<Sky>& Skies();
// The look of a scene without a sky, and of a name that is not a sky.
const Sky& DefaultSky();
const Sky& FindSky(std::string_view name);

}  // namespace engine
