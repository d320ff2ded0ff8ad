// ComponentFactory: the process-wide registry of component types by name. Each entry makes a
// component and sets its fields from JSON, which is how object templates are turned into scene
// objects. Main thread only.
//
// Registering. A type is registered with its field table:
//
//     reflect::ComponentFactory::Register<FlyingArrow>("FlyingArrow", {
//         reflect::Field("_sustainLengthOffset", &FlyingArrow::_sustainLengthOffset),  // a value
//         reflect::Field("match", &FlyingArrow::match),                                // an asset, by name
//         reflect::Field("_longBarRenderer", &FlyingArrow::_longBarRenderer),          // an object, by path
//     });
//
// Private fields are reachable from a static member of the component (`static void RegisterType();`
// in its .cpp). Registration is explicit: each layer has one function (`RegisterMatchComponents()`
// and so on) that calls the registration of each of its components, and the scene code calls those
// functions before it instantiates templates. Self-registration by static initialisers is not used:
// a static library only contributes the object files something refers to, so a component .cpp that
// nothing calls would be dropped by the linker together with its registration, and its templates
// would fail with "unknown component type" in some binaries only. Registering again is harmless, so
// every scene builder may call the layer functions it needs.
//
// Field kinds (the JSON value each one takes):
// - values: everything ClassInfo reads (bool, int, float, double, string, enums as numbers, lists,
//   optional values, reflected records), plus `Vector3` as [x, y, z] and `std::array<T, N>` as a
//   list of exactly N values;
// - assets: a pointer to an `Asset` type, e.g. `MatchDataAsset* match`; the value is the asset's
//   name in the AssetStore given at instantiation, or null;
// - objects: a pointer to a `SceneObject`, a `Transform` or a component type, e.g.
//   `SpriteRenderer* _longBarRenderer`; the value is the path of an object of the same template
//   relative to its root ("Tail", "Body/Hand"; "" is the root itself), or null. A component
//   reference takes the first component of that type on the object.
// Lists and arrays of asset and object pointers take lists of names and paths. The pointed-to
// types must be complete where the table is built (include their headers in that .cpp).
#pragma once

#include "engine/assets/AssetStore.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassInfo.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace bopper::reflect {

// What a field needs besides its JSON value: the shared assets by name, and the root of the object
// tree being built, against which object paths are resolved.
struct FieldContext {
    AssetStore& assets;
    SceneObject& root;
};

// A problem with one field. `path` is relative to the fields object ("speed", "lanes[2]").
struct FieldError {
    std::string path;
    std::string message;
};

// ---- reading the values only components have ----

template <class T>
concept AssetPointer = std::is_pointer_v<T> && std::is_base_of_v<Asset, std::remove_cv_t<std::remove_pointer_t<T>>>;

template <class T>
concept ObjectPointer =
    std::is_pointer_v<T> && (std::is_base_of_v<Component, std::remove_cv_t<std::remove_pointer_t<T>>> ||
                             std::is_same_v<SceneObject, std::remove_cv_t<std::remove_pointer_t<T>>> ||
                             std::is_same_v<Transform, std::remove_cv_t<std::remove_pointer_t<T>>>);

// The member types that ClassInfo cannot read and the component field table reads itself.
template <class T>
inline constexpr bool kComponentOnlyValue = AssetPointer<T> || ObjectPointer<T> || std::is_same_v<T, Vector3>;
template <class T, std::size_t N>
inline constexpr bool kComponentOnlyValue<std::array<T, N>> = true;
template <class T, class A>
inline constexpr bool kComponentOnlyValue<std::vector<T, A>> = kComponentOnlyValue<T>;

// The object at `path` below the root ("" is the root); a JsonError if there is none.
SceneObject& ResolveObjectPath(const nlohmann::json& value, const FieldContext& context);
// The asset named by `value`; a JsonError if there is none.
Asset& ResolveAssetName(const nlohmann::json& value, const FieldContext& context);
[[noreturn]] void ThrowWrongAssetType(const Asset& found, std::string_view wanted);
[[noreturn]] void ThrowMissingComponent(const nlohmann::json& path, std::string_view wanted);
[[noreturn]] void ThrowListLength(const nlohmann::json& value, std::size_t length);

