#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/mesh_data.h"
#include "engine/assets/load_error.h"

namespace engine {

// One part of a model: a primitive shape of a size, or another model at a scale, placed by a
// position and an Euler rotation (degrees, as objects are) and painted in one colour.
struct ModelPart {
    enum class Shape { Box, Cylinder, Cone, Sphere, Wedge, Ring, Model };
    Shape shape = Shape::Box;
    std::string model;  // Shape::Model: the name of the model placed here
    glm::vec3 size{1.0f};  // shapes: metres; a model: its scale
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    glm::vec3 color{1.0f};
    std::string colorName;  // the palette entry `color` came from, if any
    // Shape::Model: colours that replace the placed model's palette entries of the same names.
    std::map<std::string, glm::vec3, std::less<>> recolour;
    SurfaceKind surface = SurfaceKind::Paint;
    float bevel = 0.0f;  // box, cylinder: metres cut off the edges
    int segments = 12;   // round shapes: facets around
    float inner = 0.8f;  // ring: inner diameter as a share of the outer
    bool mirror = false;  // also placed mirrored across x 0, for the other side of a vehicle
    std::string where;    // the part's JSON pointer, for errors found after reading
};

// A model file, assets/models/NAME.json: a designer's description of a vehicle, character,
// building or prop (docs/scene-format.md, "Model files").
struct ModelFile {
    std::string name;
    std::string file;
    bool groundOcclusion = true;  // the model stands on y 0, which shades its underside
    std::map<std::string, glm::vec3, std::less<>> palette;
    std::vector<ModelPart> parts;
};

// Reads and checks one model file; an error names the file, the JSON pointer and the problem.
std::optional<LoadError> ReadModelFile(const std::filesystem::path& path, ModelFile& out);

// Near: every part as written. Far: the same outline in fewer triangles, for distances where a
// pixel is wider than a bevel or a lamp: no bevels, a third fewer facets on round shapes, and no
// parts smaller than a hand span (they still darken their neighbours' occlusion). Coarse: for
// where a pixel is wider than a window's frame, only the parts longer than a stride some way
// (walls, roofs, doors; not windows, sills or chimneys), round shapes in five facets.
enum class ModelDetail { Near, Far, Coarse };

// The model's triangles with their ambient occlusion baked in. Parts that place another model
// take its parts through `find`, which the caller has checked for unknown names and cycles.
using ModelLookup = std::function<const ModelFile*(std::string_view name)>;
MeshData BuildModel(const ModelFile& model, const ModelLookup& find,
                    ModelDetail detail = ModelDetail::Near);

}  // namespace engine
