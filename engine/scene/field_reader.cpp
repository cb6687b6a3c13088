/*
 * Reads parsed JSON values into live fields described by a TypeDesc, and reports the first
 * mismatch as a LoadError with the file, the place in the JSON and the reason. Read branches on
 * the field's kind and calls itself for list elements and record members, adding an index or key
 * to the pointer as it goes down. References go through ReadReference, which looks ids up in ids_
 * and components on the found object, so these must exist before fields are read. A binding is
 * checked further by CheckBinding once its members are in.
 */
#include "engine/scene/field_reader.h"

#include <cmath>
#include <limits>

#include "engine/assets/asset_catalog.h"
#include "engine/core/binding.h"
#include "engine/core/class_info.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// An object with a ref member counts as a reference, the same test by which Read refuses it as a
// record.
std::string KindOf(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "an integer";
        case nlohmann::json::value_t::number_float: return "a decimal number";
        case nlohmann::json::value_t::string: return "a text";
        case nlohmann::json::value_t::array: return "a list";
        case nlohmann::json::value_t::object: return value.contains("ref") ? "a reference" : "a record";
        default: return "an unsupported value";
    }
}

LoadError Wrong(const std::string& file, const std::string& pointer, const std::string& wanted,
                const nlohmann::json& value) {
    return {file, pointer, "expected " + wanted + ", got " + KindOf(value)};
}

LoadError OutOfFloatRange(const std::string& file, const std::string& pointer) {
    return {file, pointer, "number out of the range of a 32-bit float"};
}

// Writes through a pointer to the first component, which relies on glm keeping x, y, z and w next
// to each other. The length must match exactly; a bad element is named by its index, such as /2
// for z, and the ones before it are already written.
template <int N>
std::optional<LoadError> ReadVector(const nlohmann::json& value, float* out, const std::string& file,
                                    const std::string& pointer) {
    if (!value.is_array() || value.size() != N)
        return Wrong(file, pointer, "a list of " + std::to_string(N) + " numbers", value);
    for (int i = 0; i < N; ++i) {
        if (!value[i].is_number()) return Wrong(file, pointer + "/" + std::to_string(i), "a number", value[i]);
        if (!ToFloat(value[i], out[i])) return OutOfFloatRange(file, pointer + "/" + std::to_string(i));
    }
    return std::nullopt;
}

}  // namespace

