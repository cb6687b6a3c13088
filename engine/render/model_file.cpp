/*
 * Turns a JSON description of a model into a checked ModelFile, and a ModelFile into one triangle
 * mesh with occlusion baked in. ReadModelFile resolves the palette first, then reads parts through
 * ReadPart, while a Reader keeps the first problem met and its JSON pointer. BuildModel walks the
 * parts with a ModelAssembler, which recurses into placed models through the caller's lookup,
 * multiplying matrices on the way down. Triangles and occluders pile up over the whole tree and
 * are baked once at the end, so parts shade each other whichever came first.
 */
#include "engine/render/model_file.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/render/occlusion_bake.h"
#include "engine/assets/json_file.h"

namespace engine {

namespace {

using nlohmann::json;
using Palette = std::map<std::string, glm::vec3, std::less<>>;

constexpr int kMaxParts = 4096;
// Counted in placements below the root, which is depth 0. Shapes of a model at depth 8 are still
// built, but models placed by it are skipped without an error, which also ends the recursion if
// the lookup holds a cycle.
constexpr int kMaxNesting = 8;
// A far part no longer than this many metres any way (a lamp, a mirror, a hub cap) is left out:
// from where far models are drawn it is a few pixels at most. Long thin parts (fence rails)
// stay, as lines.
constexpr float kFarSmallestPart = 0.4f;
constexpr float kCoarseSmallestPart = 1.5f;
constexpr int kCoarseSegments = 5;

const std::map<std::string, ModelPart::Shape, std::less<>>& ShapeNames() {
    static const std::map<std::string, ModelPart::Shape, std::less<>> names = {
        {"box", ModelPart::Shape::Box},       {"cylinder", ModelPart::Shape::Cylinder},
        {"cone", ModelPart::Shape::Cone},     {"sphere", ModelPart::Shape::Sphere},
        {"wedge", ModelPart::Shape::Wedge},   {"ring", ModelPart::Shape::Ring},
    };
    return names;
}

// Reads one file's values, remembering where the first problem was.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    bool Fail(const std::string& where, const std::string& what) {
        // Later failures never overwrite the first. The constant false lets a caller report and
        // leave in one statement.
        if (!error_) error_ = LoadError{file_, where, what};
        return false;
    }
    std::optional<LoadError> Error() const { return error_; }

    bool Number(const json& v, const std::string& where, float& out) {
        if (!v.is_number()) return Fail(where, "expected a number");
        out = v.get<float>();
        return true;
    }
    bool Vector(const json& v, const std::string& where, glm::vec3& out) {
        if (!v.is_array() || v.size() != 3) return Fail(where, "expected a list of 3 numbers");
        for (int i = 0; i < 3; ++i)
            if (!Number(v[size_t(i)], where + "/" + std::to_string(i), out[i])) return false;
        return true;
    }
    bool Colour(const json& v, const std::string& where, const Palette& palette, glm::vec3& out) {
        if (v.is_string()) {
            auto it = palette.find(v.get<std::string>());
            if (it == palette.end()) return Fail(where, "no colour '" + v.get<std::string>() + "' in the palette");
            out = it->second;
            return true;
        }
        if (!Vector(v, where, out)) return false;
        if (glm::any(glm::lessThan(out, glm::vec3(0.0f))) || glm::any(glm::greaterThan(out, glm::vec3(1.0f))))
            return Fail(where, "colour components go from 0 to 1");
        return true;
    }

private:
    std::string file_;
    std::optional<LoadError> error_;
};

