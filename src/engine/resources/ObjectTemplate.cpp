// Parsing template documents, with every problem named by its JSON path.
#include "engine/resources/ObjectTemplate.h"

#include "engine/log/Log.h"
#include "engine/resources/JsonDocument.h"

#include <initializer_list>
#include <utility>

namespace bopper {
namespace {

// Relies on Excerpt's default limit of 60 characters, so a wrong value that is a whole subtree
// still fits on one log line.
std::string Shown(const nlohmann::json& value) { return JsonDocument::Excerpt(value); }

// Index("$", "children", 1) gives "$.children[1]", the form every nested message path is built
// from.
std::string Index(std::string_view path, std::string_view key, std::size_t i) {
    return std::string(path) + "." + std::string(key) + "[" + std::to_string(i) + "]";
}

// Problems are counted and logged instead of thrown, so one pass reports as many as it can reach.
// A refused value leaves its target at the default, which means the tree may be half filled:
// Failed() has to be asked before the result is used.
class Parser {
public:
    explicit Parser(std::string_view resourcePath) : _resourcePath(resourcePath) {}

    bool Failed() const { return _errors > 0; }
    std::size_t Objects() const { return _objects; }

    // The count raised here is what makes Parse give nothing. A problem logged straight through
    // Log would let the template load anyway.
    void Error(std::string_view path, std::string_view problem) {
        ++_errors;
        Log::Error("[Templates] | Load | '" + _resourcePath + "' | " + std::string(path) + " | " +
                   std::string(problem));
    }

    void Expected(std::string_view path, std::string_view what, const nlohmann::json& found) {
        Error(path, "expected " + std::string(what) + ", found " + Shown(found));
    }

    // Reports the keys of `object` that are not in `known`.
    void CheckKeys(const nlohmann::json& object, std::string_view path, std::initializer_list<std::string_view> known) {
        // Goes on after an unknown key, so two misspelt keys in one object give two messages.
        for (const auto& [key, value] : object.items()) {
            bool isKnown = false;
            for (std::string_view k : known) isKnown = isKnown || key == k;
            if (isKnown) continue;
            std::string list;
            for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
            Error(std::string(path) + "." + key, "unknown key '" + key + "' (known: " + list + ")");
        }
    }

    // A missing key leaves `out` alone, so the default set in the struct stands. A key that is
    // present with null is not missing: it is reported like any other wrong type.
    void ReadBool(const nlohmann::json& object, std::string_view key, std::string_view path, bool& out) {
        auto it = object.find(key);
        if (it == object.end()) return;
        if (it->is_boolean()) out = it->get<bool>();
        else Expected(std::string(path) + "." + std::string(key), "true or false", *it);
    }

    void ReadVector(const nlohmann::json& object, std::string_view key, std::string_view path, Vector3& out) {
        auto it = object.find(key);
        if (it == object.end()) return;
        const nlohmann::json& v = *it;
        // The order of the tests matters: indexing a const JSON value is only defined for an array
        // that has the element, so type and size come first. [0, 180] stops at the size test and
        // is reported as a whole.
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
            Expected(std::string(path) + "." + std::string(key), "[x, y, z] numbers", v);
            return;
        }
        out = Vector3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }

    // For the root an absent name is fine and leaves `out` empty, which Parse reads as a request
    // for the default. An empty string written in the document is an error even there, so after a
    // clean pass an empty root name can only mean that the key was left out.
    void ReadName(const nlohmann::json& object, const std::string& path, bool required, std::string& out) {
        auto it = object.find("name");
        const std::string at = path + ".name";
        if (it == object.end()) {
            if (required) Error(at, "a child object needs a name");
            return;
        }
        // get_ref throws when the value is not a string, so is_string has to be tested first.
        if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
            Expected(at, "a name (a non-empty string)", *it);
            return;
        }
        const std::string& name = it->get_ref<const std::string&>();
        // Object fields address objects by "/"-separated paths of names.
        if (name.find('/') != std::string::npos) {
            Error(at, "the name '" + name + "' contains '/'");
            return;
        }
        out = name;
    }

