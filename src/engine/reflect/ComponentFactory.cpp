// The component registry, field setting and the messages for values that name no asset or object.
#include "engine/reflect/ComponentFactory.h"

#include "engine/log/Log.h"

#include <exception>
#include <map>

namespace bopper::reflect {
namespace {

using Registry = std::map<std::string, std::unique_ptr<ComponentType>, std::less<>>;

// A local static is built on first use, so types can be registered from any static initialiser,
// whatever the order of the source files.
Registry& Types() {
    static Registry types;
    return types;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

// ---- asset and object values ----

Asset& ResolveAssetName(const nlohmann::json& value, const FieldContext& context) {
    if (!value.is_string()) ThrowJsonType(value, "asset name");
    const std::string& name = value.get_ref<const std::string&>();
    // Searches for any kind of asset; whether it is the wanted kind is not checked here, and
    // ThrowWrongAssetType has the message for that.
    Asset* found = context.assets.Find<Asset>(name);
    if (!found) throw JsonError("no asset named " + Quoted(name), "");
    return *found;
}

void ThrowWrongAssetType(const Asset& found, std::string_view wanted) {
    throw JsonError("the asset " + Quoted(found.Name()) + " is a " + std::string(found.TypeName()) + ", not a " +
                        std::string(wanted),
                    "");
}

SceneObject& ResolveObjectPath(const nlohmann::json& value, const FieldContext& context) {
    if (!value.is_string()) ThrowJsonType(value, "object path");
    const std::string& path = value.get_ref<const std::string&>();
    // An empty path means the root itself, so it is not looked up among the children.
    if (path.empty()) return context.root;
    SceneObject* found = context.root.FindChild(path);
    if (!found) throw JsonError("no object " + Quoted(path) + " below the root " + Quoted(context.root.Name()), "");
    return *found;
}

// The path must already be known to be a string, as after ResolveObjectPath; get_ref throws an
// error of the JSON library's own otherwise.
void ThrowMissingComponent(const nlohmann::json& path, std::string_view wanted) {
    const std::string& p = path.get_ref<const std::string&>();
    throw JsonError((p.empty() ? std::string("the root object") : "the object " + Quoted(p)) + " has no " +
                        std::string(wanted),
                    "");
}

void ThrowListLength(const nlohmann::json& value, std::size_t length) {
    throw JsonError("expected a list of " + std::to_string(length) + " values, found " + std::to_string(value.size()),
                    "");
}

// ---- ComponentType ----

std::vector<std::string> ComponentType::FieldNames() const {
    std::vector<std::string> names;
    names.reserve(_fields.size());
    for (const Entry& f : _fields) names.push_back(f.name);
    return names;
}

// Add refuses duplicate names, so the first match is the only one. The pointer lasts until the
// type is registered again, which replaces the list.
const ComponentType::Entry* ComponentType::FindField(std::string_view name) const {
    for (const Entry& f : _fields)
        if (f.name == name) return &f;
    return nullptr;
}

// Whatever the constructor throws stops here: it is logged and becomes nullptr, which callers must
// check.
std::unique_ptr<Component> ComponentType::Create() const {
    try {
        return _create();
    } catch (...) {
        Log::Exception("[ComponentFactory] | Create | " + Quoted(_name) + " | the constructor failed: " +
                       Log::Describe(std::current_exception()));
        return nullptr;
    }
}

// Sets every field it can and collects the errors instead of stopping at the first. A false result
// can therefore leave the component partly changed.
bool ComponentType::SetFields(Component& component, const nlohmann::json& fields, const FieldContext& context,
                              std::vector<FieldError>& errors) const {
    // The list may already hold errors from earlier calls; comparing sizes at the end makes the
    // result speak for this call alone.
    const std::size_t before = errors.size();
    // Checked before any reader is given the component, since the readers belong to this type's
    // fields.
    if (!_isInstance(component)) {
        errors.push_back({"", "the component is a " + component.TypeName() + ", not a " + _name});
        return false;
    }
    if (!fields.is_object()) {
        try {
            // Thrown and caught on the spot to reuse the wording of the other type errors.
            ThrowJsonType(fields, "object");
        } catch (const JsonError& e) {
            errors.push_back({"", e.what()});
        }
        return false;
    }
    for (const auto& [key, value] : fields.items()) {
        const Entry* field = FindField(key);
        if (!field) {
            errors.push_back({key, _name + " has no field " + Quoted(key)});
            continue;
        }
        try {
            field->read(value, component, context);
        } catch (const JsonError& e) {
            // Within puts the key in front of the inner path: "tint" with "[1]" gives "tint[1]",
            // and with "x" gives "tint.x". This handler must come before the std::exception one,
            // which would also catch a JsonError and lose its path.
            errors.push_back({e.Within(key).Path(), e.what()});
        } catch (const std::exception& e) {
            // Other exceptions carry no path, so the key alone has to locate the error.
            errors.push_back({key, e.what()});
        }
    }
    return errors.size() == before;
}

// ---- ComponentFactory ----

bool ComponentFactory::Add(std::string typeName, std::type_index type, const std::string& cppName,
                           std::function<std::unique_ptr<Component>()> create,
                           std::function<bool(const Component&)> isInstance, std::vector<ComponentType::Entry> fields) {
    if (typeName.empty()) {
        Log::Error("[ComponentFactory] | Register | " + cppName + ": the type name is empty");
        return false;
    }
    // Compares each field with those before it. All this runs before the registry is touched, so a
    // refused call leaves an earlier registration as it was.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (fields[i].name == fields[j].name) {
                Log::Error("[ComponentFactory] | Register | " + Quoted(typeName) + ": the field " +
                           Quoted(fields[i].name) + " is listed twice");
                return false;
            }
        }
    }
    Registry& types = Types();
    auto it = types.find(typeName);
    if (it == types.end()) {
        it = types.emplace(typeName, std::unique_ptr<ComponentType>(new ComponentType(typeName, type))).first;
    } else if (it->second->_type != type) {
        // The same name with the same C++ type is a repeat registration and goes on to replace the
        // entry; with a different type the first one keeps the name.
        Log::Error("[ComponentFactory] | Register | " + Quoted(typeName) + " is already the name of another type; " +
                   cppName + " is not registered under it");
        return false;
    }
    // Replaced in place: templates may hold the entry.
    ComponentType& entry = *it->second;
    // Only the contents change and the object stays where it is, so pointers returned by Find
    // remain valid.
    entry._create = std::move(create);
    entry._isInstance = std::move(isInstance);
    entry._fields = std::move(fields);
    return true;
}

