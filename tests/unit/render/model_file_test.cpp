/*
 * Writes small model JSON files into a temporary assets folder, reads them with ReadModelFile or
 * MeshLibrary::LoadModels, and checks the reported errors and the meshes that come out. The two
 * tests after those fill an engine::ModelFile in memory instead and pass it straight to
 * BuildModel, then look at vertex counts, bounds, colours and occlusion. Nothing is shared between
 * tests: each makes its own folder or model.
 */
#include "engine/render/model_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/render/mesh_library.h"

namespace {

// A throwaway assets folder with a models/ of the test's own files.
class ModelFolder {
public:
    // The random number in the folder's name keeps runs at the same time apart. The models folder
    // is made here because std::ofstream does not create missing directories.
    ModelFolder() {
        std::random_device seed;
        root_ = std::filesystem::temp_directory_path() / ("rickshaw-models-" + std::to_string(seed()));
        std::filesystem::create_directories(root_ / "models");
    }
    ~ModelFolder() { std::filesystem::remove_all(root_); }
    // The file's stem is `name`, and the reader compares the JSON's "model" with it, so the two
    // must agree unless a test wants that error. Writing the same name again replaces the earlier
    // file. The unnamed stream closes at the end of its statement, so the text is written out
    // before the path is returned.
    std::filesystem::path Write(const std::string& name, const std::string& json) const {
        const std::filesystem::path path = root_ / "models" / (name + ".json");
        std::ofstream(path) << json;
        return path;
    }
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

TEST(ModelFile, RefusesWhatADesignerGetsWrongNamingTheFileAndPointer) {
    struct Case {
        const char* json;
        // Compared in full, while `what` needs just a fragment of the message, which leaves the
        // wording free to change around that fragment.
        const char* where;
        const char* what;
    };
    const Case cases[] = {
        {R"({"model": "m", "parts": [{"shape": "box", "size": [1, 2]}]})", "/parts/0/size", "3 numbers"},
        {R"({"model": "m", "parts": [{"shape": "teapot"}]})", "/parts/0/shape", "unknown shape 'teapot'"},
        {R"({"model": "m", "parts": [{"shape": "box", "colour": [1, 0, 0]}]})", "/parts/0/colour", "unknown key"},
        {R"({"model": "m", "parts": [{"shape": "box", "color": "teal"}]})", "/parts/0/color", "no colour 'teal'"},
        {R"({"model": "m", "parts": [{"shape": "box", "color": [2, 0, 0]}]})", "/parts/0/color", "from 0 to 1"},
        {R"({"model": "m", "parts": [{"shape": "box", "surface": "marble"}]})", "/parts/0/surface", "roof_tiles"},
        {R"({"model": "m", "parts": [{"shape": "sphere", "bevel": 0.1}]})", "/parts/0/bevel", "only boxes and cylinders"},
        {R"({"model": "m", "parts": [{"shape": "box", "size": [1, 0, 1]}]})", "/parts/0/size", "positive"},
        {R"({"model": "m", "parts": [{"model": "wheel", "size": [1, 1, 1]}]})", "/parts/0/size", "\"scale\""},
        {R"({"model": "m", "parts": [{"shape": "box", "model": "wheel"}]})", "/parts/0", "either"},
        {R"({"model": "m", "parts": [{"shape": "cone", "segments": 2}]})", "/parts/0/segments", "3 to 64"},
        {R"({"model": "m", "parts": [{"shape": "box", "palette": {"a": [1, 0, 0]}}]})", "/parts/0/palette", "only a placed model"},
        {R"({"model": "other", "parts": [{"shape": "box"}]})", "/model", "other.json"},
        {R"({"model": "m", "parts": []})", "/parts", "list of parts"},
        {R"({"model": "m"})", "/parts", "missing"},
        {R"({"model": "m", "parts": [{"shape": "box"}], "wheels": 3})", "/wheels", "unknown key"},
    };
    // Each case overwrites m.json, so its one mistake is what the reader meets; the case naming
    // its model "other" is wrong for that very reason.
    ModelFolder folder;
    for (const Case& c : cases) {
        const std::filesystem::path path = folder.Write("m", c.json);
        engine::ModelFile model;
        const std::optional<engine::LoadError> error = engine::ReadModelFile(path, model);
        ASSERT_TRUE(error.has_value()) << c.json;
        EXPECT_EQ(error->file, path.string());
        EXPECT_EQ(error->where, c.where) << c.json;
        EXPECT_NE(error->what.find(c.what), std::string::npos) << c.json << ": " << error->what;
    }
    // Text cut off in the middle is a syntax error with no finished value to point at, so the
    // message must mention a line instead.
    const std::filesystem::path broken = folder.Write("m", R"({"model": "m", "parts": [)");
    engine::ModelFile model;
    const std::optional<engine::LoadError> error = engine::ReadModelFile(broken, model);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->ToString().find("line"), std::string::npos) << error->ToString();
}

TEST(ModelFile, TheLibraryKeepsGoodModelsAndLeavesOutUnknownOrCircularPlacements) {
    ModelFolder folder;
    folder.Write("post", R"({"model": "post", "palette": {"wood": [0.5, 0.3, 0.1]},
                             "parts": [{"shape": "box", "size": [0.2, 2, 0.2], "position": [0, 1, 0], "color": "wood"}]})");
    folder.Write("red_post", R"({"model": "red_post", "parts": [{"model": "post", "palette": {"wood": [1, 0, 0]}}]})");
    // Replaces a colour called paint, but post's palette holds just wood.
    folder.Write("odd_post", R"({"model": "odd_post", "parts": [{"model": "post", "palette": {"paint": [1, 0, 0]}}]})");
    folder.Write("fence", R"({"model": "fence", "parts": [{"model": "post", "position": [1, 0, 0], "mirror": true},
                                                           {"shape": "box", "size": [2, 0.1, 0.05], "position": [0, 1.5, 0]}]})");
    folder.Write("loop_a", R"({"model": "loop_a", "parts": [{"model": "loop_b"}]})");
    folder.Write("loop_b", R"({"model": "loop_b", "parts": [{"model": "loop_a"}]})");
    // The first part is good, yet one missing placement leaves out the whole model rather than the
    // single part.
    folder.Write("orphan", R"({"model": "orphan", "parts": [{"shape": "box"}, {"model": "gone"}]})");
    folder.Write("box", R"({"model": "box", "parts": [{"shape": "box"}]})");
    engine::MeshLibrary library;
    const std::vector<engine::LoadError> errors = library.LoadModels(folder.Root());
    std::string all;
    for (const engine::LoadError& e : errors) all += e.ToString() + "\n";
    // odd_post, orphan and box account for one error each, which leaves two for the pair that
    // place each other.
    EXPECT_EQ(errors.size(), 5u) << all;
    EXPECT_NE(all.find("odd_post.json: /parts/0/palette/paint: model 'post' has no colour 'paint' to replace"),
              std::string::npos) << all;
    EXPECT_NE(all.find("orphan.json: /parts/1/model: no model 'gone'"), std::string::npos) << all;
    EXPECT_NE(all.find("ends up placing itself"), std::string::npos) << all;
    EXPECT_NE(all.find("box.json: /model: 'box' is a basic shape's name"), std::string::npos) << all;
    EXPECT_EQ(library.Model("loop_a"), nullptr);
    EXPECT_EQ(library.Model("orphan"), nullptr);

    // The fence places its post twice, once mirrored: posts at x -1 and 1, the rail between.
    const engine::MeshData* fence = library.Find("fence");
    ASSERT_NE(fence, nullptr);
    // A post is 0.2 wide and stands at x 1, so it ends at 1.1, and its mirrored copy at -1.1. Its
    // height of 2 centred on y 1 puts the top at 2.0, above the rail's 1.55.
    EXPECT_NEAR(fence->boundsMin.x, -1.1f, 1e-4f);
    EXPECT_NEAR(fence->boundsMax.x, 1.1f, 1e-4f);
    EXPECT_NEAR(fence->boundsMax.y, 2.0f, 1e-4f);
    // Two posts and a rail make three boxes of 12 triangles, each triangle with 3 vertices of its
    // own: 108.
    EXPECT_EQ(fence->vertices.size(), 3u * 12u * 3u);
    // A placed model takes the colours its placing part gives its palette, and only there.
    for (const engine::MeshVertex& v : library.Find("red_post")->vertices) ASSERT_EQ(v.color, glm::vec3(1, 0, 0));
    for (const engine::MeshVertex& v : library.Find("post")->vertices) ASSERT_EQ(v.color, glm::vec3(0.5f, 0.3f, 0.1f));
}

