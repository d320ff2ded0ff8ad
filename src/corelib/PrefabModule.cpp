// Prefab modules: loading, the logic's attachment and fields, configuration, element slots,
// localisation keys and the texts handed to the localisation hook.
#include "corelib/PrefabModule.h"

#include "corelib/NumberSyntax.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/ComponentFactory.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <typeindex>

namespace com::vellum {

using bopper::Log;
using bopper::SceneObject;
using bopper::reflect::ComponentFactory;
using bopper::reflect::ComponentFieldInfo;
using bopper::reflect::ComponentType;
using bopper::reflect::FieldContext;
using bopper::reflect::JsonError;
using nlohmann::json;

// Turns authored JSON into a module's script, texts and slots, and drives the module from there.
// Load checks a template and instantiates it; Awake then attaches the logic if the script says so,
// which creates the component, fills its fields from the slots and calls Init, in that order.
// OnEnable and OnDisable start and stop the watching of the texts by this shared hook, which may
// be null, so the code that uses it tests it first. Logic and text targets are held as plain
// pointers beside liveness tokens, because they can be destroyed before the module.
PrefabModuleLocalizeHook* PrefabModule::localizeHook = nullptr;

namespace {

// The identity of the localisation listener of a logic (with the logic as target).
const char kLocalizeListener = 0;

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kWhite = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(kWhite);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(kWhite);
    return text.substr(first, last - first + 1);
}

// The style includes thousands separators, so "1,000" counts as a number here.
bool ParsesAsFloat(std::string_view text) {
    float value = 0.0f;
    return NumberSyntax::TryParse(text, NumberSyntax::Any, value);
}

// ---- reading the authored fields ----

void CheckKeys(const json& object, std::initializer_list<std::string_view> known) {
    // A misspelt key fails the read instead of leaving its field silently at the default.
    for (const auto& [key, value] : object.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end())
            throw JsonError("unknown key '" + key + "'", key);
    }
}

template <class T>
void ReadKey(const json& object, std::string_view key, T& out) {
    // An absent key leaves `out` as it was, so the defaults of the target stay in force.
    auto it = object.find(key);
    if (it == object.end()) return;
    try {
        bopper::reflect::ReadValue(*it, out);
    } catch (const JsonError& e) {
        // The error gains the key on its way up, so that nested readers together give the place of
        // the fault, such as localize item 2, target.
        throw e.Within(key);
    }
}

template <class F>
void ForEachItem(const json& list, F&& read) {
    // Null reads as an empty list: nothing is called and nothing fails.
    if (list.is_null()) return;
    if (!list.is_array()) bopper::reflect::ThrowJsonType(list, "list");
    for (std::size_t i = 0; i < list.size(); ++i) {
        try {
            if (!list[i].is_object()) bopper::reflect::ThrowJsonType(list[i], "object");
            read(list[i]);
        } catch (const JsonError& e) {
            throw e.Within("[" + std::to_string(i) + "]");
        }
    }
}

void ReadScript(const json& j, PrefabModule& module, const FieldContext&) {
    if (j.is_null()) {
        module.script.reset();
        return;
    }
    if (!j.is_object()) bopper::reflect::ThrowJsonType(j, "PrefabModuleScript");
    CheckKeys(j, {"autoAttach", "autoRef", "autoInit", "classType"});
    // The values are read into a local script and moved in at the end, so an error in a key leaves
    // the module's own script unchanged.
    PrefabModuleScript script;
    ReadKey(j, "autoAttach", script.autoAttach);
    ReadKey(j, "autoRef", script.autoRef);
    ReadKey(j, "autoInit", script.autoInit);
    ReadKey(j, "classType", script.classType.fullTypeName);
    module.script = std::move(script);
}