const ComponentType* ComponentFactory::Find(std::string_view typeName) {
    const Registry& types = Types();
    // The map's transparent comparison looks up the string_view directly, without building a
    // std::string.
    auto it = types.find(typeName);
    return it == types.end() ? nullptr : it->second.get();
}

// The names come out sorted, as the map keeps them, not in order of registration.
std::vector<std::string> ComponentFactory::TypeNames() {
    std::vector<std::string> names;
    for (const auto& [name, type] : Types()) names.push_back(name);
    return names;
}

// Both checks come before the constructor runs, so a refused call has no side effects beyond the
// log.
Component* ComponentFactory::Create(std::string_view typeName, SceneObject& object) {
    const ComponentType* type = Find(typeName);
    if (!type) {
        Log::Error("[ComponentFactory] | Create | unknown component type " + Quoted(typeName) +
                   " (is the registration of its layer called?)");
        return nullptr;
    }
    if (!object.IsAlive()) {
        Log::Error("[ComponentFactory] | Create | " + Quoted(typeName) + " on " + Quoted(object.Name()) +
                   ": the object is destroyed");
        return nullptr;
    }
    std::unique_ptr<Component> component = type->Create();
    // No message here, as ComponentType::Create has already logged the reason.
    if (!component) return nullptr;
    // Ownership passes to the object; the returned pointer only refers to the component.
    return &object.AddComponent(std::move(component));
}

}  // namespace bopper::reflect