// The value must be a number, as get<double> throws on a text. The range is checked in double
// because casting a value too large for a float is undefined: 1e39 is refused and out left alone,
// while 0.1 passes and is rounded to a float.
bool ToFloat(const nlohmann::json& value, float& out) {
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > double(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(number);
    return true;
}

// target must point to an object of exactly the kind that type describes, because it is cast
// without a check. Values are written as they are read, so after an error the target may be partly
// filled.
std::optional<LoadError> FieldReader::Read(const TypeDesc& type, const nlohmann::json& value, void* target,
                                           const std::string& file, const std::string& pointer) const {
    switch (type.kind) {
        case FieldKind::Int: {
            // A decimal such as 3.0 is refused, although it is whole; Float fields in turn accept
            // 3.
            if (!value.is_number_integer() && !value.is_number_unsigned()) return Wrong(file, pointer, "an integer", value);
            // Unsigned values are compared as unsigned: 18446744073709551615 read as int64_t would
            // turn into -1 and pass the range check.
            if (value.is_number_unsigned() ? value.get<uint64_t>() > std::numeric_limits<int32_t>::max()
                                           : (value.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                                              value.get<int64_t>() > std::numeric_limits<int32_t>::max()))
                return LoadError{file, pointer, "integer out of the 32-bit range"};
            *static_cast<int32_t*>(target) = static_cast<int32_t>(value.get<int64_t>());
            return std::nullopt;
        }
        case FieldKind::Float:
            if (!value.is_number()) return Wrong(file, pointer, "a number", value);
            if (!ToFloat(value, *static_cast<float*>(target))) return OutOfFloatRange(file, pointer);
            return std::nullopt;
        case FieldKind::Bool:
            if (!value.is_boolean()) return Wrong(file, pointer, "true or false", value);
            *static_cast<bool*>(target) = value.get<bool>();
            return std::nullopt;
        case FieldKind::Text:
            if (!value.is_string()) return Wrong(file, pointer, "a text", value);
            *static_cast<std::string*>(target) = value.get<std::string>();
            return std::nullopt;
        case FieldKind::Vec2: return ReadVector<2>(value, &static_cast<glm::vec2*>(target)->x, file, pointer);
        case FieldKind::Vec3: return ReadVector<3>(value, &static_cast<glm::vec3*>(target)->x, file, pointer);
        case FieldKind::Vec4: return ReadVector<4>(value, &static_cast<glm::vec4*>(target)->x, file, pointer);
        case FieldKind::Asset: {
            AssetName& asset = *type.asAsset(target);
            // Null and an empty text both clear the name without asking the catalogue.
            if (value.is_null()) {
                asset.Set("");
                return std::nullopt;
            }
            if (!value.is_string()) return Wrong(file, pointer, "the name of a " + type.name, value);
            const std::string name = value.get<std::string>();
            if (!name.empty() && !catalog_.Has(type.assetKind, name))
                return LoadError{file, pointer, "no " + type.name + " named \"" + name + "\""};
            asset.Set(name);
            return std::nullopt;
        }
        // The JSON type picks the type of the argument: 2 becomes an integer and 2.0 a float. For
        // a binding, whether it suits the operation is only decided in CheckBinding.
        case FieldKind::Argument: {
            Value& argument = *static_cast<Value*>(target);
            if (value.is_null()) argument = Value();
            else if (value.is_boolean()) argument = Value(value.get<bool>());
            else if (value.is_number_integer() || value.is_number_unsigned()) {
                int32_t number = 0;
                // Goes through the Int case to get its 32-bit range check.
                if (auto error = Read(TypeOf<int32_t>(), value, &number, file, pointer)) return error;
                argument = Value(number);
            } else if (value.is_number_float()) {
                float number = 0.0f;
                if (!ToFloat(value, number)) return OutOfFloatRange(file, pointer);
                argument = Value(number);
            } else if (value.is_string()) argument = Value(value.get<std::string>());
            else if (value.is_object() && value.contains("ref")) {
                ObjectRef object;
                if (auto error = ReadReference(TypeOf<ObjectRef>(), value, &object, file, pointer)) return error;
                argument = Value(object);
            } else {
                return Wrong(file, pointer, "a number, boolean, text, reference or null", value);
            }
            return std::nullopt;
        }
        case FieldKind::Object:
        case FieldKind::Component: return ReadReference(type, value, target, file, pointer);
        case FieldKind::Array: {
            if (!value.is_array()) return Wrong(file, pointer, "a list", value);
            // Sized before the loop because the elements are read in place through type.at.
            type.resize(target, value.size());
            for (size_t i = 0; i < value.size(); ++i)
                if (auto error = Read(*type.element, value[i], type.at(target, i), file, pointer + "/" + std::to_string(i)))
                    return error;
            return std::nullopt;
        }
        case FieldKind::Record: {
            if (!value.is_object() || value.contains("ref")) return Wrong(file, pointer, "a " + type.name + " record", value);
            // Members that the JSON leaves out keep what the target already held; an unknown key
            // is an error, so a misspelt one does not pass unnoticed.
            for (const auto& [key, member] : value.items()) {
                const FieldInfo* field = type.record->FindField(key);
                if (field == nullptr)
                    return LoadError{file, pointer + "/" + key, type.name + " has no field \"" + key + "\""};
                if (auto error = Read(*field->type, member, field->In(target), file, pointer + "/" + key)) return error;
            }
            // Runs after the loop because keys can come in any order and the check needs target,
            // operation and argument together.
            if (type.record == TypeOf<Binding>().record) return CheckBinding(target, file, pointer);
            return std::nullopt;
        }
    }
    return LoadError{file, pointer, "unsupported field type"};
}

// Fills an ObjectRef or a component reference, as type.kind says. Null clears it. An object field
// takes only an id; a component field may also name the component type, and without one takes the
// object's first component that fits.
std::optional<LoadError> FieldReader::ReadReference(const TypeDesc& type, const nlohmann::json& value, void* target,
                                                    const std::string& file, const std::string& pointer) const {
    const bool wantsComponent = type.kind == FieldKind::Component;
    if (value.is_null()) {
        if (wantsComponent)
            type.asRef(target)->Reset(nullptr, {});
        else
            *static_cast<ObjectRef*>(target) = ObjectRef();
        return std::nullopt;
    }
    if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string())
        return Wrong(file, pointer, wantsComponent ? "{\"ref\": ID, \"component\": TYPE}" : "{\"ref\": ID}", value);
    for (const auto& [key, member] : value.items())
        if (key != "ref" && key != "component")
            return LoadError{file, pointer + "/" + key, "a reference has only \"ref\" and \"component\""};
    const std::string id = value["ref"].get<std::string>();
    auto found = ids_.find(id);
    if (found == ids_.end()) return LoadError{file, pointer + "/ref", "dangling reference: no object has the id \"" + id + "\""};
    GameObject& object = *found->second;
    if (!wantsComponent) {
        if (value.contains("component"))
            return LoadError{file, pointer + "/component", "this field holds an object, not a component"};
        *static_cast<ObjectRef*>(target) = object.Ref();
        return std::nullopt;
    }
    std::string className;
    if (value.contains("component")) {
        if (!value["component"].is_string()) return Wrong(file, pointer + "/component", "a component type", value["component"]);
        className = value["component"].get<std::string>();
        // Asking the registry first tells a misspelt type apart from a real one that this object
        // lacks, which gets its own message at the end.
        if (world_.GetRegistry().Find(className) == nullptr)
            return LoadError{file, pointer + "/component", "unknown component type \"" + className + "\""};
    }
    for (const auto& component : object.Components()) {
        if (!className.empty() && component->Class().Name() != className) continue;
        if (!type.accepts(component.get())) {
            // Without a given type, a component that does not fit is passed over and the search
            // goes on; with one, a match that does not fit the field ends it with an error.
            if (className.empty()) continue;
            const ClassInfoBase* wanted = world_.GetRegistry().Find(type.componentType);
            return LoadError{file, pointer + "/component",
                             "a " + className + " does not fit this field (it holds a " +
                                 (wanted ? wanted->Name() : std::string("different component")) + ")"};
        }
        type.asRef(target)->Reset(&world_.GetLiveness(), component->GetHandle());
        return std::nullopt;
    }
    // Reached when no component matched; the message names the requested type, or else the type
    // the field holds.
    const ClassInfoBase* wanted = world_.GetRegistry().Find(type.componentType);
    return LoadError{file, pointer + "/ref",
                     "the object \"" + id + "\" has no " +
                         (className.empty() ? (wanted ? wanted->Name() : std::string("fitting component")) : className)};
}