TEST(ModelFile, TheFarFormKeepsTheOutlineAndLongPartsInFewerTrianglesAndTheCoarseFormOnlyLargeParts) {
    engine::ModelFile model;
    model.name = "cart";
    auto part = [&](engine::ModelPart::Shape shape, glm::vec3 size, glm::vec3 position, glm::vec3 colour,
                    float bevel = 0.0f) {
        engine::ModelPart p;
        p.shape = shape;
        p.size = size;
        p.position = position;
        p.color = colour;
        p.bevel = bevel;
        p.segments = 14;
        model.parts.push_back(p);
    };
    // Each part has its own colour, so counting the vertices of a colour tells what is left of
    // that part at each detail.
    const glm::vec3 body(0.8f, 0.1f, 0.1f), wheel(0.1f, 0.1f, 0.1f), lamp(1, 1, 0.6f), rail(0.5f, 0.3f, 0.1f);
    part(engine::ModelPart::Shape::Box, {2, 1, 4}, {0, 1, 0}, body, 0.12f);
    part(engine::ModelPart::Shape::Cylinder, {0.7f, 0.3f, 0.7f}, {1.1f, 0.35f, 1.2f}, wheel, 0.05f);
    // The lamp lies inside the body's bounds, its front at z 1.995 against the body's 2.0, so
    // dropping it leaves the bounds as they were. The rail does set a bound, x -1.06.
    part(engine::ModelPart::Shape::Box, {0.3f, 0.15f, 0.05f}, {0.6f, 1.2f, 1.97f}, lamp);
    part(engine::ModelPart::Shape::Box, {0.06f, 0.08f, 4.0f}, {-1.03f, 1.4f, 0}, rail);
    const auto none = [](std::string_view) { return nullptr; };
    const engine::MeshData near = engine::BuildModel(model, none);
    const engine::MeshData far = engine::BuildModel(model, none, engine::ModelDetail::Far);
    auto count = [](const engine::MeshData& mesh, const glm::vec3& colour) {
        return std::count_if(mesh.vertices.begin(), mesh.vertices.end(),
                             [&](const engine::MeshVertex& v) { return v.color == colour; });
    };
    // A box without bevel is 12 triangles of 3 vertices, 36 in all, so this count also shows that
    // the body's 0.12 bevel is gone.
    EXPECT_EQ(count(far, body), 36) << "the body, a plain box";
    EXPECT_GT(count(far, wheel), 0);
    EXPECT_LT(count(far, wheel), count(near, wheel)) << "no bevel and fewer facets";
    EXPECT_EQ(count(far, lamp), 0) << "a lamp is a pixel from afar";
    EXPECT_GT(count(near, lamp), 0);
    EXPECT_EQ(count(far, rail), 36) << "a long rail still reads as a line";
    EXPECT_LT(far.vertices.size() * 2, near.vertices.size());
    EXPECT_NEAR(glm::length(far.boundsMin - near.boundsMin), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(far.boundsMax - near.boundsMax), 0.0f, 1e-4f);
    const engine::MeshData coarse = engine::BuildModel(model, none, engine::ModelDetail::Coarse);
    EXPECT_EQ(count(coarse, body), 36);
    EXPECT_EQ(count(coarse, rail), 36) << "four metres long: still a line on the body";
    EXPECT_EQ(count(coarse, wheel), 0) << "a wheel is a window's size";
    EXPECT_EQ(count(coarse, lamp), 0);
}