void ReadLocalize(const json& j, PrefabModule& module, const FieldContext& context) {
    std::vector<PrefabModule::LocInfo> read;
    ForEachItem(j, [&](const json& item) {
        CheckKeys(item, {"locId", "target"});
        std::string locId;
        ReadKey(item, "locId", locId);
        bopper::Component* target = nullptr;
        if (auto t = item.find("target"); t != item.end() && !t->is_null()) {
            try {
                SceneObject& object = bopper::reflect::ResolveObjectPath(*t, context);
                // Only a Text component is accepted as a target; an object without one is an
                // error, while an absent or null target gives an entry that the refresh skips.
                target = object.GetComponent<bopper::Text>();
                if (!target) bopper::reflect::ThrowMissingComponent(*t, "Text");
            } catch (const JsonError& e) {
                throw e.Within("target");
            }
        }
        read.emplace_back(std::move(locId), target);
    });
    // The list is replaced in one step, only after each item has been read without error.
    module.localize = std::move(read);
}

// The component of exactly the registered type on `object`.
bopper::Component* ComponentOfType(const SceneObject& object, const ComponentType& type) {
    // typeid compares the exact dynamic type, so a component of a class derived from the
    // registered one does not match.
    for (bopper::Component* c : object.GetComponents<bopper::Component>())
        if (std::type_index(typeid(*c)) == type.Type()) return c;
    return nullptr;
}

void ReadElements(const json& j, PrefabModule& module, const FieldContext& context) {
    std::vector<ElementInfo> read;
    ForEachItem(j, [&](const json& item) {
        CheckKeys(item, {"id", "componentType", "component"});
        ElementInfo slot;
        ReadKey(item, "id", slot.id);
        ReadKey(item, "componentType", slot.componentType);
        // Stays null when no componentType is given; the slot then holds the objects themselves.
        const ComponentType* type = nullptr;
        if (!slot.componentType.empty()) {
            type = ComponentFactory::Find(slot.componentType);
            if (!type) throw JsonError("unknown component type '" + slot.componentType + "'", "componentType");
        }
        auto list = item.find("component");
        if (list != item.end() && !list->is_null()) {
            if (!list->is_array()) throw JsonError("expected a list of object paths", "component");
            for (std::size_t i = 0; i < list->size(); ++i) {
                try {
                    const json& path = (*list)[i];
                    if (path.is_null()) {
                        // A null path still takes a place in the list, so the elements after it
                        // keep their authored index.
                        slot.component.emplace_back();
                        continue;
                    }
                    SceneObject& object = bopper::reflect::ResolveObjectPath(path, context);
                    if (!type) {
                        slot.component.emplace_back(&object);
                        continue;
                    }
                    bopper::Component* c = ComponentOfType(object, *type);
                    if (!c) bopper::reflect::ThrowMissingComponent(path, slot.componentType);
                    slot.component.emplace_back(c);
                } catch (const JsonError& e) {
                    throw e.Within("component[" + std::to_string(i) + "]");
                }
            }
        }
        read.push_back(std::move(slot));
    });
    module.lstElement = std::move(read);
}

// Describes a field whose JSON is read by a function of its own, for data that needs the context
// to resolve object paths or checks of its own.
ComponentFieldInfo<PrefabModule> Custom(
    std::string name, void (*read)(const json&, PrefabModule&, const FieldContext&)) {
    ComponentFieldInfo<PrefabModule> f;
    f.name = std::move(name);
    f.read = read;
    return f;
}

// The registered type of this very component, for filling its fields by name.
const ComponentType* RegisteredTypeOf(const bopper::Component& component) {
    // typeid on a reference gives the dynamic type, so a logic passed as a Component is looked up
    // as its real class. The search goes through the registered names one by one.
    const std::type_index wanted(typeid(component));
    for (const std::string& name : ComponentFactory::TypeNames()) {
        const ComponentType* type = ComponentFactory::Find(name);
        if (type && type->Type() == wanted) return type;
    }
    return nullptr;
}