template <class T>
void ReadComponentValue(const nlohmann::json& j, T& out, const FieldContext& context) {
    if constexpr (AssetPointer<T>) {
        using A = std::remove_cv_t<std::remove_pointer_t<T>>;
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        Asset& found = ResolveAssetName(j, context);
        A* typed = dynamic_cast<A*>(&found);
        if (!typed) ThrowWrongAssetType(found, TypeNameOf<A>());
        out = typed;
    } else if constexpr (ObjectPointer<T>) {
        using O = std::remove_cv_t<std::remove_pointer_t<T>>;
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        SceneObject& object = ResolveObjectPath(j, context);
        if constexpr (std::is_same_v<O, SceneObject>) {
            out = &object;
        } else if constexpr (std::is_same_v<O, Transform>) {
            out = &object.GetTransform();
        } else {
            O* component = object.GetComponent<O>();
            if (!component) ThrowMissingComponent(j, TypeNameOf<O>());
            out = component;
        }
    } else if constexpr (std::is_same_v<T, Vector3>) {
        if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
            ThrowJsonType(j, "Vector3");
        float xyz[3];
        for (std::size_t i = 0; i < 3; ++i) {
            try {
                ReadValue(j[i], xyz[i]);
            } catch (const JsonError& e) {
                throw e.Within("[" + std::to_string(i) + "]");
            }
        }
        out = Vector3{xyz[0], xyz[1], xyz[2]};
    } else if constexpr (kComponentOnlyValue<T> && !IsVector<T>::value) {
        // std::array<E, N>: exactly N values.
        if (!j.is_array()) ThrowJsonType(j, "list");
        if (j.size() != out.size()) ThrowListLength(j, out.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            try {
                ReadComponentValue(j[i], out[i], context);
            } catch (const JsonError& e) {
                throw e.Within("[" + std::to_string(i) + "]");
            }
        }
    } else if constexpr (kComponentOnlyValue<T>) {
        // A list of assets or objects.
        if (j.is_null()) {
            out.clear();
            return;
        }
        if (!j.is_array()) ThrowJsonType(j, "list");
        T read(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                ReadComponentValue(j[i], read[i], context);
            } catch (const JsonError& e) {
                throw e.Within("[" + std::to_string(i) + "]");
            }
        }
        out = std::move(read);
    } else {
        ReadValue(j, out);
    }
}

// ---- the field table of a component type ----

// What a field refers to: a plain value, a shared asset, one object (a SceneObject, its Transform or
// a component of it) or a list of objects. Code that fills fields from objects asks for it.
enum class FieldKind { Value, Asset, Object, ObjectList };

template <class M>
constexpr FieldKind FieldKindOf() {
    if constexpr (AssetPointer<M>) return FieldKind::Asset;
    else if constexpr (ObjectPointer<M>) return FieldKind::Object;
    else if constexpr (IsVector<M>::value) {
        if constexpr (ObjectPointer<typename IsVector<M>::Element>) return FieldKind::ObjectList;
        else if constexpr (AssetPointer<typename IsVector<M>::Element>) return FieldKind::Asset;
        else return FieldKind::Value;
    } else return FieldKind::Value;
}

template <class C>
struct ComponentFieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Value;
    // Sets the field of `component` from `value`; JsonError when the value does not fit.
    std::function<void(const nlohmann::json& value, C& component, const FieldContext& context)> read;

    ComponentFieldInfo() = default;
    // A field built by ClassInfo's Field, also one of a base class.
    template <class B>
        requires std::is_base_of_v<B, C>
    ComponentFieldInfo(FieldInfo<B> field)  // implicit, so one table mixes both kinds of Field
        : name(std::move(field.name)),
          read([r = std::move(field.read)](const nlohmann::json& j, C& c, const FieldContext&) { r(j, c); }) {}
    // A field of a base class's component table.
    template <class B>
        requires(std::is_base_of_v<B, C> && !std::is_same_v<B, C>)
    ComponentFieldInfo(ComponentFieldInfo<B> field)
        : name(std::move(field.name)),
          kind(field.kind),
          read([r = std::move(field.read)](const nlohmann::json& j, C& c, const FieldContext& context) {
              r(j, c, context);
          }) {}
};

