/*
 * Rewrites a scene's JSON in place, before any live object is made from it, until no prefab
 * instance is left. ExpandEntry is the hub: it checks limits and ids, then stamps a plain entry
 * and walks its children, or hands an instance to Instantiate. That loads the prefab, expands its
 * tree by calling ExpandEntry again, prefixes its ids and lays the instance's own keys on top. The
 * counters live on the expander and run through the whole recursion, while `depth` is passed along
 * and counts prefab nesting alone. The first LoadError ends the walk and leaves the list partly
 * expanded.
 */
#include "engine/scene/prefab_expander.h"

#include "engine/assets/json_file.h"

#include <functional>
#include <set>
#include <variant>

namespace engine {

namespace {

// Depth starts at 0 and grows by one for a prefab inside a prefab, so depths 0 to 15 pass. A
// prefab whose root is an instance of itself never gets deeper in objects, so this limit is what
// stops it, at the seventeenth instantiation in the chain.
constexpr int kMaxNesting = 16;
// Objects inside objects, prefabs included: the builder and every tree walk after it recurse.
constexpr int kMaxObjectDepth = 48;
// Prefabs that instantiate each other several times over grow exponentially; a small file must
// not turn into a load that never ends.
constexpr int kMaxObjects = 100000;

// A prefab's entries are stamped with the prefab's file before they become part of an instance, so
// what is taken over unchanged still points there. Component pointers extend the entry's:
// component 2 of the entry at /objects/5 gets /objects/5/components/2.
void Stamp(nlohmann::json& entry, const std::string& file, const std::string& pointer) {
    entry["$file"] = file;
    entry["$pointer"] = pointer;
    if (entry.contains("components") && entry["components"].is_array()) {
        auto& components = entry["components"];
        for (size_t i = 0; i < components.size(); ++i) {
            // Setting a key on a JSON number or text throws, so entries of the wrong shape are
            // passed over and left for the later checks to report.
            if (!components[i].is_object()) continue;
            components[i]["$file"] = file;
            components[i]["$pointer"] = pointer + "/components/" + std::to_string(i);
        }
    }
}

// The shapes the merge of an instance into its prefab relies on: a list of component entries,
// each with a type and, when it has fields, an object of them.
std::optional<LoadError> CheckComponentList(const nlohmann::json& entry, const std::string& file,
                                            const std::string& pointer) {
    // An absent list is valid. Whether a type exists is not decided here; the scene builder asks
    // the registry for that.
    if (!entry.contains("components")) return std::nullopt;
    const auto& components = entry["components"];
    if (!components.is_array()) return LoadError{file, pointer + "/components", "expected a list of components"};
    for (size_t i = 0; i < components.size(); ++i) {
        const std::string at = pointer + "/components/" + std::to_string(i);
        const auto& component = components[i];
        if (!component.is_object() || !component.contains("type") || !component["type"].is_string())
            return LoadError{file, at, "a component entry needs a \"type\""};
        if (component.contains("fields") && !component["fields"].is_object())
            return LoadError{file, at + "/fields", "expected an object of fields"};
    }
    return std::nullopt;
}

// Every id defined in an object tree.
void CollectIds(const nlohmann::json& entry, std::set<std::string>& ids) {
    if (entry.contains("id") && entry["id"].is_string()) ids.insert(entry["id"].get<std::string>());
    if (entry.contains("children") && entry["children"].is_array())
        for (const auto& child : entry["children"]) CollectIds(child, ids);
}

// Rewrites {"ref": ID} values anywhere below `value`; false when a reference names an id that
// is not in `ids`.
bool RewriteRefs(nlohmann::json& value, const std::function<std::optional<std::string>(const std::string&)>& rename,
                 std::string& unknown) {
    if (value.is_object()) {
        // An object with a text under "ref" counts as a reference wherever it stands, and its
        // other members are not searched. On failure the references visited earlier stay
        // rewritten, so the caller has to give up the tree.
        if (value.contains("ref") && value["ref"].is_string()) {
            auto renamed = rename(value["ref"].get<std::string>());
            if (!renamed) {
                unknown = value["ref"].get<std::string>();
                return false;
            }
            value["ref"] = *renamed;
            return true;
        }
        for (auto& [key, member] : value.items())
            if (!RewriteRefs(member, rename, unknown)) return false;
    } else if (value.is_array()) {
        for (auto& member : value)
            if (!RewriteRefs(member, rename, unknown)) return false;
    }
    return true;
}

// The root takes the instance's id and everything below gets it as a prefix. With instance "car1"
// and root id "car", "car" becomes "car1" and a child's "wheel" becomes "car1.wheel". The `rename`
// function in Instantiate follows the same rule and has to change together with this one, or
// references would miss their objects.
void RenameIds(nlohmann::json& entry, const std::string& instance, const std::string& rootId, bool isRoot) {
    if (entry.contains("id") && entry["id"].is_string()) {
        const std::string id = entry["id"].get<std::string>();
        entry["id"] = isRoot && id == rootId ? instance : instance + "." + id;
    }
    if (entry.contains("children") && entry["children"].is_array())
        for (auto& child : entry["children"]) RenameIds(child, instance, rootId, false);
}

// Searches component fields only, through the whole tree. On failure `where` gets the pointer
// stamped on the component, not that of the exact field, so the tree must have been stamped
// before.
bool RewriteTreeRefs(nlohmann::json& entry, const std::function<std::optional<std::string>(const std::string&)>& rename,
                     std::string& unknown, std::string& where) {
    if (entry.contains("components") && entry["components"].is_array()) {
        for (auto& component : entry["components"]) {
            if (!component.is_object() || !component.contains("fields")) continue;
            if (!RewriteRefs(component["fields"], rename, unknown)) {
                where = component.value("$pointer", std::string());
                return false;
            }
        }
    }
    if (entry.contains("children") && entry["children"].is_array())
        for (auto& child : entry["children"])
            if (!RewriteTreeRefs(child, rename, unknown, where)) return false;
    return true;
}

// Merges one component entry into the first of the same type on `target`: `enabled` and each
// named field replace the target's, and the merged entry is stamped with where `over` was
// written, so a bad field is reported in the instance's file.
void MergeComponent(nlohmann::json& target, const nlohmann::json& over, const std::string& file,
                    const std::string& pointer) {
    if (over.contains("enabled")) target["enabled"] = over["enabled"];
    if (!over.contains("fields")) return;
    if (!target.contains("fields")) target["fields"] = nlohmann::json::object();
    // A value is replaced whole, not merged deeper: {"a": [1, 2]} over {"a": [3], "b": 4} gives a
    // = [1, 2] and keeps b.
    for (const auto& [key, value] : over["fields"].items()) target["fields"][key] = value;
    target["$file"] = file;
    target["$pointer"] = pointer;
}

// The result points into the component list, so it is good only until something is added to that
// list.
nlohmann::json* FirstComponentOfType(nlohmann::json& entry, const nlohmann::json& type) {
    if (!entry.contains("components")) return nullptr;
    for (auto& existing : entry["components"])
        if (existing.is_object() && existing.value("type", nlohmann::json()) == type) return &existing;
    return nullptr;
}

// The object a "Cab/Glass"-style path of child names reaches from `root`; each name must pick
// exactly one child, so an override can never land on a look-alike by accident.
std::variant<nlohmann::json*, std::string> FindChild(nlohmann::json& root, const std::string& path) {
    // For "Cab/Glass" the first round looks for "Cab" among the root's children and the second for
    // "Glass" among the children of that match. `reached` is the path up to and including the
    // current name, so an error shows which step failed.
    nlohmann::json* at = &root;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        nlohmann::json* found = nullptr;
        int matches = 0;
        if (at->contains("children"))
            for (auto& child : (*at)["children"])
                if (child.is_object() && child.value("name", std::string()) == name) {
                    // Counting goes on after the first match so that the error can say how many
                    // children share the name.
                    if (++matches == 1) found = &child;
                }
        const std::string reached = path.substr(0, slash);
        if (matches == 0) return "the prefab has no child \"" + reached + "\"";
        if (matches > 1) return "\"" + reached + "\" names " + std::to_string(matches) + " children of the prefab";
        at = found;
        if (slash == std::string::npos) return at;
        start = slash + 1;
    }
}

// "overrides": [ { "child": PATH, "components": [ ... ] } ] reaches into an instance's tree and
// merges each component entry into that child's component of the same type.
std::optional<LoadError> ApplyChildOverrides(nlohmann::json& tree, const nlohmann::json& overrides,
                                             const std::string& file, const std::string& pointer) {
    const std::string listPointer = pointer + "/overrides";
    if (!overrides.is_array()) return LoadError{file, listPointer, "expected a list of child overrides"};
    for (size_t i = 0; i < overrides.size(); ++i) {
        const std::string at = listPointer + "/" + std::to_string(i);
        const auto& over = overrides[i];
        if (!over.is_object()) return LoadError{file, at, "expected a child override"};
        for (const auto& [key, value] : over.items())
            if (key != "child" && key != "components") return LoadError{file, at + "/" + key, "unknown key \"" + key + "\""};
        if (!over.contains("child") || !over["child"].is_string() || over["child"].get<std::string>().empty())
            return LoadError{file, at + "/child", "expected a child's name (names joined by '/' for a grandchild)"};
        const std::string path = over["child"].get<std::string>();
        auto child = FindChild(tree, path);
        if (auto* problem = std::get_if<std::string>(&child)) return LoadError{file, at + "/child", *problem};
        nlohmann::json& target = *std::get<nlohmann::json*>(child);
        if (auto error = CheckComponentList(over, file, at)) return error;
        // The path has been resolved by now, so a misspelt child name is an error even in an
        // override that changes nothing.
        if (!over.contains("components")) continue;
        const auto& components = over["components"];
        for (size_t c = 0; c < components.size(); ++c) {
            const std::string componentPointer = at + "/components/" + std::to_string(c);
            nlohmann::json* match = FirstComponentOfType(target, components[c]["type"]);
            // Unlike the instance's own component list, a child override cannot add a component,
            // only change one that is there.
            if (match == nullptr)
                return LoadError{file, componentPointer + "/type",
                                 "the child \"" + path + "\" has no " + components[c]["type"].get<std::string>()};
            MergeComponent(*match, components[c], file, componentPointer);
        }
    }
    return std::nullopt;
}

}  // namespace