// The "/"-path of `object` below `root` ("" for the root itself); nothing when it is not below it.
std::optional<std::string> PathBelow(const SceneObject& root, const SceneObject& object) {
    // Collects the objects from `object` up to, but without, `root`, then joins the names in
    // reverse. For Title in Panel in the root, the chain is Title, Panel and the path
    // "Panel/Title".
    std::vector<const SceneObject*> chain;
    const SceneObject* at = &object;
    while (at && at != &root) {
        chain.push_back(at);
        at = at->Parent();
    }
    // The walk went past the topmost parent without meeting `root`, so no path exists. An empty
    // path is different: it means the root itself.
    if (!at) return std::nullopt;
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += (path.empty() ? "" : "/") + (*it)->Name();
    return path;
}

}  // namespace

// ---- ConfigKV ----

std::any PrefabModule::ConfigKV::GetData() const {
    switch (type) {
        case ConfigKType::Boolean:
            return !value.empty();
        case ConfigKType::Float: {
            // One fixed number format, whatever the device's language: "1.5" is 1.5 everywhere.
            float f = 0.0f;
            // The value is set back to 0 on failure, so the result does not depend on what a
            // failed parse leaves in `f`. Thousands separators are allowed: "1,000" gives 1000.
            if (!NumberSyntax::TryParse(value, NumberSyntax::Any, f)) f = 0.0f;
            return f;
        }
        case ConfigKType::Integer: {
            std::int32_t i = 0;
            // This style has no decimal point, exponent or separators, so "3" gives 3, while "3.0"
            // and "1,000" give 0.
            if (!NumberSyntax::TryParse(value, NumberSyntax::Integer, i)) i = 0;
            return i;
        }
        case ConfigKType::String:
            return value;
    }
    // Reached only by a number outside the enum, such as 4. The empty result holds no type, so the
    // typed GetConfig falls back to its default value.
    Log::Warning("Unsupported data type: " + std::to_string(static_cast<int>(type)));
    return {};
}

const bopper::reflect::ClassInfo<PrefabModule::ConfigKV>& PrefabModule::ConfigKV::Reflection() {
    static const bopper::reflect::ClassInfo<ConfigKV> info{
        bopper::reflect::Field("key", &ConfigKV::key),
        bopper::reflect::Field("value", &ConfigKV::value),
        bopper::reflect::Field("type", &ConfigKV::type),
    };
    return info;
}

// ---- LocInfo ----

std::optional<std::string> PrefabModule::LocInfo::GetAutoId(const SceneObject* root) const {
    bopper::Component* text = Target();
    if (!text) return std::nullopt;
    const std::vector<bopper::Transform*> chain =
        Vlm::GetParents(text->GetTransform(), true, root ? &root->GetTransform() : nullptr);
    // One set of seen words serves the whole chain, so each word enters the key once, and the two
    // words of the prefix are not repeated. The names Shop, Shop-Title and Title_Text add SHOP,
    // TITLE and TEXT, which gives "ID_PREFAB_SHOP_TITLE_TEXT". The key rests on names and their
    // order alone: renaming or moving an object changes it.
    std::set<std::string> seen{"ID", "PREFAB"};
    std::string key = "ID_PREFAB_";
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const std::string part = Normalize(chain[i]->GetSceneObject().Name(), seen);
        if (part.empty()) continue;
        if (i != 0) key += "_";
        key += part;
    }
    return key;
}

std::string PrefabModule::LocInfo::Normalize(std::string_view locId, std::set<std::string>& elementHash) {
    std::string text(locId);
    for (char& c : text) {
        // Separators become spaces, the one character the loop below splits at. The cast to
        // unsigned char is needed because toupper is undefined for negative values, which bytes
        // beyond ASCII can have.
        if (c == '-' || c == '_') c = ' ';
        else c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    std::string joined;
    std::size_t start = 0;
    // `start` may equal the size, after a trailing separator or for an empty name; that round
    // yields an empty word, which is dropped, and ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(start, end - start);
        // insert reports whether the word is new, so a repeat within the same name is dropped too:
        // "Tab_tab-2" gives "TAB2".
        if (!word.empty() && elementHash.insert(word).second) joined += word;
        start = end + 1;
    }
    return joined;
}

