#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/sequence.h"
#include "engine/core/type_desc.h"
#include "engine/core/value.h"

namespace engine {

class Component;

// A named operation of a component class: reachable from messages, timed calls and bindings.
struct OperationInfo {
    std::string name;
    ParamKind param = ParamKind::None;
    // Calls the operation with an argument already converted to `param`. An operation that
    // returns a Sequence has it started on the component.
    std::function<void(Component&, const Value&)> invoke;
};

// What the engine knows of one component class: its name, how to make one, its fields and its
// operations. Built once, from the class's own Describe table.
class ClassInfoBase {
public:
    const std::string& Name() const { return name_; }
    std::type_index Type() const { return type_; }
    uint32_t Id() const { return id_; }
    std::unique_ptr<Component> Create() const { return factory_(); }

    const std::vector<FieldInfo>& Fields() const { return fields_; }
    const FieldInfo* FindField(std::string_view name) const;
    const std::vector<OperationInfo>& Operations() const { return operations_; }
    const OperationInfo* FindOperation(std::string_view name) const;

    bool HasFrame() const { return hasFrame_; }
    bool HasAfterFrame() const { return hasAfterFrame_; }

protected:
    ClassInfoBase(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}

    std::string name_;
    std::type_index type_;
    uint32_t id_ = 0;
    std::unique_ptr<Component> (*factory_)() = nullptr;
    std::vector<FieldInfo> fields_;
    std::vector<OperationInfo> operations_;
    bool hasFrame_ = false;
    bool hasAfterFrame_ = false;

    friend class Registry;
};

template <class P>
constexpr ParamKind ParamKindOf() {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, int32_t>) return ParamKind::Int;
    else if constexpr (std::is_same_v<D, float>) return ParamKind::Float;
    else if constexpr (std::is_same_v<D, bool>) return ParamKind::Bool;
    else if constexpr (std::is_same_v<D, std::string>) return ParamKind::Text;
    else if constexpr (std::is_same_v<D, GameObject*> || std::is_same_v<D, ObjectRef>) return ParamKind::Object;
    else static_assert(!sizeof(P), "operation parameters are int, float, bool, text or an object");
}

template <class P>
decltype(auto) ArgumentAs(const Value& v) {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, int32_t>) return v.AsInt();
    else if constexpr (std::is_same_v<D, float>) return v.AsFloat();
    else if constexpr (std::is_same_v<D, bool>) return v.AsBool();
    else if constexpr (std::is_same_v<D, std::string>) return v.AsText();
    else if constexpr (std::is_same_v<D, GameObject*>) return v.AsObject().Get();
    else return v.AsObject();
}

void StartReturnedSequence(Component& owner, Sequence sequence);

template <class T>
class ClassInfo : public ClassInfoBase {
public:
    explicit ClassInfo(std::string name) : ClassInfoBase(std::move(name), typeid(T)) {
        factory_ = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        // A class that declares its own every-frame hook gets called every frame; the others are
        // never visited, which keeps large scenes of passive objects cheap.
        hasFrame_ = !std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>;
        hasAfterFrame_ = !std::is_same_v<decltype(&T::OnAfterFrame), void (Component::*)()>;
    }

    template <class F>
    ClassInfo& Field(std::string name, F T::*member) {
        fields_.push_back(MakeField(std::move(name), member));
        return *this;
    }

    template <class R, class C>
        requires std::is_base_of_v<C, T>
    ClassInfo& Operation(std::string name, R (C::*method)()) {
        operations_.push_back({std::move(name), ParamKind::None, [method](Component& c, const Value&) {
                                   Finish(c, [&] { return (static_cast<T&>(c).*method)(); });
                               }});
        return *this;
    }

    template <class R, class C, class P>
        requires std::is_base_of_v<C, T>
    ClassInfo& Operation(std::string name, R (C::*method)(P)) {
        operations_.push_back({std::move(name), ParamKindOf<P>(), [method](Component& c, const Value& v) {
                                   Finish(c, [&] { return (static_cast<T&>(c).*method)(ArgumentAs<P>(v)); });
                               }});
        return *this;
    }

private:
    template <class Call>
    static void Finish(Component& c, Call&& call) {
        using R = decltype(call());
        if constexpr (std::is_same_v<R, Sequence>)
            StartReturnedSequence(c, call());
        else
            call();
    }
};

}  // namespace engine