    // The path is stored before anything is checked, because the messages below are built from
    // out.jsonPath. A component with several problems gets a message for each, unless it is not an
    // object at all.
    void ReadComponent(const nlohmann::json& json, std::string path, ObjectTemplate::ComponentEntry& out) {
        out.jsonPath = std::move(path);
        if (!json.is_object()) {
            Expected(out.jsonPath, "a component (an object)", json);
            return;
        }
        CheckKeys(json, out.jsonPath, {"type", "enabled", "fields"});
        auto type = json.find("type");
        if (type == json.end()) Error(out.jsonPath + ".type", "a component needs a type");
        else if (!type->is_string() || type->get_ref<const std::string&>().empty())
            Expected(out.jsonPath + ".type", "a type name (a non-empty string)", *type);
        else out.type = type->get<std::string>();
        ReadBool(json, "enabled", out.jsonPath, out.enabled);
        if (auto fields = json.find("fields"); fields != json.end()) {
            // Only the outer shape is checked, and the values are copied as they are. The copy
            // keeps the template independent of the document it was read from.
            if (fields->is_object()) out.fields = *fields;
            else Expected(out.jsonPath + ".fields", "an object of field values", *fields);
        }
    }

    // Reads one object and, through its children, the whole subtree below it, depth first. The
    // object is counted before its type is checked; a root with two children, one of which has a
    // child of its own, ends at 4.
    void ReadNode(const nlohmann::json& json, std::string path, bool isRoot, ObjectTemplate::Node& out) {
        ++_objects;
        out.jsonPath = std::move(path);
        // A reference into `out`, so `out` must stay where it is in memory until this call
        // returns.
        const std::string& at = out.jsonPath;
        if (!json.is_object()) {
            Expected(at, "an object", json);
            return;
        }
        CheckKeys(json, at, {"name", "active", "transform", "components", "children"});
        ReadName(json, at, !isRoot, out.name);
        ReadBool(json, "active", at, out.active);
        if (auto transform = json.find("transform"); transform != json.end()) {
            const std::string tPath = at + ".transform";
            if (!transform->is_object()) {
                Expected(tPath, "an object", *transform);
            } else {
                CheckKeys(*transform, tPath, {"position", "rotation", "scale"});
                ReadVector(*transform, "position", tPath, out.position);
                ReadVector(*transform, "rotation", tPath, out.rotation);
                ReadVector(*transform, "scale", tPath, out.scale);
            }
        }
        if (auto components = json.find("components"); components != json.end()) {
            if (!components->is_array()) {
                Expected(at + ".components", "a list of components", *components);
            } else {
                // Sized once up front so that each entry is filled in place and keeps the
                // document's order, which is the order components are added in.
                out.components.resize(components->size());
                for (std::size_t i = 0; i < components->size(); ++i)
                    ReadComponent((*components)[i], Index(at, "components", i), out.components[i]);
            }
        }
        if (auto children = json.find("children"); children != json.end()) {
            if (!children->is_array()) {
                Expected(at + ".children", "a list of objects", *children);
            } else {
                // Growing this vector inside the loop could move nodes that are still being read,
                // and the recursive calls hold references into them.
                out.children.resize(children->size());
                for (std::size_t i = 0; i < children->size(); ++i)
                    ReadNode((*children)[i], Index(at, "children", i), false, out.children[i]);
            }
        }
    }

private:
    std::string _resourcePath;
    int _errors = 0;
    std::size_t _objects = 0;
};

}  // namespace

std::optional<ObjectTemplate> ObjectTemplate::Parse(const nlohmann::json& document, std::string resourcePath) {
    // The parser keeps its own copy of the path, so resourcePath can still be cut up and moved
    // from below.
    Parser parser(resourcePath);
    ObjectTemplate result;
    parser.ReadNode(document, "$", true, result._root);
    if (parser.Failed()) return std::nullopt;
    // "Prefabs/FlyingArrow" names the root "FlyingArrow"; a path without a slash is used whole.
    // This has to happen before resourcePath is moved into the result.
    if (result._root.name.empty()) {
        const std::size_t slash = resourcePath.rfind('/');
        result._root.name = slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
    }
    result._resourcePath = std::move(resourcePath);
    result._objectCount = parser.Objects();
    return result;
}

}  // namespace bopper
