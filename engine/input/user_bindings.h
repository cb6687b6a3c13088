#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Input;
class Trace;

// The player's own copy of the key bindings file. The shipped file stays the default; the first
// change writes a copy of it, with that change, into the data folder, and from then on the copy
// is what the game reads at start. Without a data folder (a test) changes live in memory only.
class UserBindings {
public:
    UserBindings(std::filesystem::path shipped, std::optional<std::filesystem::path> userCopy,
                 Trace& trace);

    // Reads the user copy when there is one, else the shipped file, into `input`. A broken user
    // copy is traced and the shipped file used instead, so a bad edit never leaves the game
    // without controls.
    void LoadInto(Input& input);

    // The first key of an axis's direction ("Horizontal", positive: steering right), by its
    // name in the bindings file, or empty when none is bound.
    std::string KeyFor(std::string_view axis, bool positive) const;
    // Makes `key` the first key of that direction, takes it off every other direction so that
    // one key never pulls two ways, saves the copy and applies it. False, with a trace, for a
    // key name the bindings file does not know.
    bool Rebind(Input& input, std::string_view axis, bool positive, const std::string& key);
    // Back to the shipped bindings: the user copy is removed.
    void Reset(Input& input);

    bool HasUserCopy() const { return userCopy_ && std::filesystem::exists(*userCopy_); }

private:
    bool Apply(Input& input, const nlohmann::json& json, const std::string& source);
    void Save();

    std::filesystem::path shipped_;
    std::optional<std::filesystem::path> userCopy_;
    Trace& trace_;
    nlohmann::json current_;
};

}  // namespace engine