bool ReadPart(Reader& r, const json& entry, const std::string& where, const Palette& palette,
              ModelPart& part) {
    if (!entry.is_object()) return r.Fail(where, "expected a part object");
    part.where = where;
    const bool isModel = entry.contains("model");
    // Equal flags mean both keys or neither, and both cases are refused. isModel is settled before
    // the loop because the checks on size, scale and palette need it whichever key comes first.
    if (isModel == entry.contains("shape"))
        return r.Fail(where, "a part has either a \"shape\" or a \"model\"");
    for (const auto& [key, value] : entry.items()) {
        const std::string at = where + "/" + key;
        if (key == "shape") {
            if (!value.is_string()) return r.Fail(at, "expected a shape name");
            auto it = ShapeNames().find(value.get<std::string>());
            if (it == ShapeNames().end())
                return r.Fail(at, "unknown shape '" + value.get<std::string>() +
                                      "' (box, cylinder, cone, sphere, wedge, ring)");
            part.shape = it->second;
        } else if (key == "model") {
            if (!value.is_string() || value.get<std::string>().empty()) return r.Fail(at, "expected a model name");
            part.shape = ModelPart::Shape::Model;
            part.model = value.get<std::string>();
        } else if (key == "size" || key == "scale") {
            if ((key == "scale") != isModel)
                return r.Fail(at, isModel ? "a placed model takes \"scale\", not \"size\""
                                          : "a shape takes \"size\", not \"scale\"");
            if (!r.Vector(value, at, part.size)) return false;
            if (!isModel && glm::any(glm::lessThanEqual(part.size, glm::vec3(0.0f))))
                return r.Fail(at, "sizes are positive");
        } else if (key == "position") {
            if (!r.Vector(value, at, part.position)) return false;
        } else if (key == "rotation") {
            if (!r.Vector(value, at, part.rotation)) return false;
        } else if (key == "color") {
            if (!r.Colour(value, at, palette, part.color)) return false;
            // The name is kept beside the resolved colour so that a part placing this model can
            // swap it. A colour written as numbers has no name and can't be replaced.
            if (value.is_string()) part.colorName = value.get<std::string>();
        } else if (key == "palette") {
            if (!isModel) return r.Fail(at, "only a placed model takes a palette, to recolour it");
            if (!value.is_object()) return r.Fail(at, "expected an object of named colours");
            // Replacements are given as numbers, since the empty palette passed here resolves no
            // names. A name that no part of the placed model uses has no effect.
            for (const auto& [name, colour] : value.items())
                if (!r.Colour(colour, at + "/" + name, {}, part.recolour[name])) return false;
        } else if (key == "surface") {
            const auto kind = value.is_string() ? SurfaceKindFromName(value.get<std::string>()) : std::nullopt;
            if (!kind)
                return r.Fail(at, "expected a surface: paint, asphalt, grass, dirt, sand, snow, brick, "
                                  "plaster, roof_tiles or wood");
            part.surface = *kind;
        } else if (key == "bevel") {
            if (!r.Number(value, at, part.bevel)) return false;
            if (part.bevel < 0.0f) return r.Fail(at, "a bevel is not negative");
        } else if (key == "segments") {
            // Checked in 64 bits before narrowing to int: 4294967299 is refused here, where
            // cutting it to 32 bits first would have made it 3.
            if (!value.is_number_integer() || value.get<int64_t>() < 3 || value.get<int64_t>() > 64)
                return r.Fail(at, "expected a whole number of segments from 3 to 64");
            part.segments = value.get<int>();
        } else if (key == "inner") {
            if (!r.Number(value, at, part.inner)) return false;
            if (!(part.inner > 0.0f && part.inner < 1.0f)) return r.Fail(at, "expected a share between 0 and 1");
        } else if (key == "mirror") {
            if (!value.is_boolean()) return r.Fail(at, "expected true or false");
            part.mirror = value.get<bool>();
        } else {
            return r.Fail(at, "unknown key '" + key + "'");
        }
    }
    // True for the shapes that can be bevelled, the box among them. The check waits for the end of
    // the loop because bevel may be read before shape. A bevel of 0 passes on other shapes too.
    const bool round = part.shape == ModelPart::Shape::Box || part.shape == ModelPart::Shape::Cylinder;
    if (part.bevel > 0.0f && !round) return r.Fail(where + "/bevel", "only boxes and cylinders take a bevel");
    return true;
}

// Collects the triangles and occluders of a model's parts, placed by `at`.
class ModelAssembler {
public:
    ModelAssembler(const ModelLookup& find, ModelDetail detail) : find_(find), detail_(detail) {}

    // `recolour` replaces colours of the model's own palette, as the part placing it asks.
    void Add(const ModelFile& model, const glm::mat4& at, int depth, const Palette& recolour = {}) {
        for (const ModelPart& part : model.parts) {
            // Scaling the parent's matrix, not the part's, flips position and rotation together: a
            // lamp at x 0.9 gets its twin at x -0.9. For a placed model the whole subtree is built
            // twice.
            Place(part, at, depth, recolour);
            // The copy mirrors about the centre line of the model the part belongs to.
            if (part.mirror) Place(part, glm::scale(at, {-1, 1, 1}), depth, recolour);
        }
    }

