#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/assets/load_error.h"
#include "engine/core/type_desc.h"

namespace engine {

class AssetCatalog;
class GameObject;
class World;

// A JSON number as a 32-bit float; false when it does not fit one (the float would be infinite).
bool ToFloat(const nlohmann::json& value, float& out);

// Converts scene values into fields, one typed conversion per field kind, and checks what can
// only be checked once every object exists: references, component types, asset names and
// bindings.
class FieldReader {
public:
    FieldReader(World& world, const AssetCatalog& catalog,
                const std::unordered_map<std::string, GameObject*>& ids)
        : world_(world), catalog_(catalog), ids_(ids) {}

    // Sets the value at `target`, of type `type`, from `value` written at file/pointer.
    std::optional<LoadError> Read(const TypeDesc& type, const nlohmann::json& value, void* target,
                                  const std::string& file, const std::string& pointer) const;

private:
    std::optional<LoadError> ReadReference(const TypeDesc& type, const nlohmann::json& value, void* target,
                                           const std::string& file, const std::string& pointer) const;
    std::optional<LoadError> CheckBinding(const void* binding, const std::string& file,
                                          const std::string& pointer) const;

    World& world_;
    const AssetCatalog& catalog_;
    const std::unordered_map<std::string, GameObject*>& ids_;
};

}  // namespace engine