bool PrefabModule::LocInfo::ShouldLocalized(const std::string* text) {
    return text != nullptr && ShouldLocalized(std::string_view(*text));
}

bool PrefabModule::LocInfo::ShouldLocalized(std::string_view text) {
    const std::string_view t = Trim(text);
    if (t.empty() || t == "-") return false;
    if (ParsesAsFloat(t)) return false;
    // One prefix character is taken off, and the rest must be a number: "x10" and "$1,000" are not
    // localized, but "+$5" is, because "$5" does not parse.
    if (std::find(NUMERIC_PREFIX.begin(), NUMERIC_PREFIX.end(), t.front()) != NUMERIC_PREFIX.end() &&
        ParsesAsFloat(t.substr(1)))
        return false;
    return true;
}

// ---- PrefabModule ----

PrefabModule* PrefabModule::Load(std::string_view id, SceneObject* parent, const Source& source) {
    if (id.empty()) {
        Log::Warning("PrefabModule:: Id shouldn't be null or empty!");
        return nullptr;
    }
    const bopper::ObjectTemplate* found = source.templates.Load(id);
    // The template is checked before it is instantiated, so a template without a module on its
    // root leaves no objects in the scene. The name must match the one given in RegisterType.
    const bool isModule =
        found && std::any_of(found->Root().components.begin(), found->Root().components.end(),
                             [](const bopper::ObjectTemplate::ComponentEntry& c) { return c.type == "PrefabModule"; });
    if (!isModule) {
        Log::Warning("Prefab module not found: " + std::string(id));
        return nullptr;
    }
    SceneObject* made = source.templates.Instantiate(*found, source.scenes, parent, source.assets);
    return made ? made->GetComponent<PrefabModule>() : nullptr;
}

IPrefabModuleLogic* PrefabModule::Logic() const {
    // The token tells whether the component still exists; without it a destroyed logic would be
    // returned as a dangling pointer.
    return _logic && _logicAlive.IsAlive() ? _logic : nullptr;
}

IPrefabModuleLogic* PrefabModule::AttachLogic(std::function<void(const std::any&)> onDataChangeCallback) {
    if (!script) return nullptr;
    // A live logic is given back untouched; the callback takes effect only in a call that
    // attaches.
    if (IPrefabModuleLogic* logic = Logic()) return logic;
    IPrefabModuleLogic* logic = nullptr;
    // The flag can come from the template, where the logic is already a component of the object,
    // or from an earlier attachment. A logic found this way is only adopted: its fields are not
    // filled and Init is not called here. If none is found, the script makes a new one.
    if (logicAttached) {
        logic = GetSceneObject().GetComponent<IPrefabModuleLogic>();
        if (!logic) Log::Warning("Something wrong - attached logic is null?");
    }
    if (!logic) logic = script->AttachLogic(*this);
    if (!logic) return nullptr;
    logicAttached = true;
    // Set only after the script has run, so Logic() still gives nullptr inside the new logic's
    // Init.
    _logic = logic;
    _logicAlive = dynamic_cast<bopper::Component&>(*logic).Token();
    if (localizeHook) {
        if (auto* localized = dynamic_cast<IPrefabModuleLocalize*>(logic)) {
            SubscribeLocalize(*localized);
            RefreshLocalize();
            // The subscription reports later changes only, so the logic is told once now to set
            // its texts for the present language.
            localized->OnLocalizeChange();
        }
    }
    // Comes after Init, so data changes made there do not reach the callback.
    if (onDataChangeCallback) logic->SetDataChangeCallback(std::move(onDataChangeCallback));
    return logic;
}