// A field of a type only components have (assets, objects, vectors, fixed arrays). For any other
// member type ClassInfo's Field is chosen, and its FieldInfo converts into a component table.
template <class C, class M>
    requires kComponentOnlyValue<M>
ComponentFieldInfo<C> Field(std::string name, M C::*member) {
    ComponentFieldInfo<C> f;
    f.name = std::move(name);
    f.kind = FieldKindOf<M>();
    f.read = [member](const nlohmann::json& j, C& c, const FieldContext& context) {
        ReadComponentValue(j, c.*member, context);
    };
    return f;
}

// A registered component type: its name, how to make one, and its fields.
class ComponentType {
public:
    using Reader = std::function<void(const nlohmann::json&, Component&, const FieldContext&)>;

    const std::string& Name() const { return _name; }
    std::type_index Type() const { return _type; }
    std::vector<std::string> FieldNames() const;
    bool HasField(std::string_view name) const { return FindField(name) != nullptr; }
    // What the field refers to; nothing for a name that is no field.
    std::optional<FieldKind> KindOf(std::string_view name) const {
        const Entry* f = FindField(name);
        return f ? std::optional<FieldKind>(f->kind) : std::nullopt;
    }

    // A new component, not yet on any object; nullptr with an error if its constructor throws.
    std::unique_ptr<Component> Create() const;

    // Sets each field named in `fields` (a JSON object) on `component`, which must be of this type.
    // Keys the table does not know and values that do not fit are added to `errors` (such a field
    // may be left partly set); the other fields are still set. True when there was no error.
    bool SetFields(Component& component, const nlohmann::json& fields, const FieldContext& context,
                   std::vector<FieldError>& errors) const;

private:
    friend class ComponentFactory;
    struct Entry {
        std::string name;
        Reader read;
        FieldKind kind = FieldKind::Value;
    };

    ComponentType(std::string name, std::type_index type) : _name(std::move(name)), _type(type) {}
    const Entry* FindField(std::string_view name) const;

    std::string _name;
    std::type_index _type;
    std::function<std::unique_ptr<Component>()> _create;
    std::function<bool(const Component&)> _isInstance;
    std::vector<Entry> _fields;
};

class ComponentFactory {
public:
    // Registers `C` under `typeName`. Registering the same type under the same name again replaces
    // its table (harmless). A name taken by another type, an empty name or a field named twice is
    // refused with an error. True when registered.
    template <class C>
    static bool Register(std::string typeName, std::initializer_list<ComponentFieldInfo<C>> fields = {}) {
        static_assert(std::is_base_of_v<Component, C>, "ComponentFactory registers component types");
        static_assert(std::is_default_constructible_v<C>, "a registered component needs a default constructor");
        std::vector<ComponentType::Entry> entries;
        entries.reserve(fields.size());
        for (const ComponentFieldInfo<C>& f : fields) {
            auto read = [read = f.read](const nlohmann::json& j, Component& c, const FieldContext& context) {
                read(j, static_cast<C&>(c), context);
            };
            entries.push_back({f.name, std::move(read), f.kind});
        }
        return Add(std::move(typeName), std::type_index(typeid(C)), TypeNameOf<C>(),
                   [] { return std::unique_ptr<Component>(new C()); },
                   [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; }, std::move(entries));
    }

    // The type registered under `typeName`, or nullptr.
    static const ComponentType* Find(std::string_view typeName);
    // Every registered name, sorted.
    static std::vector<std::string> TypeNames();

    // Makes a component of the named type and adds it to `object`; an unknown name or a failing
    // constructor is an error and gives nullptr. On an active object Awake runs before this
    // returns, so before any field is set; templates add to an inactive object for that reason.
    static Component* Create(std::string_view typeName, SceneObject& object);

private:
    static bool Add(std::string typeName, std::type_index type, const std::string& cppName,
                    std::function<std::unique_ptr<Component>()> create,
                    std::function<bool(const Component&)> isInstance, std::vector<ComponentType::Entry> fields);
};

}  // namespace bopper::reflect
