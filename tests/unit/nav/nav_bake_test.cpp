/*
 * Bakes the navigation mesh of a small yard into a file and checks that a scene loading it behaves
 * exactly like one that bakes afresh. A yard hands the bake folder to its world, and asking for
 * its mesh makes the surface write, load or compare the named file, depending on the folder's use
 * at that moment. The fixture writes a good file, which the tests then load, spoil or compare with
 * a changed scene. The last test needs no scene and looks only at the stamp that ties a file to
 * its input.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "../physics/physics_scene.h"
#include "engine/nav/nav_bake_file.h"
#include "engine/nav/nav_bake_folder.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_surface.h"

namespace {

namespace fs = std::filesystem;
using Use = engine::NavBakeFolder::Use;

constexpr const char* kFile = "Yard.navmesh";

// A yard with a wall across it and a surface that names its baked file, in a world of its own.
struct Yard : test::PhysicsScene {
    engine::NavMeshSurface* surface = nullptr;

    // A null folder leaves the world without one, so that yard bakes without a file and serves as
    // the reference. The wall is 24 wide about wallX: 4 puts it from x -8 to 16 on ground from -20
    // to 20, and 6 shifts it to -6 to 18, which changes the geometry but leaves a way round.
    explicit Yard(engine::NavBakeFolder* folder, float wallX = 4.0f) {
        if (folder) world.Provide(*folder);
        Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        Box("Wall", {wallX, 2, 0}, {24, 4, 2});
        surface = world.CreateObject("Navigation").AddComponent<engine::NavMeshSurface>();
        surface->SetBakedFile(kFile);
    }
    const engine::NavMesh& Mesh() {
        const engine::NavMesh* mesh = engine::NavMeshSurface::Of(world);
        EXPECT_NE(mesh, nullptr);
        return *mesh;
    }
    std::vector<glm::vec3> Path() {
        std::vector<glm::vec3> corners;
        // Start and goal lie on either side of the wall at x 0, which the wall covers, so the path
        // has to bend and gives corners to compare.
        EXPECT_TRUE(Mesh().FindPath({0, 0, -15}, {0, 0, 15}, corners));
        return corners;
    }
};

struct BakeFolder : ::testing::Test {
    // The process id keeps test processes running side by side out of each other's folder, which
    // setup and teardown delete whole. root has to stay above folder and file, whose initialisers
    // read it.
    fs::path root = fs::temp_directory_path() / ("rickshaw-nav-" + std::to_string(getpid()));
    engine::NavBakeFolder folder{root};
    fs::path file = root / kFile;

    void SetUp() override { fs::remove_all(root); }
    void TearDown() override { fs::remove_all(root); }
    // Asks for the mesh only for its effect, since that request is what writes the file. The
    // folder is left on Load, so the next yard reads what this one wrote.
    void BakeTheYard() {
        folder.SetUse(Use::Write);
        Yard yard(&folder);
        yard.Mesh();
        folder.SetUse(Use::Load);
        ASSERT_TRUE(fs::exists(file));
    }
    std::string Bytes() const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Rewrite(const std::string& bytes) const { std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes; }
};

TEST_F(BakeFolder, ALoadedBakeIsTheFreshBakeToTheBitAndTracesTheSame) {
    Yard fresh(nullptr);
    const std::vector<glm::vec3> freshPath = fresh.Path();
    BakeTheYard();

    Yard loaded(&folder);
    EXPECT_EQ(loaded.Mesh().PolygonCount(), fresh.Mesh().PolygonCount());
    EXPECT_EQ(loaded.Path(), freshPath) << "every corner, to the bit";
    const auto tile = loaded.Mesh().TileData();
    const auto freshTile = fresh.Mesh().TileData();
    // Given both ends of both ranges, the comparison also fails on tiles of different length.
    EXPECT_TRUE(std::equal(tile.begin(), tile.end(), freshTile.begin(), freshTile.end()));
    // A load that wrote a line of its own to the log would fail here.
    EXPECT_EQ(loaded.world.Log().Lines(), fresh.world.Log().Lines()) << "replays hash the trace";
}

// Whatever is wrong with the file, the scene bakes its mesh afresh, says which file and why, and
// ends with the very mesh a fresh bake gives.
TEST_F(BakeFolder, AMissingStaleOrDamagedFileIsBakedAfreshWithTheFileAndTheReasonInTheTrace) {
    BakeTheYard();
    const std::string good = Bytes();
    struct Case {
        const char* what;
        std::function<void(BakeFolder&)> spoil;
        float wallX;
        std::string why;
    };
    auto flip = [](size_t at) {
        return [at](BakeFolder& f) {
            std::string bytes = f.Bytes();
            // Flipping one bit changes the byte whatever it held. At offset 8 the format number 1
            // becomes 1 ^ 0x40 = 65, the number the expected message quotes.
            bytes[at] = static_cast<char>(bytes[at] ^ 0x40);
            f.Rewrite(bytes);
        };
    };
    const Case cases[] = {
        {"missing", [](BakeFolder& f) { fs::remove(f.file); }, 4.0f, "is missing"},
        {"empty", [](BakeFolder& f) { f.Rewrite(""); }, 4.0f, "is not a baked navigation file"},
        {"another magic", flip(0), 4.0f, "is not a baked navigation file"},
        {"another format", flip(8), 4.0f, "has format 65, and this build reads format 1"},
        {"cut short", [&](BakeFolder& f) { f.Rewrite(good.substr(0, good.size() - 7)); }, 4.0f,
         "is cut short or overlong"},
        {"a flipped byte in the tile", flip(good.size() / 2), 4.0f, "is damaged (its checksum does not match)"},
        {"a wall moved since", [](BakeFolder&) {}, 6.0f, "is stale: it was baked from other geometry or settings"},
        {"a tile whose sections overrun it",
         [&](BakeFolder& f) {
             std::string error;
             const auto bake = engine::ReadNavBake(f.file, error);
             ASSERT_TRUE(bake) << error;
             // The shortened tile goes back through the normal writer with its old stamp, so the
             // file is well formed and current, and what is left to refuse it is the check of the
             // tile's sections.
             const engine::NavBake cut{bake->stamp, {bake->tile.begin(), bake->tile.end() - 64}};
             ASSERT_TRUE(engine::WriteNavBake(f.file, cut, error)) << error;
         },
         4.0f, "is refused: the tile's sections do not add up to its size"},
    };
    for (const Case& c : cases) {
        // Each case starts from the good bytes, which also brings back the file that the first
        // case deletes.
        Rewrite(good);
        c.spoil(*this);
        Yard fresh(nullptr, c.wallX);
        Yard yard(&folder, c.wallX);
        EXPECT_EQ(yard.Path(), fresh.Path()) << c.what;
        EXPECT_TRUE(yard.world.Log().Contains("NavMeshSurface Navigation: baking afresh: " + file.string() + " " + c.why))
            << c.what;
    }
}

TEST_F(BakeFolder, ACheckComparesAFreshBakeWithTheFileAndWritesNothing) {
    BakeTheYard();
    const std::string baked = Bytes();
    folder.SetUse(Use::Compare);
    Yard(&folder).Mesh();
    Yard(&folder, 6.0f).Mesh();
    Yard outside(&folder);
    outside.surface->SetBakedFile("../" + std::string(kFile));
    outside.Mesh();

    ASSERT_EQ(folder.Reports().size(), 4u) << "the write, then three checks";
    EXPECT_TRUE(folder.Reports()[1].ok);
    EXPECT_EQ(folder.Reports()[1].detail, "current");
    EXPECT_FALSE(folder.Reports()[2].ok);
    EXPECT_EQ(folder.Reports()[2].detail, "stale: the scene now bakes from other geometry or settings");
    EXPECT_FALSE(folder.Reports()[3].ok);
    EXPECT_EQ(folder.Reports()[3].detail, "'../Yard.navmesh' is not a file name in " + root.string());
    EXPECT_EQ(Bytes(), baked);
    // Followed as a path, the '../' name would have put a file here, one level above the folder.
    EXPECT_FALSE(fs::exists(root.parent_path() / kFile));
}

// A stamp that missed one input would load a mesh baked from something else.
TEST(NavBakeStamp, ChangesWithEverySettingAndEveryCornerItBakesFrom) {
    engine::NavGeometry geometry;
    geometry.AddBox(glm::mat4(1.0f), {0, -0.5f, 0}, {40, 1, 40});
    const engine::NavBuildSettings settings;
    const uint64_t stamp = engine::NavBakeStamp(geometry, settings);
    EXPECT_EQ(engine::NavBakeStamp(geometry, settings), stamp);

    using Change = std::function<void(engine::NavGeometry&, engine::NavBuildSettings&)>;
    // Each entry alters its own copy of the input, so one change cannot hide behind another. The
    // corner order entry swaps two indices and leaves the vertices alone, and the last one moves
    // the bounds while no vertex or triangle changes.
    const std::pair<const char*, Change> changes[] = {
        {"cellSize", [](auto&, auto& s) { s.cellSize = 0.31f; }},
        {"cellHeight", [](auto&, auto& s) { s.cellHeight = 0.21f; }},
        {"agentRadius", [](auto&, auto& s) { s.agentRadius = 0.61f; }},
        {"agentHeight", [](auto&, auto& s) { s.agentHeight = 2.1f; }},
        {"maxClimb", [](auto&, auto& s) { s.maxClimb = 0.61f; }},
        {"maxSlope", [](auto&, auto& s) { s.maxSlope = 46.0f; }},
        {"box", [](auto&, auto& s) { s.boundsMax = {10, 10, 10}; }},
        {"a corner", [](auto& g, auto&) { g.vertices[5].y += 0.001f; }},
        {"a triangle's corner order", [](auto& g, auto&) { std::swap(g.triangles[0], g.triangles[1]); }},
        {"the bounds of what was left out", [](auto& g, auto&) { g.boundsMin.x -= 100; }},
    };
    for (const auto& [what, change] : changes) {
        engine::NavGeometry g = geometry;
        engine::NavBuildSettings s = settings;
        change(g, s);
        EXPECT_NE(engine::NavBakeStamp(g, s), stamp) << what;
    }
}

}  // namespace