void PrefabModule::AttachRef(bopper::Component& target) {
    const ComponentType* type = RegisteredTypeOf(target);
    if (!type) {
        Log::Warning("PrefabModule:: " + GetSceneObject().Name() + " | " + target.TypeName() +
                     " is not a registered class; its fields are not filled");
        return;
    }
    // The context requires an asset store, but an empty one is enough: asset fields are refused
    // below before anything is set.
    bopper::AssetStore noAssets;
    const FieldContext context{noAssets, GetSceneObject()};
    for (const ElementInfo& slot : lstElement) {
        const std::optional<bopper::reflect::FieldKind> kind = type->KindOf(slot.id);
        // A slot without a field of the same name is skipped in silence; it can still be read
        // through GetElementT.
        if (!kind) continue;
        if (*kind != bopper::reflect::FieldKind::Object && *kind != bopper::reflect::FieldKind::ObjectList) {
            Log::Warning(std::string("Not yet supported: ") +
                         (*kind == bopper::reflect::FieldKind::Asset ? "an asset field" : "a value field") + " --> " +
                         slot.id);
            continue;
        }
        std::vector<std::string> paths;
        for (const ElementInfo::Entry& e : slot.component) {
            const SceneObject* object = e.Object();
            // Fields are set by path below the module's object, so elements that are missing or
            // lie outside it are left out. A list field can therefore be shorter than its slot.
            std::optional<std::string> path = object ? PathBelow(GetSceneObject(), *object) : std::nullopt;
            if (path) paths.push_back(std::move(*path));
        }
        if (paths.empty()) {
            // Filling a field from an empty slot would set it to nothing it can use.
            Log::Warning("PrefabModule:: " + GetSceneObject().Name() + " with elementId: " + slot.id +
                         " should not be empty []");
            continue;
        }
        // The first element for an object or component field, all of them for a list field; a
        // component field takes that component type of the element's object.
        const json value = *kind == bopper::reflect::FieldKind::Object ? json(paths.front()) : json(paths);
        std::vector<bopper::reflect::FieldError> errors;
        // The braces make a JSON object with one key, the field's name. Each slot is set on its
        // own, so an error in one does not keep the next from being filled.
        if (!type->SetFields(target, json{{slot.id, value}}, context, errors))
            for (const bopper::reflect::FieldError& e : errors)
                Log::Warning("PrefabModule:: " + GetSceneObject().Name() + " | elementId " + slot.id + " | " +
                             e.message);
    }
}

const std::map<std::string, std::any, std::less<>>& PrefabModule::GetConfig() {
    // Built on the first call and not refreshed: entries added to `config` later are not seen.
    if (!_cacheConfig) {
        _cacheConfig.emplace();
        for (const ConfigKV& kv : config) {
            // try_emplace leaves an existing entry alone. With "columns" as 3 and then 4, the map
            // keeps 3 and a warning is logged.
            if (!_cacheConfig->try_emplace(kv.key, kv.GetData()).second)
                Log::Warning("PrefabModule:: " + GetSceneObject().Name() + " | config key '" + kv.key +
                             "' is repeated; the first entry counts");
        }
    }
    return *_cacheConfig;
}

const ElementInfo* PrefabModule::FindSlot(std::string_view id) const {
    // Of slots with the same id the first wins. The pointer leads into lstElement and is valid
    // only until that list changes.
    for (const ElementInfo& slot : lstElement)
        if (slot.id == id) return &slot;
    return nullptr;
}

void PrefabModule::WarnNotFound(std::string_view id) const {
    Log::Warning(GetSceneObject().Name() + " : elementId " + std::string(id) + " not found!");
}

void PrefabModule::ErrorCast(std::string_view id, const ElementInfo::Entry& entry, std::string_view wanted) const {
    Log::Error("Can't Cast _ Element Name " + std::string(id) + " from type " + entry.TypeName() + " to " +
               std::string(wanted) + "\n " + "the element is a " + entry.TypeName() + ", not a " +
               std::string(wanted));
}

void PrefabModule::RefreshLocalize() {
    if (!localizeHook) return;
    for (const LocInfo& info : localize) {
        // Gives nullptr for a text that was destroyed, which is then skipped.
        bopper::Component* text = info.Target();
        if (!text) continue;
        if (info.locId.empty()) {
            // An empty key would blank the text in every language.
            Log::Warning("PrefabModule:: " + GetSceneObject().Name() + " | the text " +
                         text->GetSceneObject().Name() + " has no locId; it keeps its own text");
            continue;
        }
        // Both AttachLogic and OnEnable come here, so the hook can be handed a text that it
        // already watches.
        localizeHook->StartWatch(*text, info.locId);
    }
}

