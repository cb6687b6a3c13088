#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/ref.h"
#include "engine/core/value.h"

namespace engine {

enum class FieldKind { Int, Float, Bool, Text, Vec2, Vec3, Vec4, Object, Component, Argument, Asset, Array, Record };

// Kinds of named assets. A field of type Asset<K> holds the name of one, checked when a scene loads.
enum class AssetKind { Mesh, Material, Sky, SoundClip, Sprite };
std::string_view AssetKindName(AssetKind kind);

class AssetName {
public:
    AssetName() = default;
    explicit AssetName(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    bool IsSet() const { return !name_.empty(); }
    void Set(std::string name) { name_ = std::move(name); }
    friend bool operator==(const AssetName&, const AssetName&) = default;

private:
    std::string name_;
};

template <AssetKind K>
class Asset : public AssetName {
public:
    using AssetName::AssetName;
};

struct TypeDesc;

// One named field of a component class or a value record, and how to reach it in an instance.
struct FieldInfo {
    std::string name;
    const TypeDesc* type = nullptr;
    std::function<void*(void*)> address;

    void* In(void* owner) const { return address(owner); }
    const void* In(const void* owner) const { return address(const_cast<void*>(owner)); }
};

// A value record such as a level entry: plain data described field by field.
struct RecordDesc {
    std::string name;
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(std::string_view field) const;
};

// Everything the loader, the copier and the scenario checks need to know about one field type.
// An unsupported C++ type has no TypeOf and so does not compile.
struct TypeDesc {
    FieldKind kind;
    std::string name;
    void (*copy)(void* dst, const void* src) = nullptr;
    // Arrays.
    const TypeDesc* element = nullptr;
    size_t (*size)(const void* array) = nullptr;
    void (*resize)(void* array, size_t count) = nullptr;
    void* (*at)(void* array, size_t i) = nullptr;
    // Records.
    const RecordDesc* record = nullptr;
    // Component references: the referenced class, and assignment checked against it.
    std::type_index componentType = typeid(void);
    bool (*accepts)(const Component* c) = nullptr;
    ComponentRefBase* (*asRef)(void* field) = nullptr;
    // Asset names.
    AssetKind assetKind = AssetKind::Mesh;
    AssetName* (*asAsset)(void* field) = nullptr;
};

template <class R>
class RecordInfo {
public:
    explicit RecordInfo(RecordDesc& desc) : desc_(desc) {}

    template <class F>
    RecordInfo& Field(std::string name, F R::*member);

private:
    RecordDesc& desc_;
};

template <class T>
struct HasDescribe {
    template <class U>
    static auto Test(int) -> decltype(U::Describe(std::declval<RecordInfo<U>&>()), std::true_type{});
    template <class>
    static std::false_type Test(...);
    static constexpr bool value = decltype(Test<T>(0))::value;
};

template <class T>
void CopyValue(void* dst, const void* src) {
    *static_cast<T*>(dst) = *static_cast<const T*>(src);
}

template <class T>
struct TypeOfImpl;

// The descriptor of a field type; one static instance per type.
template <class T>
const TypeDesc& TypeOf() {
    static const TypeDesc desc = TypeOfImpl<T>::Make();
    return desc;
}

template <FieldKind K, class T>
TypeDesc Scalar(std::string name) {
    TypeDesc d{K, std::move(name)};
    d.copy = &CopyValue<T>;
    return d;
}

template <> struct TypeOfImpl<int32_t> { static TypeDesc Make() { return Scalar<FieldKind::Int, int32_t>("int"); } };
template <> struct TypeOfImpl<float> { static TypeDesc Make() { return Scalar<FieldKind::Float, float>("float"); } };
template <> struct TypeOfImpl<bool> { static TypeDesc Make() { return Scalar<FieldKind::Bool, bool>("bool"); } };
template <> struct TypeOfImpl<std::string> { static TypeDesc Make() { return Scalar<FieldKind::Text, std::string>("text"); } };
template <> struct TypeOfImpl<glm::vec2> { static TypeDesc Make() { return Scalar<FieldKind::Vec2, glm::vec2>("vector2"); } };
template <> struct TypeOfImpl<glm::vec3> { static TypeDesc Make() { return Scalar<FieldKind::Vec3, glm::vec3>("vector3"); } };
template <> struct TypeOfImpl<glm::vec4> { static TypeDesc Make() { return Scalar<FieldKind::Vec4, glm::vec4>("vector4"); } };
template <> struct TypeOfImpl<ObjectRef> { static TypeDesc Make() { return Scalar<FieldKind::Object, ObjectRef>("object"); } };

// A bound argument (of a button binding, say): nothing, or one operation argument.
template <> struct TypeOfImpl<Value> { static TypeDesc Make() { return Scalar<FieldKind::Argument, Value>("argument"); } };

template <AssetKind K>
struct TypeOfImpl<Asset<K>> {
    static TypeDesc Make() {
        TypeDesc d = Scalar<FieldKind::Asset, Asset<K>>(std::string(AssetKindName(K)));
        d.assetKind = K;
        d.asAsset = [](void* f) -> AssetName* { return static_cast<Asset<K>*>(f); };
        return d;
    }
};

template <class C>
struct TypeOfImpl<Ref<C>> {
    static TypeDesc Make() {
        TypeDesc d = Scalar<FieldKind::Component, Ref<C>>("component");
        d.componentType = typeid(C);
        d.accepts = [](const Component* c) { return dynamic_cast<const C*>(c) != nullptr; };
        d.asRef = [](void* f) -> ComponentRefBase* { return static_cast<Ref<C>*>(f); };
        return d;
    }
};

template <class E>
struct TypeOfImpl<std::vector<E>> {
    static TypeDesc Make() {
        using V = std::vector<E>;
        TypeDesc d{FieldKind::Array, "array of " + TypeOf<E>().name};
        d.copy = &CopyValue<V>;
        d.element = &TypeOf<E>();
        d.size = [](const void* a) { return static_cast<const V*>(a)->size(); };
        d.resize = [](void* a, size_t n) { static_cast<V*>(a)->resize(n); };
        d.at = [](void* a, size_t i) -> void* { return &(*static_cast<V*>(a))[i]; };
        return d;
    }
};

// Value records describe themselves with `static void Describe(RecordInfo<R>&)` and
// `static constexpr const char* kRecordName`.
template <class R>
    requires HasDescribe<R>::value
struct TypeOfImpl<R> {
    static TypeDesc Make() {
        static RecordDesc record;
        record.name = R::kRecordName;
        RecordInfo<R> info(record);
        R::Describe(info);
        TypeDesc d{FieldKind::Record, record.name};
        d.copy = &CopyValue<R>;
        d.record = &record;
        return d;
    }
};

template <class Owner, class F>
FieldInfo MakeField(std::string name, F Owner::*member) {
    return FieldInfo{std::move(name), &TypeOf<F>(),
                     [member](void* owner) -> void* { return &(static_cast<Owner*>(owner)->*member); }};
}

template <class R>
template <class F>
RecordInfo<R>& RecordInfo<R>::Field(std::string name, F R::*member) {
    desc_.fields.push_back(MakeField(std::move(name), member));
    return *this;
}

// Calls onObject and onComponent for every reference inside a value of the given type, through
// arrays and records; used to remap the references of a copy onto the copy.
void VisitReferences(void* value, const TypeDesc& type,
                     const std::function<void(ObjectRef&)>& onObject,
                     const std::function<void(ComponentRefBase&)>& onComponent);

}  // namespace engine
