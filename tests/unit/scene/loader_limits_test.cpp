// Hostile scene folders: files built to exhaust the stack, the memory or the loader's patience,
// and numbers no field can hold. Each must be refused with the file, the place and the reason.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/assets/asset_catalog.h"
#include "engine/scene/scene_loader.h"
#include "tests/unit/scene/scene_test_support.h"

namespace {

// Repeat("[", 3) gives "[[["; zero or fewer times gives an empty string.
std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// A chain of `levels` objects, each the only child of the one before; `leaf` goes innermost.
std::string Chain(int levels, const std::string& leaf) {
    // Each level opens an object and its children list, and both are closed after the leaf. A
    // level therefore adds one to the object depth but two to the JSON depth: 25 levels and a
    // plain leaf object nest 51 deep as JSON.
    return Repeat(R"({ "name": "L", "children": [ )", levels) + leaf + Repeat(" ] }", levels);
}

// Prefab Wide0 holds ten Wide1, each of which holds ten Wide2, and so on: 10^depth objects.
void WidePrefabs(const scenetest::TempAssets& assets, int depth) {
    // With depth 2 the loop writes Wide0 and Wide1, each with ten children, and Wide2 follows
    // below it. One instance of Wide0 then stands for 1 + 10 + 100 objects, while the files on
    // disk stay tiny.
    for (int level = 0; level < depth; ++level) {
        std::string children;
        for (int i = 0; i < 10; ++i)
            children += std::string(i ? ", " : "") + R"({ "name": "C", "prefab": "Wide)" + std::to_string(level + 1) + R"(" })";
        assets.Prefab("Wide" + std::to_string(level), R"({ "name": "W", "children": [ )" + children + " ] }");
    }
    // The last level names no further prefab, so the expansion ends here instead of running into a
    // name that has no file.
    assets.Prefab("Wide" + std::to_string(depth), R"({ "name": "Leaf" })");
}

TEST(LoaderLimits, HostileScenesAreRefusedWithFileWhereAndWhy) {
    struct Case {
        const char* name;
        std::function<void(const scenetest::TempAssets&)> make;  // writes scene S and any prefabs
        const char* file;                                       // relative to the assets folder
        const char* where;
        const char* what;
    };
    // Leaves the object list open; a case adds its objects and the closing brackets.
    const std::string head = R"({ "scene": "S", "objects": [ )";
    // The columns can be counted by hand. In the first case 100 characters and six open brackets
    // come before the repeated ones, so the 59th of those opens level 65, at column 159. The lists
    // are never closed, so the depth must be refused while reading, before the missing brackets
    // matter.
    const Case cases[] = {
        {"lists nested past the limit",
         [&](const auto& a) { a.Scene("S", head + R"({ "name": "A", "components": [ { "type": "Tally", "fields": { "Start": )" +
                                                Repeat("[", 100000) + " } } ] } ] }"); },
         "scenes/S.json", "line 1, column 159", "nested deeper than 64 levels"},
        {"objects nested past the limit through prefabs",
         [&](const auto& a) {
             // As JSON both prefabs stay under the 64-level limit, so only the object limit can
             // refuse them. Object A is the root of Deep and counts as level 1, and the Deeper
             // instance sits at level 26. The 23rd child below its root is level 49, the first
             // past 48, and it lies in Deeper's file.
             a.Prefab("Deep", Chain(25, R"({ "name": "Deeper", "prefab": "Deeper" })"));
             a.Prefab("Deeper", Chain(25, R"({ "name": "Bottom" })"));
             a.Scene("S", head + R"({ "name": "A", "prefab": "Deep" } ] })");
         },
         "prefabs/Deeper.json", "/children/0/children/0/children/0/children/0/children/0/children/0/children/0/children/0/children/0/children/0/children/0/children/0/children/0/children/0/children/0/children/0/children/0/children/0/children/0/children/0/children/0/children/0/children/0",
         "objects nest deeper than 48 levels"},
        {"prefabs that multiply",
         [&](const auto& a) {
             // Nine prefab files would expand to 10^8 leaves, so the limit has to stop the
             // expansion on the way, not count the objects afterwards.
             WidePrefabs(a, 8);
             a.Scene("S", head + R"({ "name": "A", "prefab": "Wide0" } ] })");
         },
         "", "", "the scene grows past 100000 objects (prefabs that instantiate each other many times over?)"},
        {"a number beyond a double",
         [&](const auto& a) { a.Scene("S", head + R"({ "name": "A", "position": [1e999, 0, 0] } ] })"); },
         "scenes/S.json", "line 1, column 58", "the number 1e999 is out of range"},
        {"a position beyond a float",
         [&](const auto& a) { a.Scene("S", head + R"({ "name": "A", "position": [0, -1e39, 0] } ] })"); },
         "scenes/S.json", "/objects/0/position/1 (object A)", "number out of the range of a 32-bit float"},
        {"a float field beyond a float",
         [&](const auto& a) {
             // The largest 32-bit float is about 3.4028e38, so this value fits a double and just
             // misses the field.
             a.Scene("S", head + R"({ "name": "A", "components": [ { "type": "Label", "fields": { "fontSize": 3.5e38 } } ] } ] })");
         },
         "scenes/S.json", "/objects/0/components/0/fields/fontSize (object A)", "number out of the range of a 32-bit float"},
        {"an integer field beyond 32 bits",
         [&](const auto& a) {
             // One below the smallest 32-bit integer, -2147483648.
             a.Scene("S", head + R"({ "name": "A", "components": [ { "type": "Tally", "fields": { "Start": -2147483649 } } ] } ] })");
         },
         "scenes/S.json", "/objects/0/components/0/fields/Start (object A)", "integer out of the 32-bit range"},
        {"a text past the limit",
         [&](const auto& a) { a.Scene("S", head + R"({ "name": ")" + std::string(70000, 'n') + R"(" } ] })"); },
         "scenes/S.json", "line 1, column 40", "a text longer than 65536 bytes"},
        {"a prefab whose components are not a list",
         [&](const auto& a) {
             a.Prefab("P", R"({ "name": "P", "components": { "type": "Tally" } })");
             // The instance lists the same component, so its entry has to be combined with the
             // prefab's malformed one. The error must still name the prefab's file.
             a.Scene("S", head + R"({ "name": "A", "prefab": "P", "components": [ { "type": "Tally" } ] } ] })");
         },
         "prefabs/P.json", "/components", "expected a list of components"},
        {"a prefab whose fields are not an object",
         [&](const auto& a) {
             a.Prefab("P", R"({ "name": "P", "components": [ { "type": "Tally", "fields": [1, 2] } ] })");
             a.Scene("S", head + R"({ "name": "A", "prefab": "P", "components": [ { "type": "Tally", "fields": { "Start": 1 } } ] } ] })");
         },
         "prefabs/P.json", "/components/0/fields", "expected an object of fields"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps one case from reading a prefab that another wrote.
        scenetest::TempAssets assets;
        c.make(assets);
        engine::AssetCatalog catalog;
        engine::SceneLoader loader(scenetest::Components(), catalog, engine::AssetFolder(assets.Root()));
        engine::World world(scenetest::Components());
        const auto started = std::chrono::steady_clock::now();
        auto result = loader.Stage(world, "S");
        // The bound catches a loader that refuses only after doing the huge work. It is checked
        // after the call returns, so it does not interrupt one that hangs.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
        // Guards the std::get below, which throws when the variant holds a staged scene.
        ASSERT_TRUE(std::holds_alternative<engine::LoadError>(result));
        const engine::LoadError& error = std::get<engine::LoadError>(result);
        // A case with an empty file name checks the reason alone.
        if (*c.file) {
            EXPECT_EQ(error.file, (assets.Root() / c.file).string());
            EXPECT_EQ(error.where, c.where);
        }
        EXPECT_EQ(error.what, c.what);
        EXPECT_EQ(world.ObjectCount(), 0u);
    }
}

TEST(LoaderLimits, ABuildListNamesPlainScenesOnly) {
    struct Case {
        const char* text;
        const char* error;  // empty: read
    };
    const Case cases[] = {
        {R"({ "scenes": ["Menu", "Play"] })", ""},
        {R"({ "scenes": [] })", ""},
        {R"({ "scenes": ["../../outside"] })", "/scenes/0: expected a scene name"},
        {R"({ "scenes": ["Menu", ".."] })", "/scenes/1: expected a scene name"},
        {R"({ "scenes": ["a\\b"] })", "/scenes/0: expected a scene name"},
        {R"({ "scenes": ["nul\u0000inside"] })", "/scenes/0: expected a scene name"},
        {R"({ "scenes": [1e999] })", "the number 1e999 is out of range"},
        {R"({ "scenes": "Menu" })", "expected { \"scenes\": [NAME, ...] }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        scenetest::TempAssets assets;
        assets.Build(c.text);
        std::vector<std::string> scenes;
        std::string error;
        const bool read = engine::AssetFolder(assets.Root()).ReadBuildList(scenes, error);
        EXPECT_EQ(read, !*c.error) << error;
        if (*c.error) {
            // The message is searched, not compared, because it holds both the full path of
            // build.json and the reason.
            EXPECT_NE(error.find((assets.Root() / "build.json").string()), std::string::npos) << error;
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

}  // namespace
