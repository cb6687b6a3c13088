/*
 * Keeps the bindings in force as JSON in `current_`, next to the parsed form that Input holds, so
 * that a change can be written back in the file's own shape. Apply keeps the two in step: it
 * parses first and touches either one only on success. LoadInto fills both and comes before KeyFor
 * and Rebind, which work from `current_`. Rebind edits a copy, applies it and then saves; Reset
 * deletes the player's file and loads again.
 */
#include "engine/input/user_bindings.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "engine/core/trace.h"
#include "engine/input/input.h"
#include "engine/input/input_bindings.h"
#include "engine/assets/json_file.h"
#include "engine/assets/replace_file.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Key names are the bindings file's, which match regardless of case ("a" is "A").
bool SameKey(const Json& entry, const std::string& key) {
    // An entry that is not a string matches no key, so it stays in its list for the parser to
    // refuse.
    if (!entry.is_string()) return false;
    const std::string name = entry.get<std::string>();
    return std::equal(name.begin(), name.end(), key.begin(), key.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

const char* Direction(bool positive) {
    return positive ? "positive" : "negative";
}

}  // namespace

UserBindings::UserBindings(std::filesystem::path shipped,
                           std::optional<std::filesystem::path> userCopy, Trace& trace)
    : shipped_(std::move(shipped)), userCopy_(std::move(userCopy)), trace_(trace) {}

void UserBindings::LoadInto(Input& input) {
    // Two failures lead on to the shipped file: a copy that cannot be read, traced here, and one
    // whose content is refused, which Apply has traced already.
    if (HasUserCopy()) {
        Json json;
        if (auto error = ReadJsonFile(*userCopy_, json))
            trace_.Write(error->ToString() + "; using the shipped key bindings");
        else if (Apply(input, json, userCopy_->string()))
            return;
    }
    std::error_code missing;
    // A missing or unreadable shipped file leaves this empty object, which parses to the built-in
    // defaults.
    Json json = Json::object();
    if (std::filesystem::exists(shipped_, missing)) {
        if (auto error = ReadJsonFile(shipped_, json)) {
            trace_.Write(error->ToString() + "; using the default input bindings");
            json = Json::object();
        }
    }
    if (!Apply(input, json, shipped_.string())) {
        input.SetBindings(InputBindings::Defaults());
        current_ = Json::object();
    }
}

bool UserBindings::Apply(Input& input, const Json& json, const std::string& source) {
    std::string error;
    InputBindings bindings = InputBindings::FromJson(json, source, error);
    // FromJson returns usable defaults even when it fails, so a filled `error` is the only sign of
    // failure.
    if (!error.empty()) {
        trace_.Write(error);
        return false;
    }
    input.SetBindings(std::move(bindings));
    current_ = json;
    return true;
}

// Reads the JSON and not the parsed bindings, so the name comes back as the file writes it: "left"
// stays "left".
std::string UserBindings::KeyFor(std::string_view axis, bool positive) const {
    const auto keys = current_.find("keys");
    if (keys == current_.end() || !keys->is_object()) return {};
    const auto bound = keys->find(std::string(axis));
    if (bound == keys->end() || !bound->is_object()) return {};
    const auto list = bound->find(Direction(positive));
    if (list == bound->end() || !list->is_array() || list->empty() || !(*list)[0].is_string()) return {};
    return (*list)[0].get<std::string>();
}

bool UserBindings::Rebind(Input& input, std::string_view axis, bool positive, const std::string& key) {
    // Working on a copy means that a key Apply refuses leaves both `current_` and Input as they
    // were.
    Json json = current_;
    Json& keys = json["keys"];
    if (!keys.is_object()) keys = Json::object();
    for (auto& [name, directions] : keys.items()) {
        if (!directions.is_object()) continue;
        for (auto& [direction, list] : directions.items()) {
            if (!list.is_array()) continue;
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&](const Json& entry) { return SameKey(entry, key); }),
                       list.end());
        }
    }
    // Indexing creates a missing axis or direction as null, which the next line turns into a list.
    // The new key then takes the first place and later ones stay: "L" turns ["Right", "D"] into
    // ["L", "D"].
    Json& list = keys[std::string(axis)][Direction(positive)];
    if (!list.is_array()) list = Json::array();
    if (list.empty())
        list.push_back(key);
    else
        list[0] = key;
    if (!Apply(input, json, "the key chosen for " + std::string(axis))) return false;
    Save();
    return true;
}

void UserBindings::Reset(Input& input) {
    if (userCopy_) {
        std::error_code ignored;
        std::filesystem::remove(*userCopy_, ignored);
    }
    // Reloading also undoes changes that lived in memory only.
    LoadInto(input);
}

void UserBindings::Save() {
    if (!userCopy_) return;
    std::string error;
    // A failed write is only traced: the new key stays in force for this run, and Rebind still
    // returns true.
    if (!ReplaceFile(*userCopy_, current_.dump(2) + '\n', error))
        trace_.Write("cannot save the key bindings: " + error);
}

}  // namespace engine