TEST(ModelFile, OcclusionDarkensCreasesAndUndersidesButNotOpenFaces) {
    // A low block against a tall wall, standing on the ground.
    engine::ModelFile model;
    model.name = "corner";
    auto block = [&](glm::vec3 size, glm::vec3 position) {
        engine::ModelPart part;
        part.size = size;
        part.position = position;
        model.parts.push_back(part);
    };
    // The block's top is at y 0.5 and its right side at x 0.5, where the wall begins and rises to
    // y 2.
    block({1, 0.5f, 1}, {0, 0.25f, 0});
    block({0.2f, 2, 2}, {0.6f, 1, 0});
    const engine::MeshData mesh = engine::BuildModel(model, [](std::string_view) { return nullptr; });
    // An occlusion of 1 is fully open and lower is darker. Each start value is one that fails its
    // check, so a mesh without matching vertices cannot pass: open stays 0, crease and bottom stay
    // 1.
    float open = 0, crease = 1, bottom = 1;
    for (const engine::MeshVertex& v : mesh.vertices) {
        const glm::vec3& p = v.position;
        if (v.normal.y > 0.9f && p.y > 0.49f && p.y < 0.51f) {
            if (p.x < -0.49f) open = std::max(open, v.occlusion);       // top, far from the wall
            if (p.x > 0.49f) crease = std::min(crease, v.occlusion);    // top, against the wall
        }
        if (v.normal.y < -0.9f && p.y < 0.01f) bottom = std::min(bottom, v.occlusion);
    }
    EXPECT_GT(open, 0.95f);
    EXPECT_LT(crease, open - 0.2f);
    EXPECT_LT(bottom, 0.4f);
}

}  // namespace