    // Callable on an rvalue only, because it empties the builder. The triangles must be built
    // first, as the bake writes into their vertices.
    MeshData Finish(bool groundBelow) && {
        MeshData mesh = std::move(builder_).Build();
        BakeOcclusion(mesh, occluders_, groundBelow);
        return mesh;
    }

private:
    void Place(const ModelPart& part, const glm::mat4& parent, int depth, const Palette& recolour) {
        // Position and rotation without the part's size, which is multiplied in separately:
        // bevelled shapes need the size as numbers, or the bevel would be stretched along with the
        // part.
        const glm::mat4 placed = parent * Placement(part);
        if (part.shape == ModelPart::Shape::Model) {
            const ModelFile* inner = depth < kMaxNesting ? find_(part.model) : nullptr;
            // The scale goes into the matrix, so it moves inner parts as well as resizing them: at
            // scale 2 a part at x 0.5 lands at 1.0. Only this part's own recolour is handed down,
            // so a replacement reaches one level and no deeper.
            if (inner) Add(*inner, glm::scale(placed, part.size), depth + 1, part.recolour);
            return;
        }
        const glm::mat4 unit = glm::scale(placed, part.size);
        // Recorded ahead of the size test, so a part too small to draw still shades its
        // neighbours. The ring's inner share becomes a radius of the unit shape: 0.8 gives 0.4
        // against an outer 0.5.
        occluders_.push_back({OccluderShapeOf(part.shape), unit,
                              part.shape == ModelPart::Shape::Ring ? 0.5f * part.inner : 0.0f});
        if (detail_ != ModelDetail::Near &&
            Small(unit, detail_ == ModelDetail::Far ? kFarSmallestPart : kCoarseSmallestPart))
            return;
        const float bevel = detail_ == ModelDetail::Near ? part.bevel : 0.0f;
        // Far takes two thirds of the facets, rounded up, with a floor of 6 but never more than
        // the part asked for: 12 gives 8, 7 gives 6 and 4 stays 4. Coarse caps the count at 5, so
        // a part with 3 keeps 3.
        const int segments = detail_ == ModelDetail::Near ? part.segments
                             : detail_ == ModelDetail::Far
                                 ? std::min(part.segments, std::max(6, (part.segments * 2 + 2) / 3))
                                 : std::min(part.segments, kCoarseSegments);
        auto replaced = part.colorName.empty() ? recolour.end() : recolour.find(part.colorName);
        builder_.Paint(replaced != recolour.end() ? replaced->second : part.color).Surface(part.surface);
        switch (part.shape) {
            case ModelPart::Shape::Box:
                if (bevel > 0.0f)
                    builder_.BeveledBox(placed, part.size, bevel);
                else
                    builder_.Box(unit);
                break;
            case ModelPart::Shape::Cylinder:
                // The bevelled cylinder takes one width, size.x, and the matrix stretches z to
                // match: a size of 2, 1, 3 is built 2 wide and scaled by 1.5 in z.
                if (bevel > 0.0f)
                    builder_.BeveledCylinder(glm::scale(placed, {1, 1, part.size.z / part.size.x}),
                                             part.size.x, part.size.y, bevel, segments);
                else
                    builder_.Cylinder(unit, segments);
                break;
            case ModelPart::Shape::Cone: builder_.Cone(unit, segments); break;
            case ModelPart::Shape::Sphere: builder_.Sphere(unit, std::max(3, segments / 2), segments); break;
            case ModelPart::Shape::Wedge: builder_.Wedge(unit); break;
            case ModelPart::Shape::Ring: builder_.Ring(unit, 0.5f * part.inner, 0.5f, 1.0f, segments); break;
            case ModelPart::Shape::Model: break;
        }
    }