void PrefabModule::SubscribeLocalize(IPrefabModuleLocalize& localized) {
    auto* component = dynamic_cast<bopper::Component*>(&localized);
    IPrefabModuleLocalize* target = &localized;
    // The pair of target and listener address identifies this delegate. UnsubscribeLocalize builds
    // the same pair to remove it, so the two must change together.
    localizeHook->onLocalizeChange.Add(bopper::Delegate<void()>::FromCallable(
        target, &kLocalizeListener, [target] { target->OnLocalizeChange(); },
        component ? component->Token() : bopper::LivenessToken()));
    // Kept apart from _logic, so that the listener can be removed even when Logic() no longer
    // gives the logic.
    _subscribed = target;
}

void PrefabModule::UnsubscribeLocalize() {
    if (!_subscribed || !localizeHook) return;
    IPrefabModuleLocalize* target = _subscribed;
    // The callable is empty because only the identity counts for the removal. The target serves as
    // an address and is not followed, so it may already be destroyed.
    localizeHook->onLocalizeChange.Remove(
        bopper::Delegate<void()>::FromCallable(target, &kLocalizeListener, [] {}));
    _subscribed = nullptr;
}

void PrefabModule::Awake() {
    if (script && script->autoAttach) AttachLogic();
}

void PrefabModule::OnEnable() {
    if (!localizeHook) return;
    // Without a live logic the cast of nullptr gives nullptr, and only the texts are registered.
    if (auto* localized = dynamic_cast<IPrefabModuleLocalize*>(Logic())) SubscribeLocalize(*localized);
    RefreshLocalize();
}

void PrefabModule::OnDisable() {
    if (!localizeHook) return;
    // Goes by target alone, so StopWatch is also called for texts without a locId, which
    // RefreshLocalize did not hand over.
    for (const LocInfo& info : localize)
        if (bopper::Component* text = info.Target()) localizeHook->StopWatch(*text);
    UnsubscribeLocalize();
}

void PrefabModule::RegisterType() {
    // These names are the keys of the authored fields. The slots and the script must be read
    // before Awake runs, because attaching the logic there uses both.
    ComponentFactory::Register<PrefabModule>("PrefabModule", {
        Custom("script", &ReadScript),
        bopper::reflect::Field("config", &PrefabModule::config),
        Custom("localize", &ReadLocalize),
        Custom("lstElement", &ReadElements),
        bopper::reflect::Field("logicAttached", &PrefabModule::logicAttached),
    });
}

// ---- PrefabModuleScript ----

IPrefabModuleLogic* PrefabModuleScript::AttachLogic(PrefabModule& module) {
    const ComponentType* type = classType.Type();
    if (!type) {
        Log::Warning("PrefabModuleScript:: no logic class named '" + classType.fullTypeName + "'");
        return nullptr;
    }
    // Create puts the component on the module's own object, beside the module.
    bopper::Component* made = ComponentFactory::Create(type->Name(), module.GetSceneObject());
    if (!made) return nullptr;
    auto* logic = dynamic_cast<IPrefabModuleLogic*>(made);
    if (!logic) {
        Log::Error("PrefabModuleScript:: '" + type->Name() + "' is not a prefab module logic; it is not attached");
        // Without this the component of the wrong class would stay on the object although no logic
        // is reported.
        module.GetSceneManager().DestroyImmediate(*made);
        return nullptr;
    }
    // The fields are filled before Init, so that Init can already use the elements. With autoRef
    // off, the logic starts with its fields unfilled and AttachRef has to be called separately.
    if (autoRef) module.AttachRef(*made);
    if (autoInit) logic->Init(&module, {});
    return logic;
}

}  // namespace com::vellum
