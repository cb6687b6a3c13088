/*
 * Writes small scene and prefab files into a temporary folder, runs them through the scene loader,
 * and checks either the objects that come to life or the exact refusal. Loading takes two steps:
 * Stage reads a scene into a world and returns a staged scene or an error, and Activate then makes
 * the staged objects live, so tests that inspect objects call them in that order. CheckScene and
 * CheckPrefab take only a name and return an optional error. Expected places are JSON pointers
 * into the file at fault, often followed by the path of the object concerned.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <variant>

#include "engine/assets/asset_catalog.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "tests/unit/scene/scene_test_support.h"

using engine::GameObject;
using engine::World;
using scenetest::Tally;

namespace {

struct Loaded {
    engine::AssetCatalog catalog;
    std::unique_ptr<engine::SceneLoader> loader;
    World world{scenetest::Components()};
};

// Takes the objects as comma-separated JSON without the outer brackets. The name S has to match
// the file the tests write, and the sky has to be a known one, or a case would be refused for its
// header before its objects mattered.
std::string SceneWith(const std::string& objects) {
    return R"({ "scene": "S", "sky": "SunSet", "objects": [)" + objects + "] }";
}

// A refused scene names the file, the pointer and the problem.
template <class Staged>
void ExpectRefused(const Staged& result, const std::filesystem::path& file, const std::string& where,
                   const std::string& what, const std::string& label) {
    // A fatal assertion returns from this helper only, so a caller's loop goes on to its next
    // case. It also keeps std::get from throwing on a scene that was wrongly accepted.
    ASSERT_TRUE(std::holds_alternative<engine::LoadError>(result)) << label;
    const engine::LoadError& error = std::get<engine::LoadError>(result);
    EXPECT_EQ(error.file, file.string()) << label;
    EXPECT_EQ(error.where, where) << label;
    EXPECT_EQ(error.what, what) << label;
}

}  // namespace

// One scene exercises the whole path: transforms, tags, fields, references to objects that appear
// later in the file, and a button bound to an operation on another object.
TEST(SceneLoader, BuildsObjectsFieldsReferencesAndBindings) {
    scenetest::TempAssets assets;
    assets.Scene("S", R"({
      // comments are allowed
      "scene": "S", "sky": "Mountain",
      "objects": [
        { "name": "Board", "id": "board", "tag": "Gameplay", "position": [1, 2, 3], "rotation": [0, 90, 0],
          "components": [ { "type": "Tally", "fields": { "Start": 5, "Partner": { "ref": "panel" },
                                                         "Display": { "ref": "count", "component": "Label" } } } ],
          "children": [ { "name": "Count", "id": "count", "components": [ { "type": "Label", "fields": { "text": "-" } } ] } ] },
        { "name": "Panel", "id": "panel", "active": false,
          "components": [ { "type": "Button", "enabled": false,
                            "fields": { "onClick": [ { "target": { "ref": "board" }, "operation": "Add", "arg": 2 } ] } } ] }
      ] })");
    engine::AssetCatalog catalog;
    engine::SceneLoader loader(scenetest::Components(), catalog, engine::AssetFolder(assets.Root()));
    World world(scenetest::Components());
    auto staged = loader.Stage(world, "S");
    // The streamed std::get is evaluated only when the assertion fails, and then the variant does
    // hold the error.
    ASSERT_TRUE(std::holds_alternative<engine::StagedScene>(staged)) << std::get<engine::LoadError>(staged).ToString();
    EXPECT_EQ(std::get<engine::StagedScene>(staged).sky, "Mountain");
    EXPECT_EQ(world.Find("Board"), nullptr) << "nothing is live before activation";
    loader.Activate(world, std::get<engine::StagedScene>(staged));

    GameObject* board = world.Find("Board");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->Tag(), "Gameplay");
    EXPECT_NEAR(board->Position().z, 3.0f, 1e-5f);
    // The rotation is in degrees: 90 about the second axis turns the object to face along +x.
    EXPECT_NEAR(board->Forward().x, 1.0f, 1e-5f);
    Tally& tally = *board->GetComponent<Tally>();
    // The count starts out as the Start field, 5, so the field must already have its value when
    // the created call copies it.
    EXPECT_EQ(tally.count, 5) << "fields are set before the created call";
    ASSERT_TRUE(tally.Display);
    EXPECT_EQ(tally.Display->Text(), "-");
    ASSERT_TRUE(tally.Partner);
    // Panel comes after Board in the file, so the reference can be resolved only once both objects
    // are known.
    EXPECT_EQ(tally.Partner->Name(), "Panel");
    EXPECT_FALSE(tally.Partner->ActiveSelf());

    engine::Button& button = *tally.Partner->GetComponent<engine::Button>();
    EXPECT_FALSE(button.IsEnabled());
    // The scene left the panel inactive and its button disabled, so both are switched on before
    // the press.
    tally.Partner->SetActive(true);
    button.SetEnabled(true);
    EXPECT_TRUE(button.Press());
    // The press calls Add with the bound argument 2 on the board: 5 + 2 gives 7, which replaces
    // the "-" the label was loaded with.
    EXPECT_EQ(tally.Display->Text(), "7");
}

// Every problem names the file, where in it, and what is wrong; the world keeps nothing of it.
TEST(SceneLoader, RefusesBadScenesWithPreciseMessages) {
    struct Case {
        const char* what;
        std::string objects;
        const char* where;
        const char* message;
    };
    // Indexes in the pointers count from zero, and a nested object is given by its path, as in
    // A/B. The object without a name and the one with an unknown prefab are reported by pointer
    // alone. A duplicate id is reported at its second use. 3000000000 is past 2147483647, the
    // largest 32-bit integer.
    const Case cases[] = {
        {"dangling reference", R"({ "name": "A", "components": [ { "type": "Tally", "fields": { "Partner": { "ref": "nobody" } } } ] })",
         "/objects/0/components/0/fields/Partner/ref (object A)", "dangling reference: no object has the id \"nobody\""},
        {"unknown component type", R"({ "name": "A", "components": [ { "type": "Tallly" } ] })",
         "/objects/0/components/0/type (object A)", "unknown component type \"Tallly\""},
        {"unknown field", R"({ "name": "A", "children": [ { "name": "B", "components": [ { "type": "Tally", "fields": { "Stat": 1 } } ] } ] })",
         "/objects/0/children/0/components/0/fields/Stat (object A/B)", "Tally has no field \"Stat\""},
        {"field of the wrong type", R"({ "name": "A", "components": [ { "type": "Tally", "fields": { "Start": "five" } } ] })",
         "/objects/0/components/0/fields/Start (object A)", "expected an integer, got a text"},
        {"binding to a missing operation",
         R"({ "name": "A", "id": "a", "components": [ { "type": "Tally" }, { "type": "Button", "fields": { "onClick": [ { "target": { "ref": "a" }, "operation": "Subtract" } ] } } ] })",
         "/objects/0/components/1/fields/onClick/0/operation (object A)", "the target \"A\" has no operation \"Subtract\""},
        {"binding argument that does not convert",
         R"({ "name": "A", "id": "a", "components": [ { "type": "Tally" }, { "type": "Button", "fields": { "onClick": [ { "target": { "ref": "a" }, "operation": "Add", "arg": "x" } ] } } ] })",
         "/objects/0/components/1/fields/onClick/0/arg (object A)", "Tally.Add takes int, not \"x\""},
        {"component of the wrong class", R"({ "name": "A", "id": "a", "components": [ { "type": "Button" }, { "type": "Tally", "fields": { "Display": { "ref": "a", "component": "Button" } } } ] })",
         "/objects/0/components/1/fields/Display/component (object A)", "a Button does not fit this field (it holds a Label)"},
        {"unknown asset", R"({ "name": "A", "components": [ { "type": "MeshRenderer", "fields": { "mesh": "teapot" } } ] })",
         "/objects/0/components/0/fields/mesh (object A)", "no mesh named \"teapot\""},
        {"duplicate id", R"({ "name": "A", "id": "x" }, { "name": "B", "id": "x" })", "/objects/1/id (object B)",
         "the id \"x\" is used twice"},
        {"missing name", R"({ "id": "x" })", "/objects/0/name", "every object needs a \"name\""},
        {"unknown object key", R"({ "name": "A", "postion": [0, 0, 0] })", "/objects/0/postion (object A)", "unknown key \"postion\""},
        {"unknown prefab", R"({ "name": "A", "prefab": "Nope" })", "/objects/0/prefab", "no prefab named \"Nope\" (prefabs/Nope.json)"},
        {"integer out of range", R"({ "name": "A", "components": [ { "type": "Tally", "fields": { "Start": 3000000000 } } ] })",
         "/objects/0/components/0/fields/Start (object A)", "integer out of the 32-bit range"},
    };
    for (const Case& c : cases) {
        scenetest::TempAssets assets;
        assets.Scene("S", SceneWith(c.objects));
        engine::AssetCatalog catalog;
        engine::SceneLoader loader(scenetest::Components(), catalog, engine::AssetFolder(assets.Root()));
        World world(scenetest::Components());
        ExpectRefused(loader.Stage(world, "S"), assets.Root() / "scenes" / "S.json", c.where, c.message, c.what);
        // The duplicate id shows up only at the second object, so whatever was made for the first
        // must be gone as well.
        EXPECT_EQ(world.ObjectCount(), 0u) << c.what << ": nothing of a refused scene stays";
    }
}

// These faults lie in the file's syntax or its top-level keys. CheckScene finds them without a
// world.
TEST(SceneLoader, RefusesMalformedFiles) {
    struct Case {
        const char* text;
        const char* where;
        const char* message;
    };
    // Syntax errors give a line and a column, the others a JSON pointer. In the first case the
    // closing brace that meets the open list is the 16th character of the second line. The second
    // case is sound JSON, but the name inside has to match the name the scene was asked for by.
    const Case cases[] = {
        {"{ \"scene\": \"S\",\n  \"objects\": [ }", "line 2, column 16", "not valid JSON"},
        {R"({ "scene": "T", "objects": [] })", "/scene", "the file names its scene \"T\"; expected \"S\""},
        {R"({ "scene": "S", "sky": "Moon", "objects": [] })", "/sky", "no sky material named \"Moon\""},
        {R"({ "scene": "S", "objets": [] })", "/objets", "unknown key \"objets\""},
    };
    for (const Case& c : cases) {
        scenetest::TempAssets assets;
        assets.Scene("S", c.text);
        engine::AssetCatalog catalog;
        engine::SceneLoader loader(scenetest::Components(), catalog, engine::AssetFolder(assets.Root()));
        auto result = loader.CheckScene("S");
        // The optional must hold an error before the lines below may read through it.
        ASSERT_TRUE(result.has_value()) << c.text;
        EXPECT_EQ(result->where, c.where) << c.text;
        EXPECT_EQ(result->what, c.message) << c.text;
    }
}

TEST(SceneLoader, PrefabInstancesNamespaceTheirIdsAndTakeOverrides) {
    scenetest::TempAssets assets;
    // Display names only an object, and the Label found on it fills the field. Partner points back
    // at the prefab's own root, which shows below whether each instance gets its own copy of the
    // references.
    assets.Prefab("Counter", R"({ "name": "Counter", "id": "root",
        "components": [ { "type": "Tally", "fields": { "Start": 1, "Display": { "ref": "face" }, "Partner": { "ref": "root" } } } ],
        "children": [ { "name": "Face", "id": "face", "components": [ { "type": "Label" } ] } ] })");
    // Left has an id, so the scene can reach its inner objects as left.face. Right has none, yet
    // the references inside it must still resolve.
    assets.Scene("S", SceneWith(R"(
        { "name": "Left", "id": "left", "prefab": "Counter", "position": [-1, 0, 0],
          "components": [ { "type": "Tally", "fields": { "Start": 10 } } ] },
        { "name": "Right", "prefab": "Counter", "children": [ { "name": "Extra" } ] },
        { "name": "Watcher", "components": [ { "type": "Tally", "fields": { "Display": { "ref": "left.face", "component": "Label" },
                                                                          "Partner": { "ref": "left" } } } ] } )"));
    engine::AssetCatalog catalog;
    engine::SceneLoader loader(scenetest::Components(), catalog, engine::AssetFolder(assets.Root()));
    World world(scenetest::Components());
    auto staged = loader.Stage(world, "S");
    ASSERT_TRUE(std::holds_alternative<engine::StagedScene>(staged)) << std::get<engine::LoadError>(staged).ToString();
    loader.Activate(world, std::get<engine::StagedScene>(staged));

    GameObject* left = world.Find("Left");
    GameObject* right = world.Find("Right");
    ASSERT_TRUE(left && right);
    Tally& leftTally = *left->GetComponent<Tally>();
    Tally& rightTally = *right->GetComponent<Tally>();
    // Only Start is overridden. Display and Partner are not listed in the instance, and they keep
    // what the prefab says, as the checks below show.
    EXPECT_EQ(leftTally.count, 10) << "the instance's field replaces the prefab's";
    EXPECT_EQ(rightTally.count, 1);
    // The id "root" in the prefab stands for the instance itself, so the two instances resolve it
    // to different objects.
    EXPECT_EQ(leftTally.Partner.Get(), left) << "the prefab's own references follow each instance";
    EXPECT_EQ(rightTally.Partner.Get(), right);
    EXPECT_EQ(leftTally.Display->Owner().Parent(), left);
    EXPECT_EQ(rightTally.Display->Owner().Parent(), right);
    // The prefab's Face comes first and the instance's own child is added after it, so Extra has
    // index 1.
    EXPECT_EQ(right->ChildCount(), 2u);
    EXPECT_EQ(right->Child(1)->Name(), "Extra");
    EXPECT_NEAR(left->Position().x, -1.0f, 1e-6f);
    Tally& watcher = *world.Find("Watcher")->GetComponent<Tally>();
    EXPECT_EQ(watcher.Display.Get(), leftTally.Display.Get()) << "INSTANCE.CHILD reaches inside an instance";
    EXPECT_EQ(watcher.Partner.Get(), left);
}

// An override finds its child by a path of names that starts below the instance's root. The first
// half checks the values that result, the second half the refusals.
TEST(SceneLoader, ChildOverridesReachOnlyTheNamedChildOfTheirInstance) {
    scenetest::TempAssets assets;
    // Two children with the same component and a grandchild: an override must land on one only.
    const char* pair = R"({ "name": "Pair",
        "children": [ { "name": "A", "components": [ { "type": "Tally", "fields": { "Start": 1 } } ] },
                      { "name": "B", "components": [ { "type": "Tally", "fields": { "Start": 2 } } ],
                        "children": [ { "name": "Inner", "components": [ { "type": "Tally", "fields": { "Start": 3 } } ] } ] } ] })";
    assets.Prefab("Pair", pair);
    // Holder places a Pair inside itself, so the path Held/A has to cross from one prefab into
    // another.
    assets.Prefab("Holder", R"({ "name": "Holder", "children": [ { "name": "Held", "prefab": "Pair" } ] })");
    // Changed alters the grandchild's Start and switches off A. Plain uses the same prefab with no
    // overrides, to show that the prefab itself is not altered.
    assets.Scene("S", SceneWith(R"(
        { "name": "Changed", "prefab": "Pair",
          "overrides": [ { "child": "B/Inner", "components": [ { "type": "Tally", "fields": { "Start": 30 } } ] },
                         { "child": "A", "components": [ { "type": "Tally", "enabled": false } ] } ] },
        { "name": "Plain", "prefab": "Pair" },
        { "name": "Outer", "prefab": "Holder",
          "overrides": [ { "child": "Held/A", "components": [ { "type": "Tally", "fields": { "Start": 10 } } ] } ] } )"));
    engine::AssetCatalog catalog;
    engine::SceneLoader loader(scenetest::Components(), catalog, engine::AssetFolder(assets.Root()));
    World world(scenetest::Components());
    auto staged = loader.Stage(world, "S");
    ASSERT_TRUE(std::holds_alternative<engine::StagedScene>(staged)) << std::get<engine::LoadError>(staged).ToString();
    loader.Activate(world, std::get<engine::StagedScene>(staged));

    // Walks down by child index and reads the Start field: {1, 0} under Changed is B, then Inner.
    auto start = [&](const char* root, std::initializer_list<size_t> path) {
        GameObject* at = world.Find(root);
        for (size_t index : path) at = at->Child(index);
        return at->GetComponent<Tally>()->Start;
    };
    EXPECT_EQ(start("Changed", {1, 0}), 30);
    EXPECT_EQ(start("Changed", {1}), 2) << "the grandchild's parent keeps the prefab's value";
    EXPECT_EQ(start("Changed", {0}), 1) << "enabled alone leaves the fields alone";
    EXPECT_FALSE(world.Find("Changed")->Child(0)->GetComponent<Tally>()->IsEnabled());
    EXPECT_EQ(start("Plain", {0}), 1) << "another instance of the prefab is untouched";
    EXPECT_EQ(start("Plain", {1, 0}), 3);
    EXPECT_EQ(start("Outer", {0, 0}), 10) << "a path reaches into a prefab placed inside the prefab";

    struct Case {
        const char* what;
        const char* overrides;
        const char* where;
        const char* message;
    };
    // The pointers lead to the override in the scene file, since that is where the mistake is,
    // even when the child itself is defined in the prefab. An override can change only components
    // the child already has: a Label for A is refused, not added.
    const Case cases[] = {
        {"unknown child", R"([ { "child": "C", "components": [] } ])", "/objects/0/overrides/0/child",
         "the prefab has no child \"C\""},
        {"unknown grandchild", R"([ { "child": "B/Outer", "components": [] } ])", "/objects/0/overrides/0/child",
         "the prefab has no child \"B/Outer\""},
        {"unknown field", R"([ { "child": "A", "components": [ { "type": "Tally", "fields": { "Stat": 5 } } ] } ])",
         "/objects/0/overrides/0/components/0/fields/Stat (object P/A)", "Tally has no field \"Stat\""},
        {"component the child lacks", R"([ { "child": "A", "components": [ { "type": "Label" } ] } ])",
         "/objects/0/overrides/0/components/0/type", "the child \"A\" has no Label"},
        {"unknown key", R"([ { "child": "A", "fields": {} } ])", "/objects/0/overrides/0/fields", "unknown key \"fields\""},
    };
    for (const Case& c : cases) {
        // Each round writes Bad.json again and stages it with the same loader, so the loader has
        // to read the scene from disk every time. With a remembered copy, the second case would
        // report the first one's error.
        assets.Scene("Bad", std::string(R"({ "scene": "Bad", "objects": [ { "name": "P", "prefab": "Pair", "overrides": )") +
                                c.overrides + " } ] }");
        // A separate world keeps the refused scenes away from the one that was activated above.
        World scratch(scenetest::Components());
        ExpectRefused(loader.Stage(scratch, "Bad"), assets.Root() / "scenes" / "Bad.json", c.where, c.message, c.what);
    }
}

// A prefab may refer only to ids it defines itself, because the scenes that use it differ. One
// that contains itself would expand forever, and the nesting limit of 16 is what ends it.
TEST(SceneLoader, PrefabErrorsNameThePrefabFileAndCyclesStop) {
    scenetest::TempAssets assets;
    assets.Prefab("Leaky", R"({ "name": "Leaky", "components": [ { "type": "Tally", "fields": { "Partner": { "ref": "outside" } } } ] })");
    assets.Prefab("Loop", R"({ "name": "Loop", "children": [ { "name": "Again", "prefab": "Loop" } ] })");
    engine::AssetCatalog catalog;
    engine::SceneLoader loader(scenetest::Components(), catalog, engine::AssetFolder(assets.Root()));
    auto leaky = loader.CheckPrefab("Leaky");
    ASSERT_TRUE(leaky.has_value());
    // The error names the prefab's own file, although no scene is involved.
    EXPECT_EQ(leaky->file, (assets.Root() / "prefabs" / "Leaky.json").string());
    EXPECT_EQ(leaky->what, "refers to id \"outside\", which the prefab does not define");
    auto loop = loader.CheckPrefab("Loop");
    ASSERT_TRUE(loop.has_value());
    // Only part of the message is compared.
    EXPECT_NE(loop->what.find("nest deeper than 16 levels"), std::string::npos) << loop->what;
}

// Menu comes first, and its created call hides Panel while the activation of the scene is still
// under way. Activate must not switch Panel on again when it reaches that root.
TEST(SceneLoader, ACreatedCallHidingALaterRootKeepsItHidden) {
    scenetest::TempAssets assets;
    assets.Scene("S", SceneWith(R"(
        { "name": "Menu", "components": [ { "type": "Hider", "fields": { "Target": { "ref": "panel" } } } ] },
        { "name": "Panel", "id": "panel", "components": [ { "type": "Tally" } ] } )"));
    engine::AssetCatalog catalog;
    engine::SceneLoader loader(scenetest::Components(), catalog, engine::AssetFolder(assets.Root()));
    World world(scenetest::Components());
    auto staged = loader.Stage(world, "S");
    ASSERT_TRUE(std::holds_alternative<engine::StagedScene>(staged));
    loader.Activate(world, std::get<engine::StagedScene>(staged));
    // Panel is the last root in the scene, so it is also the last in the world.
    GameObject* panel = world.Roots().back();
    EXPECT_EQ(panel->Name(), "Panel");
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(panel->GetComponent<Tally>()->count, 0);
    // A full frame must not bring the panel back either.
    world.Step();
    EXPECT_FALSE(panel->ActiveInHierarchy());
}
