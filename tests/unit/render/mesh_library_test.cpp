/*
 * These tests check the meshes the renderer draws: that they are well formed, face outwards, have
 * sensible sizes and can be found by name. Meshes come from a MeshLibrary, which holds models
 * loaded from files, built-in shapes and meshes made on demand, or straight from a MeshBuilder.
 * Most tests share one library that is loaded on first use, while the one that adds, replaces and
 * removes a mesh has its own. Vertices are plain lists with three to a triangle, so the loops step
 * or count by three.
 */
#include "engine/render/mesh_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/assets/asset_catalog.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_data.h"
#include "engine/render/render_assets.h"

namespace {

using engine::MeshData;

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Every triangle of a convex shape around the origin faces away from it; a shape turned inside
// out shows its back faces and is culled away by the renderer.
void ExpectFacesOutward(const MeshData& mesh, const std::string& what) {
    // An empty mesh would pass the loop below without a single check, so it is refused first.
    ASSERT_FALSE(mesh.vertices.empty()) << what;
    const glm::vec3 centre = mesh.Center();
    int inward = 0;
    for (size_t i = 0; i < mesh.vertices.size(); i += 3) {
        const glm::vec3 middle = (mesh.vertices[i].position + mesh.vertices[i + 1].position +
                                  mesh.vertices[i + 2].position) /
                                 3.0f;
        // The first corner's normal stands for the whole triangle. A result of zero, where the
        // face is edge-on to the centre, counts as inward too.
        if (glm::dot(mesh.vertices[i].normal, middle - centre) <= 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0) << what << ": " << inward << " of " << mesh.vertices.size() / 3
                         << " triangles face inward";
}

// The shipped models, loaded once: a model file that fails to load fails every test here.
engine::MeshLibrary& Shipped() {
    static engine::MeshLibrary library;
    // A static's initialiser runs once, so the models are loaded on the first call and later calls
    // go straight to the library.
    static const bool loaded = [] {
        for (const engine::LoadError& error : library.LoadModels(RICKSHAW_ASSETS))
            ADD_FAILURE() << error.ToString();
        return true;
    }();
    (void)loaded;
    return library;
}

TEST(MeshLibrary, EveryNamedMeshBuildsWholeTrianglesWithUnitNormalsHonestBoundsAndOcclusion) {
    size_t withFarForm = 0;
    for (const std::string& name : Shipped().Names()) {
        const MeshData* mesh = Shipped().Find(name);
        ASSERT_NE(mesh, nullptr) << name;
        ASSERT_FALSE(mesh->vertices.empty()) << name;
        // The far and coarse forms, where there are, are real savings drawn within the same
        // bounds.
        const auto& far = mesh->farVertices.empty() ? mesh->vertices : mesh->farVertices;
        if (!mesh->farVertices.empty()) {
            ++withFarForm;
            // Fewer than three quarters of the full vertices, written without division: with 400
            // in the full form, 399 * 4 is too many and 297 * 4 = 1188 is below 1200.
            EXPECT_LT(mesh->farVertices.size() * 4, mesh->vertices.size() * 3) << name;
        }
        if (!mesh->coarseVertices.empty()) {
            // The coarse form is measured against the far form, or against the full one where
            // there is no far form, so each step down must save a quarter again.
            EXPECT_LT(mesh->coarseVertices.size() * 4, far.size() * 3) << name;
        }
        // A form that is absent is an empty list, which passes these checks without special
        // treatment.
        for (const auto* list : {&mesh->vertices, &mesh->farVertices, &mesh->coarseVertices}) {
            EXPECT_EQ(list->size() % 3, 0u) << name;
            for (const engine::MeshVertex& v : *list) {
                ASSERT_TRUE(Finite(v.position) && Finite(v.normal)) << name;
                // Lighting works with normals of length 1, so a longer or shorter one would make
                // the surface too bright or too dark.
                ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << name;
                // The simpler forms are held to the bounds of the whole mesh, as code that culls
                // by those bounds would otherwise drop parts still in view.
                ASSERT_TRUE(glm::all(glm::greaterThanEqual(v.position, mesh->boundsMin - 1e-4f)) &&
                            glm::all(glm::lessThanEqual(v.position, mesh->boundsMax + 1e-4f)))
                    << name;
                ASSERT_TRUE(v.occlusion > 0.0f && v.occlusion <= 1.0f) << name;
            }
        }
    }
    EXPECT_FALSE(Shipped().Find("traffic_car")->farVertices.empty()) << "bevels and wheels to spare";
    EXPECT_TRUE(Shipped().Find("box")->farVertices.empty()) << "nothing to leave out";
    EXPECT_FALSE(Shipped().Find("house")->coarseVertices.empty()) << "windows, sills, a chimney";
    EXPECT_TRUE(Shipped().Find("traffic_car")->coarseVertices.empty())
        << "on a model this small every part is small";
    // The size checks above are skipped for meshes without a far form, so this makes sure that
    // enough of them have one.
    EXPECT_GT(withFarForm, 10u);
    EXPECT_EQ(Shipped().Find("teapot"), nullptr);
}

TEST(MeshLibrary, ConvexPrimitivesFaceOutwardAlsoWhenMirrored) {
    for (const char* name : {"box", "sphere", "cylinder", "cone"})
        ExpectFacesOutward(*Shipped().Find(name), name);

    // Placements that mirror (a negative scale) would turn faces inside out without the fix-up.
    engine::MeshBuilder mirrored;
    // One negative scale reverses the winding of each triangle, so the builder has to swap corners
    // to keep the faces outward.
    mirrored.Box(engine::At({0, 0, 0}, {-2, 1, 1}));
    ExpectFacesOutward(std::move(mirrored).Build(), "mirrored box");
    engine::MeshBuilder flipped;
    flipped.Cylinder(engine::At({0, 0, 0}, {1, -1, 1}));
    ExpectFacesOutward(std::move(flipped).Build(), "flipped cylinder");
    // The same shapes are built plain and mirrored in x, so a fix-up that also turned unmirrored
    // faces would be caught.
    for (float mirror : {1.0f, -1.0f}) {
        engine::MeshBuilder beveled;
        beveled.BeveledBox(engine::At({0, 0, 0}, {mirror, 1, 1}), {2, 1, 3}, 0.2f);
        beveled.BeveledCylinder(engine::At({0, 0, 0}, {mirror, 1, 1}), 1.5f, 2.0f, 0.2f);
        beveled.Wedge(engine::At({0, 0, 0}, {mirror, 1, 1}));
        // Building takes the contents out of the builder, hence the move and the new builder on
        // each round.
        ExpectFacesOutward(std::move(beveled).Build(), "beveled shapes");
    }
}

TEST(MeshLibrary, ModelsStandOnTheGroundAndFaceForward) {
    struct Case {
        const char* name;
        float minLength, maxLength;  // along +Z, the way vehicles drive
    };
    for (const Case& c :
         {Case{"rickshaw", 2.4f, 3.2f}, Case{"cargo_rickshaw", 3.0f, 4.0f},
          Case{"bus", 9.5f, 11.0f}, Case{"police_car", 4.0f, 4.6f}, Case{"traffic_car", 4.0f, 4.6f},
          Case{"tractor", 3.0f, 4.5f}, Case{"harvester", 5.5f, 7.5f}}) {
        const MeshData mesh = *Shipped().Find(c.name);
        // The bounds give length along z and width along x, so a model turned sideways fails the
        // check that it is longer than wide.
        const glm::vec3 size = mesh.boundsMax - mesh.boundsMin;
        EXPECT_NEAR(mesh.boundsMin.y, 0.0f, 0.02f) << c.name << " should rest its wheels on y 0";
        EXPECT_GE(size.z, c.minLength) << c.name;
        EXPECT_LE(size.z, c.maxLength) << c.name;
        EXPECT_GT(size.z, size.x) << c.name << " should be longer than wide";
    }
}

TEST(RenderAssets, TheCatalogNamesEveryMeshMaterialAndSkyAndKeepsTheAlwaysPresentOnes) {
    engine::AssetCatalog catalog;
    // The catalog is filled from the library's names, so the shared library must have loaded its
    // models by now.
    engine::RegisterRenderAssets(catalog, Shipped());
    for (const std::string& mesh : Shipped().Names())
        EXPECT_TRUE(catalog.Has(engine::AssetKind::Mesh, mesh)) << mesh;
    // These names are spelled out because the loop above asks the library for its own list and
    // would not notice a mesh missing from both.
    for (const char* mesh : {"box", "sphere", "cylinder", "plane", "rickshaw", "wheel", "house"})
        EXPECT_TRUE(catalog.Has(engine::AssetKind::Mesh, mesh)) << mesh;
    for (const char* material : {"default", "checkpoint", "red"})
        EXPECT_TRUE(catalog.Has(engine::AssetKind::Material, material)) << material;
    for (const char* sky : {"Forest", "SunSet", "Mountain"}) {
        EXPECT_TRUE(catalog.Has(engine::AssetKind::Sky, sky));
        EXPECT_EQ(engine::FindSky(sky).name, sky);
    }
    EXPECT_TRUE(engine::FindMaterial("checkpoint").transparent);
    EXPECT_EQ(engine::FindMaterial("no such material").name, "default");
    // Addresses are compared, so an unknown sky must give the default object itself and not an
    // equal copy.
    EXPECT_EQ(&engine::FindSky("no such sky"), &engine::DefaultSky());
}

}  // namespace

namespace {

TEST(MeshBuilder, AppendKeepsSurfaceColourAndOcclusionWithTheirCornersAlsoWhenMirrored) {
    engine::MeshBuilder part;
    const glm::vec3 grey(0.5f), red(1, 0, 0);
    // The corner at x 1 is red and the other two grey, so a colour that ends up on the wrong
    // corner shows.
    part.Surface(engine::SurfaceKind::Brick).Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, grey, red, grey);
    engine::MeshData source = std::move(part).Build();
    source.vertices[1].occlusion = 0.25f;  // the corner at x 1
    for (float mirror : {1.0f, -1.0f}) {
        engine::MeshBuilder whole;
        // Mirroring makes the builder reorder corners to keep the face outward, and colour and
        // occlusion have to move along with their positions.
        whole.Append(source, engine::At({0, 0, 0}, {mirror, 1, 1}));
        const engine::MeshData mesh = std::move(whole).Build();
        ASSERT_EQ(mesh.vertices.size(), 3u);
        for (const engine::MeshVertex& v : mesh.vertices) {
            EXPECT_EQ(v.surface, engine::SurfaceKind::Brick);
            // Corners are told apart by position, not by index, since their order may differ in
            // the mirrored copy. The absolute value covers x at 1 and at -1.
            const bool far = std::abs(v.position.x) > 0.5f;
            EXPECT_FLOAT_EQ(v.occlusion, far ? 0.25f : 1.0f)
                << "mirror " << mirror << " corner " << v.position.x;
            EXPECT_EQ(v.color, far ? red : grey) << "mirror " << mirror << " corner " << v.position.x;
        }
    }
    EXPECT_EQ(engine::SurfaceKindFromName("roof_tiles"), engine::SurfaceKind::RoofTiles);
    EXPECT_EQ(engine::SurfaceKindName(engine::SurfaceKind::Asphalt), "asphalt");
    // Names are matched by case, so "Brick" finds nothing where a lower-case name would.
    EXPECT_FALSE(engine::SurfaceKindFromName("Brick").has_value());
}

}  // namespace