// Each top-level entry starts at prefab depth 0 and is rewritten at its own index, so the list
// keeps its length and order.
std::optional<LoadError> PrefabExpander::ExpandList(nlohmann::json& objects, const std::string& file,
                                                    const std::string& pointer) {
    if (!objects.is_array()) return LoadError{file, pointer, "expected a list of objects"};
    for (size_t i = 0; i < objects.size(); ++i)
        if (auto error = ExpandEntry(objects[i], file, pointer + "/" + std::to_string(i), 0)) return error;
    return std::nullopt;
}

std::optional<LoadError> PrefabExpander::ExpandEntry(nlohmann::json& entry, const std::string& file,
                                                     const std::string& pointer, int depth) {
    if (!entry.is_object()) return LoadError{file, pointer, "expected an object entry"};
    // An instance counts more than once: its own entry here, then the prefab's root and children
    // when Instantiate expands them. An instance of a prefab with a root and two plain children
    // adds 4. The count is not lowered again while the expander lives.
    if (++expanded_ > kMaxObjects)
        return LoadError{file, pointer,
                         "the scene grows past " + std::to_string(kMaxObjects) +
                             " objects (prefabs that instantiate each other many times over?)"};
    // Top-level entries are at level 0, so levels 0 to 47 pass and an entry at 48 is refused.
    if (objectDepth_ >= kMaxObjectDepth)
        return LoadError{file, pointer, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels"};
    // Ids are checked as written in a file, before Instantiate makes joined ones like "car1.wheel"
    // and generated ones like "$1". Reserving both characters keeps a written id from colliding
    // with those.
    if (entry.contains("id") && entry["id"].is_string()) {
        const std::string id = entry["id"].get<std::string>();
        if (id.empty() || id[0] == '$' || id.find('.') != std::string::npos)
            return LoadError{file, pointer + "/id", "an id is a non-empty name without '.' and not starting with '$'"};
    }
    // No stamp is needed on this path, because Instantiate replaces the entry and stamps the new
    // root itself.
    if (entry.contains("prefab")) return Instantiate(entry, file, pointer, depth);
    Stamp(entry, file, pointer);
    return ExpandChildren(entry, file, pointer, depth);
}

std::optional<LoadError> PrefabExpander::ExpandChildren(nlohmann::json& entry, const std::string& file,
                                                        const std::string& pointer, int depth) {
    if (!entry.contains("children")) return std::nullopt;
    auto& children = entry["children"];
    if (!children.is_array()) return LoadError{file, pointer + "/children", "expected a list of objects"};
    // Both ways out of the loop lower the level again. A missed decrement would make the siblings
    // that follow look deeper than they are.
    ++objectDepth_;
    for (size_t i = 0; i < children.size(); ++i)
        if (auto error = ExpandEntry(children[i], file, pointer + "/children/" + std::to_string(i), depth)) {
            --objectDepth_;
            return error;
        }
    --objectDepth_;
    return std::nullopt;
}

std::optional<LoadError> PrefabExpander::ReadPrefab(const std::string& name, const std::string& file,
                                                    const std::string& pointer, nlohmann::json& out) {
    auto cached = cache_.find(name);
    // The cache holds the file as read, before expansion, and gives out a copy, so each instance
    // can expand and rename its own tree.
    if (cached != cache_.end()) {
        out = cached->second;
        return std::nullopt;
    }
    const auto path = assets_.Prefab(name);
    // With an error_code the test gives false for a path that cannot be examined, where the other
    // overload would throw.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return LoadError{file, pointer + "/prefab", "no prefab named \"" + name + "\" (prefabs/" + name + ".json)"};
    if (auto error = ReadJsonFile(path, out)) return error;
    if (!out.is_object()) return LoadError{path.string(), "", "a prefab file is one object entry"};
    // Caching comes after the checks, so a cached prefab has passed them. Errors in the content
    // name the prefab's file, while a missing prefab is reported at the instance that asked for
    // it.
    if (auto error = CheckComponentList(out, path.string(), "")) return error;
    cache_[name] = out;
    return std::nullopt;
}

// The order matters: nested prefabs are expanded, then references are rewritten, then ids, and
// only then does the instance's entry go on top. References written in the instance are thus not
// renamed here and mean ids of the file the instance stands in. If that file is a prefab too, the
// Instantiate call for it renames them.
std::optional<LoadError> PrefabExpander::Instantiate(nlohmann::json& entry, const std::string& file,
                                                     const std::string& pointer, int depth) {
    if (!entry["prefab"].is_string()) return LoadError{file, pointer + "/prefab", "expected a prefab name"};
    const std::string name = entry["prefab"].get<std::string>();
    if (depth >= kMaxNesting)
        return LoadError{file, pointer + "/prefab", "prefabs nest deeper than 16 levels (does \"" + name + "\" contain itself?)"};

    nlohmann::json tree;
    if (auto error = ReadPrefab(name, file, pointer, tree)) return error;
    const std::string prefabFile = assets_.Prefab(name).string();
    // The prefab's objects sit where the instance sits, so they count from its depth on.
    if (auto error = ExpandEntry(tree, prefabFile, "", depth + 1)) return error;

    // The instance's id names the root; the prefab's own ids move under it.
    const std::string instance = entry.contains("id") && entry["id"].is_string()
                                     ? entry["id"].get<std::string>()
                                     : "$" + std::to_string(++generated_);
    // Read after the expansion, because a prefab's root can itself be an instance, and then this
    // is the id that instance received, possibly a generated one.
    const std::string rootId = tree.contains("id") && tree["id"].is_string() ? tree["id"].get<std::string>() : "";
    std::set<std::string> inner;
    CollectIds(tree, inner);
    auto rename = [&](const std::string& id) -> std::optional<std::string> {
        // An id from outside the prefab ends in an error, so a prefab's own fields can refer only
        // to objects within it.
        if (!inner.contains(id)) return std::nullopt;
        return id == rootId ? instance : instance + "." + id;
    };
    std::string unknown, where;
    if (!RewriteTreeRefs(tree, rename, unknown, where))
        return LoadError{prefabFile, where, "refers to id \"" + unknown + "\", which the prefab does not define"};
    RenameIds(tree, instance, rootId, true);
    // RenameIds changes only ids that exist; this also covers a root that had none.
    tree["id"] = instance;

    // The instance entry goes on top: its own keys replace the prefab's, its components merge
    // into the prefab's component of the same type (or are added), its children follow.
    for (const char* key : {"name", "tag", "active", "position", "rotation", "scale"})
        if (entry.contains(key)) tree[key] = entry[key];
    // Problems with the root object are reported at the instance from here on, while components
    // taken from the prefab keep their own stamps.
    tree["$file"] = file;
    tree["$pointer"] = pointer;
    if (entry.contains("components")) {
        auto& overrides = entry["components"];
        if (auto error = CheckComponentList(entry, file, pointer)) return error;
        if (!tree.contains("components")) tree["components"] = nlohmann::json::array();
        for (size_t i = 0; i < overrides.size(); ++i) {
            nlohmann::json over = overrides[i];
            const std::string overPointer = pointer + "/components/" + std::to_string(i);
            if (!over.is_object() || !over.contains("type"))
                return LoadError{file, overPointer, "a component entry needs a \"type\""};
            over["$file"] = file;
            over["$pointer"] = overPointer;
            // Searched afresh for each entry, since push_back may move the list's elements. The
            // search also sees entries just added: of two entries with a type the prefab lacks,
            // the first is added and the second merges into it.
            nlohmann::json* match = FirstComponentOfType(tree, over["type"]);
            if (match == nullptr)
                tree["components"].push_back(over);
            else
                MergeComponent(*match, over, file, overPointer);
        }
    }
    // Only the prefab's own tree is reached: the instance's added children are its own to write.
    if (entry.contains("overrides"))
        if (auto error = ApplyChildOverrides(tree, entry["overrides"], file, pointer)) return error;
    // Added children keep the instance's file and depth, as they do not nest a prefab any deeper.
    // They join after RenameIds has run, so their ids do not get this instance's prefix.
    if (entry.contains("children")) {
        if (auto error = ExpandChildren(entry, file, pointer, depth)) return error;
        if (!tree.contains("children")) tree["children"] = nlohmann::json::array();
        for (auto& child : entry["children"]) tree["children"].push_back(child);
    }
    // The prefab's tree takes the entry's place, so the instance's "prefab" and "overrides" keys,
    // which the scene builder would refuse, are gone.
    entry = std::move(tree);
    return std::nullopt;
}

}  // namespace engine
