/*
 * Reads JSON settings files and copies single values into typed settings, leaving the caller's
 * value untouched when something does not fit. Callers first get the root object from
 * ReadConfigFile, then call ReadSetting once per key, passing the path again for the trace lines.
 * A bad value costs only its own setting, while a malformed file costs all of its settings.
 */
#include "engine/services/config_file.h"

#include <cstdint>
#include <limits>

#include "engine/assets/json_file.h"
#include "engine/core/trace.h"

namespace engine {

std::optional<nlohmann::json> ReadConfigFile(const std::filesystem::path& path, Trace& trace) {
    std::error_code ec;
    // This overload does not throw; a path that cannot be examined counts as missing.
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    nlohmann::json json;
    if (auto error = ReadJsonFile(path, json)) {
        trace.Write(error->ToString() + "; its settings keep their defaults");
        return std::nullopt;
    }
    if (!json.is_object()) {
        trace.Write(path.string() + ": not a JSON object; its settings keep their defaults");
        return std::nullopt;
    }
    return json;
}

namespace {

// bool is tested first because it is also an integral type in C++. An int setting refuses 3.0,
// which the parser stores as a float, while a double setting takes 3. An empty array passes as a
// list of texts.
template <class T>
bool HasType(const nlohmann::json& value) {
    if constexpr (std::is_same_v<T, bool>) return value.is_boolean();
    else if constexpr (std::is_same_v<T, std::string>) return value.is_string();
    else if constexpr (std::is_integral_v<T>) return value.is_number_integer();
    else if constexpr (std::is_floating_point_v<T>) return value.is_number();
    else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
        if (!value.is_array()) return false;
        for (const auto& item : value)
            if (!item.is_string()) return false;
        return true;
    }
}

// Keeps the order of cases in HasType, so the wording matches the test that failed.
template <class T>
std::string_view TypeName() {
    if constexpr (std::is_same_v<T, bool>) return "true or false";
    else if constexpr (std::is_same_v<T, std::string>) return "a text";
    else if constexpr (std::is_integral_v<T>) return "a whole number";
    else if constexpr (std::is_floating_point_v<T>) return "a number";
    else return "a list of texts";
}

}  // namespace

template <class T>
void ReadSetting(const nlohmann::json& object, const char* key, T& value,
                 const std::filesystem::path& file, Trace& trace) {
    // Must come before the lookup: operator[] on a const object requires the key to exist.
    if (!object.is_object() || !object.contains(key)) return;
    const auto& found = object[key];
    if (!HasType<T>(found)) {
        trace.Write(file.string() + ": \"" + key + "\" should be " + std::string(TypeName<T>()) +
                    "; it keeps its default");
        return;
    }
    // The parser keeps non-negative integers as unsigned, so each signedness is compared in its
    // own type. For an int, 3000000000 exceeds 2147483647 and is refused; -5 takes the signed
    // branch and fits.
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        // A whole number the setting cannot hold would wrap around into some other value.
        const bool fits = found.is_number_unsigned()
                              ? found.get<uint64_t>() <= uint64_t(std::numeric_limits<T>::max())
                              : found.get<int64_t>() >= int64_t(std::numeric_limits<T>::min()) &&
                                    found.get<int64_t>() <= int64_t(std::numeric_limits<T>::max());
        if (!fits) {
            trace.Write(file.string() + ": \"" + key + "\" is out of range; it keeps its default");
            return;
        }
    }
    value = found.get<T>();
}

// The template body is visible only here, so a setting of a further type needs its own
// instantiation or its callers fail to link.
template void ReadSetting<bool>(const nlohmann::json&, const char*, bool&, const std::filesystem::path&, Trace&);
template void ReadSetting<int>(const nlohmann::json&, const char*, int&, const std::filesystem::path&, Trace&);
template void ReadSetting<double>(const nlohmann::json&, const char*, double&, const std::filesystem::path&, Trace&);
template void ReadSetting<std::string>(const nlohmann::json&, const char*, std::string&,
                                       const std::filesystem::path&, Trace&);
template void ReadSetting<std::vector<std::string>>(const nlohmann::json&, const char*,
                                                    std::vector<std::string>&,
                                                    const std::filesystem::path&, Trace&);

}  // namespace engine
