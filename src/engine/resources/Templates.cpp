// Loading and caching templates, and building their instances inactive, all or nothing.
#include "engine/resources/Templates.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/reflect/ComponentFactory.h"
#include "engine/resources/Resources.h"

#include <optional>
#include <utility>
#include <vector>

namespace bopper {
namespace {

using reflect::ComponentFactory;
using reflect::ComponentType;
using reflect::FieldError;

// Parses templates from resource text, keeps them in a cache and turns them into trees of scene
// objects. Each instantiation uses one Builder in two passes: Build creates objects and components
// and queues each component, then SetFields works through that queue. Both passes add to one error
// count and carry on, and that count alone decides whether the root is activated or destroyed. The
// root must be deactivated before the first pass, because building relies on no hook running.
std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Lives for one Instantiate call. It holds references to the template and pointers to its entries,
// so the template must stay in place until SetFields is done.
class Builder {
public:
    Builder(const ObjectTemplate& objectTemplate, AssetStore& assets)
        : _template(objectTemplate), _assets(assets) {}

    int Errors() const { return _errors; }

    // Counts as well as logs, so a problem deep in the recursion reaches Instantiate without
    // return values.
    void Error(std::string_view jsonPath, std::string_view problem) {
        ++_errors;
        Log::Error("[Templates] | Instantiate | " + Quoted(_template.ResourcePath()) + " | " + std::string(jsonPath) +
                   " | " + std::string(problem));
    }

    // The object and its components; fields come once the whole tree stands.
    void Build(const ObjectTemplate::Node& node, SceneObject& object) {
        Transform& t = object.GetTransform();
        t.localPosition = node.position;
        t.localRotation = node.rotation;
        t.localScale = node.scale;
        for (const ObjectTemplate::ComponentEntry& entry : node.components) {
            const ComponentType* type = ComponentFactory::Find(entry.type);
            if (!type) {
                Error(entry.jsonPath + ".type",
                      "unknown component type " + Quoted(entry.type) + " (is the registration of its layer called?)");
                // The skipped entry never reaches _pending, so its fields are not checked, but
                // later entries still are.
                continue;
            }
            std::unique_ptr<Component> made = type->Create();
            if (!made) {
                Error(entry.jsonPath + ".type", "the constructor of " + Quoted(entry.type) + " failed");
                continue;
            }
            // The object is inactive in the hierarchy, so neither of these calls a hook.
            Component& component = object.AddComponent(std::move(made));
            component.SetEnabled(entry.enabled);
            // The object owns the component by now; the queue only points to it. `entry` must stay
            // a reference into the template, as the address of a loop copy would dangle.
            _pending.push_back({&component, type, &entry});
        }
        for (const ObjectTemplate::Node& childNode : node.children) {
            SceneObject& child = object.CreateChild(childNode.name);
            child.SetActive(childNode.active);
            // Depth first: a root with children A and B, where A has a child C, queues its
            // components in the order root, A, C, B.
            Build(childNode, child);
        }
    }

    void SetFields(SceneObject& root) {
        const reflect::FieldContext context{_assets, root};
        std::vector<FieldError> errors;
        for (const Pending& p : _pending) {
            // The vector is reused, so without this an earlier component's errors would be logged
            // again under this one's path.
            errors.clear();
            p.type->SetFields(*p.component, p.entry->fields, context, errors);
            for (const FieldError& e : errors) {
                std::string path = p.entry->jsonPath + ".fields";
                // With the entry at $.components[0], "speed" gives $.components[0].fields.speed
                // and "[2]" gives $.components[0].fields[2]; an empty path means the fields value
                // itself.
                if (!e.path.empty()) path += e.path.front() == '[' ? e.path : "." + e.path;
                Error(path, e.message);
            }
        }
    }

private:
    struct Pending {
        Component* component;
        const ComponentType* type;
        const ObjectTemplate::ComponentEntry* entry;
    };

    const ObjectTemplate& _template;
    AssetStore& _assets;
    std::vector<Pending> _pending;
    int _errors = 0;
};

}  // namespace

const ObjectTemplate* Templates::Load(std::string_view resourcePath) {
    // The map's std::less<> lets a string_view be looked up without building a string first.
    if (auto it = _cache.find(resourcePath); it != _cache.end()) return it->second.get();
    const std::string path(resourcePath);
    std::optional<std::string> text = _resources->LoadText(resourcePath);
    if (!text) {
        Log::Error("[Templates] | Load | " + Quoted(path) + " | no template at this resource path");
        return nullptr;
    }
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number beyond a double's range
        Log::Error("[Templates] | Load | " + Quoted(path) + " | not valid JSON: " + e.what());
        return nullptr;
    }
    std::optional<ObjectTemplate> parsed = ObjectTemplate::Parse(document, path);
    if (!parsed) return nullptr;
    auto owned = std::make_unique<ObjectTemplate>(std::move(*parsed));
    // Read before the move below empties `owned`.
    const ObjectTemplate* result = owned.get();
    _cache.emplace(path, std::move(owned));
    return result;
}

SceneObject* Templates::Instantiate(std::string_view resourcePath, SceneManager& scenes, SceneObject* parent,
                                    AssetStore& assets) {
    const ObjectTemplate* found = Load(resourcePath);
    return found ? Instantiate(*found, scenes, parent, assets) : nullptr;
}

SceneObject* Templates::Instantiate(const ObjectTemplate& objectTemplate, SceneManager& scenes, SceneObject* parent,
                                    AssetStore& assets) {
    const std::string& path = objectTemplate.ResourcePath();
    // Checked before anything is created, so this exit has nothing to undo. A parent only marked
    // for destruction is refused as well.
    if (parent && (!parent->IsAlive() || parent->IsDestroyRequested())) {
        Log::Error("[Templates] | Instantiate | " + Quoted(path) + " | the parent " + Quoted(parent->Name()) +
                   " is destroyed");
        return nullptr;
    }
    Builder builder(objectTemplate, assets);
    SceneObject& root = scenes.CreateObject(objectTemplate.Name(), parent);
    // Inactive before anything is added, so no hook runs until the tree is complete.
    root.SetActive(false);
    builder.Build(objectTemplate.Root(), root);
    // Runs even if Build found errors, so one attempt reports the field problems too.
    builder.SetFields(root);
    if (builder.Errors() > 0) {
        Log::Error("[Templates] | Instantiate | " + Quoted(path) + " | not instantiated: " +
                   std::to_string(builder.Errors()) + (builder.Errors() == 1 ? " error" : " errors"));
        scenes.DestroyImmediate(root);
        return nullptr;
    }
    // The first point at which hooks can run. If the template's root is marked inactive, the
    // instance is returned complete but still inactive.
    root.SetActive(objectTemplate.Root().active);
    // An Awake may have destroyed the instance at once.
    return root.IsAlive() ? &root : nullptr;
}

}  // namespace bopper