namespace {

// A made mesh is built for each upload and let go after it, unless something asks to keep it;
// its maker may build the models it places; a new maker or a removal tells the GPU copies.
TEST(MeshLibrary, AMadeMeshIsBuiltForEachBorrowingAndKeptOnlyOnceFound) {
    engine::MeshLibrary library;
    int made = 0;
    // The counter is captured by reference, so it shows each time the library runs the maker. The
    // maker is given the library and may look up other meshes while its own is being built.
    const std::string name = library.AddMade("piece", [&made](engine::MeshLibrary& meshes) {
        ++made;
        engine::MeshBuilder builder;
        builder.Append(*meshes.Find("box"), engine::At({2, 0, 0}));
        return std::move(builder).Build();
    });
    EXPECT_EQ(made, 0) << "made on demand only";
    // A name the library knows has a revision other than 0, and 0 is what a removed name gives at
    // the end of this test.
    const uint64_t first = library.Revision(name);
    EXPECT_NE(first, 0u);
    {
        // The borrowed mesh is held by this pointer alone, so it is released at the end of the
        // block and the next borrowing has to build it again.
        const std::shared_ptr<const MeshData> upload = library.Borrow(name);
        ASSERT_NE(upload, nullptr);
        EXPECT_EQ(upload->vertices.size(), library.Find("box")->vertices.size());
        EXPECT_NEAR(upload->Center().x, 2.0f, 1e-5f);
    }
    EXPECT_NE(library.Borrow(name), nullptr);
    EXPECT_EQ(made, 2) << "a borrowed made mesh is not kept";
    // Find returns a plain pointer, so the library has to keep the mesh for it to point at. This
    // is the third build, after the two borrowings.
    const MeshData* kept = library.Find(name);
    ASSERT_NE(kept, nullptr);
    // Once kept, the mesh is shared: borrowing hands out the same object, and the count stays at
    // 3.
    EXPECT_EQ(library.Borrow(name).get(), kept);
    EXPECT_EQ(library.Find(name), kept);
    EXPECT_EQ(made, 3);
    EXPECT_EQ(library.Revision(name), first) << "making it is no change";

    library.ReplaceMade(name, [](engine::MeshLibrary&) { return engine::MeshData{}; });
    // A higher revision tells whoever holds an uploaded copy that it is out of date. Building the
    // mesh did not raise it, because the content was the same.
    EXPECT_GT(library.Revision(name), first);
    ASSERT_NE(library.Borrow(name), nullptr);
    EXPECT_TRUE(library.Borrow(name)->vertices.empty()) << "the new maker, not the kept mesh";
    library.Remove(name);
    EXPECT_EQ(library.Borrow(name), nullptr);
    EXPECT_EQ(library.Revision(name), 0u);
}

}  // namespace
