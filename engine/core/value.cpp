/*
 * Writes argument kinds and values as text for traces, and decides what an operation may receive
 * for a given argument.
 */
#include "engine/core/value.h"

#include <cstdio>

#include "engine/core/game_object.h"

namespace engine {

std::string_view ParamKindName(ParamKind kind) {
    switch (kind) {
        case ParamKind::None: return "none";
        case ParamKind::Int: return "int";
        case ParamKind::Float: return "float";
        case ParamKind::Bool: return "bool";
        case ParamKind::Text: return "text";
        case ParamKind::Object: return "object";
    }
    return "?";
}

std::string Value::Describe() const {
    switch (Kind()) {
        case ParamKind::None: return "nothing";
        case ParamKind::Int: return std::to_string(AsInt());
        case ParamKind::Float: {
            char buffer[32];
            // Six significant digits at most: 2.5 gives 2.5, but 1234567 gives 1.23457e+06.
            std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(AsFloat()));
            return buffer;
        }
        case ParamKind::Bool: return AsBool() ? "true" : "false";
        case ParamKind::Text: return '"' + AsText() + '"';
        case ParamKind::Object: {
            GameObject* object = AsObject().Get();
            return object ? "@" + object->Name() : "@null";
        }
    }
    return "?";
}

std::optional<Value> ConvertArgument(const Value& given, ParamKind wanted) {
    if (wanted == ParamKind::None) return Value{};
    if (given.Kind() == wanted) return given;
    // The one widening allowed. A float holds whole numbers exactly only up to 2^24, so 16777217
    // arrives as 16777216.
    if (wanted == ParamKind::Float && given.Kind() == ParamKind::Int)
        return Value(static_cast<float>(given.AsInt()));
    return std::nullopt;
}

}  // namespace engine