// raw must point to a Binding whose members have been read. Without a component name the target's
// components are tried in order, and the first that has the operation decides: if its parameter
// does not fit, that is an error even when a later component would take the argument.
std::optional<LoadError> FieldReader::CheckBinding(const void* raw, const std::string& file,
                                                   const std::string& pointer) const {
    const Binding& binding = *static_cast<const Binding*>(raw);
    GameObject* target = binding.target.Get();
    if (target == nullptr) return LoadError{file, pointer + "/target", "a binding needs a target"};
    if (binding.operation.empty()) return LoadError{file, pointer + "/operation", "a binding needs an operation"};
    for (const auto& component : target->Components()) {
        if (!binding.component.empty() && component->Class().Name() != binding.component) continue;
        const OperationInfo* operation = component->Class().FindOperation(binding.operation);
        if (operation == nullptr) continue;
        // The conversion is only tried out here; the binding keeps the argument as it was read.
        if (!ConvertArgument(binding.arg, operation->param))
            return LoadError{file, pointer + "/arg",
                             component->Class().Name() + "." + binding.operation + " takes " +
                                 std::string(ParamKindName(operation->param)) + ", not " + binding.arg.Describe()};
        return std::nullopt;
    }
    return LoadError{file, pointer + "/operation",
                     "the target \"" + target->Name() + "\" has no operation \"" + binding.operation + "\"" +
                         (binding.component.empty() ? "" : " on a " + binding.component)};
}

}  // namespace engine
