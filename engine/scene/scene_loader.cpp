/*
 * Turns a scene file into live objects in separate steps, so that errors surface before anything
 * becomes active. Parse reads and checks the document and expands its prefabs without involving a
 * world; Build creates the objects and fills component fields in a second pass. The staged roots
 * then wait until Activate hands them to the world or Discard destroys them. Stage joins Parse and
 * Build, and the check functions run the same steps against a scratch world that is not activated.
 * The parsed document must stay alive and unchanged during Build, because queued fields point into
 * it.
 */
#include "engine/scene/scene_loader.h"

#include <functional>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_catalog.h"
#include "engine/assets/json_file.h"
#include "engine/core/world.h"
#include "engine/scene/field_reader.h"
#include "engine/scene/prefab_expander.h"

namespace engine {

namespace {

using json = nlohmann::json;

bool IsOneOf(const std::string& key, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

// A component waiting for its fields until every object of the scene exists.
struct PendingFields {
    Component* component;
    // Points into the parsed document and is not a copy, so it is valid only as long as that
    // document is.
    const json* fields;
    std::string file;
    std::string pointer;
    // The names from the root down, such as "Car/Cab"; used for error messages only.
    std::string objectPath;
};

// Works in two passes: Create walks the tree and makes objects, ids and components, then Build
// reads the queued fields. One Builder serves one Build call, because ids_ and pending_ are not
// cleared.
class Builder {
public:
    Builder(World& world, const Registry& registry, const AssetCatalog& catalog)
        : world_(world), registry_(registry), catalog_(catalog) {}

    std::optional<LoadError> Build(const json& objects, StagedScene& staged) {
        for (const auto& entry : objects) {
            GameObject* root = nullptr;
            auto error = Create(entry, nullptr, "", root);
            if (root != nullptr) {  // also half-made ones, so that a failure can discard them
                // A handle lets Activate look the root up again later and skip it if it is gone by
                // then.
                staged.roots.push_back(root->GetHandle());
                // Create forces roots inactive, so the wanted state is kept here, at the same
                // index as the handle. A missing "active" means true.
                staged.rootActive.push_back(!entry.contains("active") || entry["active"] == true);
            }
            if (error) return error;
        }
        // The id map is complete at this point, so a field may refer to an object that stands
        // later in the file.
        FieldReader reader(world_, catalog_, ids_);
        for (const PendingFields& p : pending_) {
            const ClassInfoBase& type = p.component->Class();
            for (const auto& [key, value] : p.fields->items()) {
                const std::string pointer = p.pointer + "/fields/" + key;
                const FieldInfo* field = type.FindField(key);
                if (field == nullptr) return Error(p.file, pointer, p.objectPath, type.Name() + " has no field \"" + key + "\"");
                if (auto error = reader.Read(*field->type, value, field->In(p.component), p.file, pointer)) {
                    // The reader is not given the object's path, so it is added here in the same
                    // form that Error uses.
                    error->where += " (object " + p.objectPath + ")";
                    return error;
                }
            }
        }
        return std::nullopt;
    }

private:
    static LoadError Error(const std::string& file, const std::string& pointer, const std::string& path,
                           const std::string& what) {
        // Pointer "/children/0/tag" with path "Car/Cab" reads "/children/0/tag (object Car/Cab)".
        // An empty pointer is shown as "/", and an empty path is left out.
        return {file, (pointer.empty() ? std::string("/") : pointer) + (path.empty() ? "" : " (object " + path + ")"), what};
    }

    // Makes an object and then its subtree, parents before children. `made` is set as soon as the
    // object exists and stays null if the name or key check fails, which tells Build whether there
    // is a root to stage.
    std::optional<LoadError> Create(const json& entry, GameObject* parent, const std::string& parentPath,
                                    GameObject*& made) {
        // The stamps come from PrefabExpander. For a child that a prefab brought in they name the
        // prefab's file, so the error leads to where the entry was written.
        const std::string file = entry.value("$file", std::string());
        const std::string pointer = entry.value("$pointer", std::string());
        if (!entry.contains("name") || !entry["name"].is_string() || entry["name"].get<std::string>().empty())
            return Error(file, pointer + "/name", parentPath, "every object needs a \"name\"");
        const std::string name = entry["name"].get<std::string>();
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        // Instances have been replaced by their trees by now, so "prefab" and "overrides" are not
        // accepted here.
        for (const auto& [key, value] : entry.items())
            if (!IsOneOf(key, {"name", "id", "tag", "active", "position", "rotation", "scale", "components",
                               "children", "$file", "$pointer"}))
                return Error(file, pointer + "/" + key, path, "unknown key \"" + key + "\"");

        GameObject& object = world_.CreateObject(name, parent);
        made = &object;
        // Roots wait inactive so no hook runs before the whole scene is built.
        if (parent == nullptr) object.SetActive(false);
        if (entry.contains("tag")) {
            if (!entry["tag"].is_string()) return Error(file, pointer + "/tag", path, "expected a text");
            object.SetTag(entry["tag"].get<std::string>());
        }
        if (entry.contains("active")) {
            if (!entry["active"].is_boolean()) return Error(file, pointer + "/active", path, "expected true or false");
            // For a root the value is only checked, because setting it would undo the
            // SetActive(false) above.
            if (parent != nullptr) object.SetActive(entry["active"].get<bool>());
        }
        glm::vec3 v;
        if (entry.contains("position")) {
            if (auto e = ReadVec3(entry["position"], v, file, pointer + "/position", path)) return e;
            object.SetLocalPosition(v);
        }
        if (entry.contains("rotation")) {
            if (auto e = ReadVec3(entry["rotation"], v, file, pointer + "/rotation", path)) return e;
            object.SetLocalEulerAngles(v);
        }
        if (entry.contains("scale")) {
            if (auto e = ReadVec3(entry["scale"], v, file, pointer + "/scale", path)) return e;
            object.SetLocalScale(v);
        }
        if (entry.contains("id")) {
            if (!entry["id"].is_string()) return Error(file, pointer + "/id", path, "expected a text");
            const std::string id = entry["id"].get<std::string>();
            // emplace keeps the first owner and gives false for a known key. Ids must be unique
            // across the whole scene; the same prefab id in two instances differs by its prefix,
            // as in "car1.wheel" and "car2.wheel".
            if (!ids_.emplace(id, &object).second)
                return Error(file, pointer + "/id", path, "the id \"" + id + "\" is used twice");
        }
        if (entry.contains("components")) {
            if (auto e = AddComponents(entry["components"], object, file, pointer, path)) return e;
        }
        if (entry.contains("children")) {
            for (const auto& child : entry["children"]) {
                // Build needs only the root, so this pointer goes unused: a half-made child
                // already hangs below its parent.
                GameObject* madeChild = nullptr;
                if (auto e = Create(child, &object, path, madeChild)) return e;
            }
        }
        return std::nullopt;
    }

    std::optional<LoadError> AddComponents(const json& list, GameObject& object, const std::string& file,
                                           const std::string& pointer, const std::string& path) {
        if (!list.is_array()) return Error(file, pointer + "/components", path, "expected a list of components");
        for (size_t i = 0; i < list.size(); ++i) {
            const json& entry = list[i];
            // A component may come from another file than its object. On an instance's root the
            // object carries the instance's stamp, while a component taken over unchanged carries
            // the prefab's.
            const std::string cfile = entry.is_object() ? entry.value("$file", file) : file;
            const std::string cpointer =
                entry.is_object() ? entry.value("$pointer", pointer + "/components/" + std::to_string(i)) : pointer;
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
                return Error(cfile, cpointer, path, "a component entry needs a \"type\"");
            for (const auto& [key, value] : entry.items())
                if (!IsOneOf(key, {"type", "enabled", "fields", "$file", "$pointer"}))
                    return Error(cfile, cpointer + "/" + key, path, "unknown key \"" + key + "\"");
            const std::string typeName = entry["type"].get<std::string>();
            const ClassInfoBase* type = registry_.Find(typeName);
            if (type == nullptr) return Error(cfile, cpointer + "/type", path, "unknown component type \"" + typeName + "\"");
            Component* component = object.AddComponent(*type);
            if (entry.contains("enabled")) {
                if (!entry["enabled"].is_boolean()) return Error(cfile, cpointer + "/enabled", path, "expected true or false");
                component->SetEnabled(entry["enabled"].get<bool>());
            }
            if (entry.contains("fields")) {
                if (!entry["fields"].is_object()) return Error(cfile, cpointer + "/fields", path, "expected an object of fields");
                pending_.push_back({component, &entry["fields"], cfile, cpointer, path});
            }
        }
        return std::nullopt;
    }

    static std::optional<LoadError> ReadVec3(const json& value, glm::vec3& out, const std::string& file,
                                             const std::string& pointer, const std::string& path) {
        if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
            !value[2].is_number())
            return Error(file, pointer, path, "expected a list of 3 numbers");
        // A valid JSON number can still be too large for a float: [0, 1e39, 0] fails with a
        // pointer ending in /1. Earlier elements are already in `out` then, but the callers return
        // without using it.
        for (int i = 0; i < 3; ++i)
            if (!ToFloat(value[i], out[i]))
                return Error(file, pointer + "/" + std::to_string(i), path, "number out of the range of a 32-bit float");
        return std::nullopt;
    }

    World& world_;
    const Registry& registry_;
    const AssetCatalog& catalog_;
    // The FieldReader in Build holds a reference to this map, so it has to be filled before fields
    // are read.
    std::unordered_map<std::string, GameObject*> ids_;
    std::vector<PendingFields> pending_;
};

}  // namespace

SceneLoader::SceneLoader(const Registry& registry, const AssetCatalog& catalog, AssetFolder assets)
    : registry_(registry), catalog_(catalog), assets_(std::move(assets)) {}

std::variant<ParsedScene, LoadError> SceneLoader::Parse(const std::string& scene) const {
    const std::string file = assets_.Scene(scene).string();
    // Shared ownership lets the returned ParsedScene keep the document alive for a later Build.
    auto document = std::make_shared<json>();
    if (auto error = ReadJsonFile(file, *document)) return *error;
    json& doc = *document;
    if (!doc.is_object()) return LoadError{file, "/", "a scene file is an object with \"scene\" and \"objects\""};
    for (const auto& [key, value] : doc.items())
        if (!IsOneOf(key, {"scene", "sky", "objects"})) return LoadError{file, "/" + key, "unknown key \"" + key + "\""};
    if (!doc.contains("scene") || !doc["scene"].is_string())
        return LoadError{file, "/scene", "expected the scene's name"};
    // The requested name also picks the file, so this catches a scene file that was copied or
    // renamed without changing the name inside.
    if (doc["scene"].get<std::string>() != scene)
        return LoadError{file, "/scene", "the file names its scene \"" + doc["scene"].get<std::string>() +
                                             "\"; expected \"" + scene + "\""};
    if (doc.contains("sky")) {
        if (!doc["sky"].is_string()) return LoadError{file, "/sky", "expected the name of a sky material"};
        if (!catalog_.Has(AssetKind::Sky, doc["sky"].get<std::string>()))
            return LoadError{file, "/sky", "no sky material named \"" + doc["sky"].get<std::string>() + "\""};
    }
    // A scene without objects is valid. Build indexes "objects" directly, so the key has to exist.
    if (!doc.contains("objects")) doc["objects"] = json::array();
    // A new expander for each call starts with an empty prefab cache, so prefab files are read
    // again on the next Parse. The object count and the generated ids start over too.
    PrefabExpander expander(assets_);
    if (auto error = expander.ExpandList(doc["objects"], file, "/objects")) return *error;
    return ParsedScene{scene, file, std::move(document)};
}

// Expects a document with "objects" in which prefabs are already expanded; Parse and CheckPrefab
// both see to that. On success the roots are still inactive, and the caller goes on with Activate
// or Discard.
std::variant<StagedScene, LoadError> SceneLoader::Build(World& world, const ParsedScene& parsed) const {
    StagedScene staged;
    staged.name = parsed.name;
    staged.sky = parsed.document->value("sky", std::string());
    Builder builder(world, registry_, catalog_);
    if (auto error = builder.Build((*parsed.document)["objects"], staged)) {
        // Whatever was made is thrown away; none of it ran a hook.
        Discard(world, staged);
        return *error;
    }
    return staged;
}

std::variant<StagedScene, LoadError> SceneLoader::Stage(World& world, const std::string& scene) const {
    auto parsed = Parse(scene);
    // A parse error returns before `world` has been used at all.
    if (auto* error = std::get_if<LoadError>(&parsed)) return *error;
    return Build(world, std::get<ParsedScene>(parsed));
}

// Roots whose handle no longer resolves are left out. The others go to the world in one call, each
// paired with the active state its entry asked for.
void SceneLoader::Activate(World& world, const StagedScene& staged) const {
    std::vector<std::pair<GameObject*, bool>> roots;
    for (size_t i = 0; i < staged.roots.size(); ++i)
        if (GameObject* root = world.Get(staged.roots[i])) roots.emplace_back(root, staged.rootActive[i]);
    world.ActivateRoots(roots);
}

void SceneLoader::Discard(World& world, const StagedScene& staged) const {
    world.DestroyImmediately(staged.roots);
}

// The scratch world and everything built in it go away on return. Activate is not called, so the
// check covers files, references and fields but not what components do once active.
std::optional<LoadError> SceneLoader::CheckScene(const std::string& scene) const {
    World scratch(registry_);
    auto staged = Stage(scratch, scene);
    if (auto* error = std::get_if<LoadError>(&staged)) return *error;
    return std::nullopt;
}

// Wraps the prefab in a one-object scene made in memory, so a prefab can be checked even if no
// scene uses it. Parse reads a scene file, so it is bypassed and the expansion is called directly.
std::optional<LoadError> SceneLoader::CheckPrefab(const std::string& prefab) const {
    // The entry's "name" replaces that of the prefab's root, so a root without a name of its own
    // passes.
    auto document = std::make_shared<json>(json{{"scene", "$check"},
                                                {"objects", json::array({json{{"name", prefab}, {"prefab", prefab}}})}});
    PrefabExpander expander(assets_);
    // There is no scene file to name, so errors at the wrapping entry give the prefab's file
    // instead.
    if (auto error = expander.ExpandList((*document)["objects"], assets_.Prefab(prefab).string(), "/objects"))
        return *error;
    World scratch(registry_);
    auto staged = Build(scratch, ParsedScene{"$check", assets_.Prefab(prefab).string(), document});
    if (auto* error = std::get_if<LoadError>(&staged)) return *error;
    return std::nullopt;
}

}  // namespace engine
