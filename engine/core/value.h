#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/ref.h"

namespace engine {

// The kinds an operation's single argument can have; None is an operation without one.
enum class ParamKind { None, Int, Float, Bool, Text, Object };

std::string_view ParamKindName(ParamKind kind);

// The argument of a message, timed call or button binding: nothing, or one value.
class Value {
public:
    Value() = default;
    Value(int32_t v) : data_(v) {}
    Value(float v) : data_(v) {}
    Value(bool v) : data_(v) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(const char* v) : data_(std::string(v)) {}
    Value(ObjectRef v) : data_(v) {}

    ParamKind Kind() const { return static_cast<ParamKind>(data_.index()); }

    int32_t AsInt() const { return std::get<int32_t>(data_); }
    float AsFloat() const { return std::get<float>(data_); }
    bool AsBool() const { return std::get<bool>(data_); }
    const std::string& AsText() const { return std::get<std::string>(data_); }
    ObjectRef AsObject() const { return std::get<ObjectRef>(data_); }

    // A readable form for traces: 3, 2.5, true, "text", @Name.
    std::string Describe() const;

private:
    std::variant<std::monostate, int32_t, float, bool, std::string, ObjectRef> data_;
};

// The argument an operation expecting `wanted` receives for `given`, or nothing when the
// conversion is refused. Accepted: the same kind; an int where a float is wanted; any argument
// to an operation that takes none (it is dropped). Everything else is refused.
std::optional<Value> ConvertArgument(const Value& given, ParamKind wanted);

}  // namespace engine