    static Occluder::Shape OccluderShapeOf(ModelPart::Shape shape) {
        switch (shape) {
            case ModelPart::Shape::Cylinder: return Occluder::Shape::Cylinder;
            case ModelPart::Shape::Cone: return Occluder::Shape::Cone;
            case ModelPart::Shape::Sphere: return Occluder::Shape::Sphere;
            case ModelPart::Shape::Wedge: return Occluder::Shape::Wedge;
            case ModelPart::Shape::Ring: return Occluder::Shape::Ring;
            case ModelPart::Shape::Box:
            case ModelPart::Shape::Model: break;
        }
        return Occluder::Shape::Box;
    }

    // The first three columns are the part's edges as placed, so their lengths include the scale
    // of the models around it. A lamp 0.35 long falls under the Far limit of 0.4, but stays when
    // its model is placed at scale 2 and it measures 0.7.
    static bool Small(const glm::mat4& unit, float smallest) {
        return std::max({glm::length(glm::vec3(unit[0])), glm::length(glm::vec3(unit[1])),
                         glm::length(glm::vec3(unit[2]))}) < smallest;
    }

    static glm::mat4 Placement(const ModelPart& part) {
        return AtRotated(part.position, part.rotation, glm::vec3(1.0f));
    }

    // Held by reference, so the lookup must outlive the assembler.
    const ModelLookup& find_;
    const ModelDetail detail_;
    MeshBuilder builder_;
    std::vector<Occluder> occluders_;
};

}  // namespace

std::optional<LoadError> ReadModelFile(const std::filesystem::path& path, ModelFile& out) {
    json document;
    if (auto error = ReadJsonFile(path, document)) return error;
    Reader r(path.string());
    // Cleared only once the JSON has been read, so a failure there leaves out untouched. After a
    // later error it holds whatever was read up to then.
    out = ModelFile{};
    out.file = path.string();
    if (!document.is_object()) return LoadError{out.file, "", "a model file is one JSON object"};
    Palette& palette = out.palette;
    // Read ahead of the main loop so that colour names in parts resolve whatever order the keys
    // come in. An entry can't refer to another entry, since it is read against an empty palette.
    if (document.contains("palette")) {
        const json& colours = document["palette"];
        if (!colours.is_object()) return LoadError{out.file, "/palette", "expected an object of named colours"};
        for (const auto& [name, value] : colours.items())
            if (!r.Colour(value, "/palette/" + name, {}, palette[name])) return r.Error();
    }
    for (const auto& [key, value] : document.items()) {
        if (key == "model") {
            if (!value.is_string()) return LoadError{out.file, "/model", "expected the model's name"};
            out.name = value.get<std::string>();
        } else if (key == "groundOcclusion") {
            if (!value.is_boolean()) return LoadError{out.file, "/groundOcclusion", "expected true or false"};
            out.groundOcclusion = value.get<bool>();
        } else if (key == "parts") {
            if (!value.is_array() || value.empty()) return LoadError{out.file, "/parts", "expected a list of parts"};
            if (value.size() > size_t(kMaxParts))
                return LoadError{out.file, "/parts", "more than " + std::to_string(kMaxParts) + " parts"};
            for (size_t i = 0; i < value.size(); ++i) {
                ModelPart part;
                if (!ReadPart(r, value[i], "/parts/" + std::to_string(i), palette, part)) return r.Error();
                out.parts.push_back(std::move(part));
            }
        } else if (key != "palette") {
            return LoadError{out.file, "/" + key, "unknown key '" + key + "'"};
        }
    }
    const std::string stem = path.stem().string();
    // An empty name counts as missing. The name must equal the file name without its extension, so
    // tram.json holds the model tram.
    if (out.name.empty()) return LoadError{out.file, "/model", "missing: the model's name, \"" + stem + "\""};
    if (out.name != stem)
        return LoadError{out.file, "/model", "the model '" + out.name + "' must be in a file named " + out.name + ".json"};
    if (out.parts.empty()) return LoadError{out.file, "/parts", "missing: a model has parts"};
    return std::nullopt;
}

// The root sits at the identity matrix and depth 0. Only its own groundOcclusion flag is used;
// that of a placed model is not consulted.
MeshData BuildModel(const ModelFile& model, const ModelLookup& find, ModelDetail detail) {
    ModelAssembler assembler(find, detail);
    assembler.Add(model, glm::mat4(1.0f), 0);
    return std::move(assembler).Finish(model.groundOcclusion);
}

}  // namespace engine
