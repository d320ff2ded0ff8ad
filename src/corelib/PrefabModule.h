// PrefabModule: a loadable object template (a piece of screen or scene) that carries what its logic
// class needs to drive it: named element slots, a small typed configuration, the texts that take
// localized text and the logic class to attach. Made from its template by path, it attaches its
// logic when it is created (if its script says so), fills the logic's fields from the slots, and
// keeps its texts registered with the shared localisation hook while it is active.
//
// Authored as a component of a template's root ("PrefabModule"):
//
//     "fields": {
//       "script": {"autoAttach": true, "autoRef": true, "autoInit": true, "classType": "ShopLogic"},
//       "config": [{"key": "columns", "value": "3", "type": 2}],          // type: ConfigKType
//       "localize": [{"locId": "ID_PREFAB_SHOP_TITLE", "target": "Panel/Title"}],  // a Text below the root
//       "lstElement": [{"id": "_title", "componentType": "Text", "component": ["Panel/Title"]}]
//     }
//
// A slot's elements are object paths below the root; with a `componentType` (a registered
// component name) each one is that component of its object, else the object itself.
//
// Holds: the static `localizeHook` (none unless the application sets one). Subscribes: the logic's
// OnLocalizeChange to the hook's `onLocalizeChange` while active.
#pragma once

#include "corelib/ElementInfo.h"
#include "corelib/IPrefabModuleDataLogic.h"
#include "corelib/IPrefabModuleLocalize.h"
#include "corelib/IPrefabModuleLogic.h"
#include "corelib/PrefabModuleLocalizeHook.h"
#include "corelib/PrefabModuleScript.h"
#include "corelib/Vlm.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflect/RawValue.h"

#include <any>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace bopper {
class AssetStore;
class SceneManager;
class Templates;
}  // namespace bopper

namespace com::vellum {

enum class ConfigKType { Boolean = 0, Float = 1, Integer = 2, String = 3 };

class PrefabModule : public bopper::Component {
public:
    // One configuration entry, kept as text with its type.
    class ConfigKV {
    public:
        std::string key;
        std::string value;
        ConfigKType type = ConfigKType::String;

        // Boolean: true for any non-empty text; Float and Integer: the number (0 when the text is
        // not one); String: the text. Another type is logged and gives nothing.
        std::any GetData() const;
        static const bopper::reflect::ClassInfo<ConfigKV>& Reflection();
    };

    // One text of the module that takes localized text.
    class LocInfo {
    public:
        // What may stand before a number that is still no text to translate (a price, a multiplier).
        static constexpr std::array<char, 5> NUMERIC_PREFIX{'-', '+', '$', 'x', 'X'};

        std::string locId;
        bopper::Component* target = nullptr;
        // Ends with the target, which may be destroyed before the module is.
        bopper::LivenessToken targetAlive;

        LocInfo() = default;
        LocInfo(std::string id, bopper::Component* text)
            : locId(std::move(id)), target(text), targetAlive(text ? text->Token() : bopper::LivenessToken()) {}
        // The target while it exists.
        bopper::Component* Target() const { return target && targetAlive.IsAlive() ? target : nullptr; }

        // Every T below `root` (itself included), in hierarchy order, as an entry: those already
        // a target in `reuse` keep their entry, new ones accepted by `validator` (all without
        // one) are appended with an empty key.
        template <class T>
        static std::vector<LocInfo> Scan(const bopper::SceneObject& root, std::vector<LocInfo> reuse = {},
                                         const std::function<bool(T&)>& validator = {});

        // A key made from the names from the top (or `root`) down to the target:
        // "ID_PREFAB_" then each name's new words; nothing without a target.
        std::optional<std::string> GetAutoId(const bopper::SceneObject* root = nullptr) const;
        // The name's words ("-" and "_" split them), upper-cased, without those in `elementHash`,
        // joined; the new words are added to `elementHash`.
        static std::string Normalize(std::string_view locId, std::set<std::string>& elementHash);
        // False for empty text, "-", a number, or a number after one of NUMERIC_PREFIX.
        static bool ShouldLocalized(const std::string* text);
        static bool ShouldLocalized(std::string_view text);
    };

    // Where modules are made from: the template loader, the scenes and the shared assets.
    struct Source {
        bopper::Templates& templates;
        bopper::SceneManager& scenes;
        bopper::AssetStore& assets;
    };

    static PrefabModuleLocalizeHook* localizeHook;

    std::optional<PrefabModuleScript> script;
    std::vector<ConfigKV> config;
    std::vector<LocInfo> localize;
    std::vector<ElementInfo> lstElement;
    bool logicAttached = false;

    // A copy of the template at `id` under `parent` (nullptr: a root of the active scene). Nothing,
    // with a warning, for an empty id or a template that is missing or has no PrefabModule on its
    // root; a broken template is logged by the loader and gives nothing.
    static PrefabModule* Load(std::string_view id, bopper::SceneObject* parent, const Source& source);

    // Attaches the logic once (step A) and gives it; later calls give the same logic.
    IPrefabModuleLogic* AttachLogic(std::function<void(const std::any&)> onDataChangeCallback = {});
    template <class T>
    T* AttachLogic(std::function<void(const std::any&)> callback = {}) {
        return dynamic_cast<T*>(AttachLogic(std::move(callback)));
    }
    IPrefabModuleLogic* Logic() const;

    // Sets the fields of `script` named like the slots (step B).
    void AttachRef(bopper::Component& script);

    // The configuration as typed values, built once; of a repeated key the first entry counts.
    const std::map<std::string, std::any, std::less<>>& GetConfig();
    // The value of `key` if it is exactly a T; else `defaultValue`.
    template <class T>
    T GetConfig(std::string_view key, T defaultValue) {
        const auto& map = GetConfig();
        auto it = map.find(key);
        if (it == map.end()) return defaultValue;
        if (const T* v = std::any_cast<T>(&it->second)) return *v;
        return defaultValue;
    }

    // The first element of slot `id` as T (a SceneObject, its Transform, or a component type).
    template <class T>
    T* GetElementT(std::string_view id, bool debugLog = true) const;
    // Every element of slot `id` as T (a missing one as nullptr); empty when there is no such slot.
    template <class T>
    std::vector<T*> GetElementsT(std::string_view id, bool debugLog = true) const;
    // GetElementT of each (output, id) pair, in order.
    template <class... Rest>
    void GetElements(Rest&&... pairs) const {
        static_assert(sizeof...(Rest) % 2 == 0 && sizeof...(Rest) >= 4 && sizeof...(Rest) <= 24,
                      "GetElements takes 2 to 12 pairs of output and id");
        GetElementsFrom(std::forward<Rest>(pairs)...);
    }

    template <class T>
    IPrefabModuleDataLogic<T>* GetLogicT() const {
        return dynamic_cast<IPrefabModuleDataLogic<T>*>(Logic());
    }
    // Calls the logic's SetData; false (with a warning) when it has no logic for T.
    template <class T>
    bool SetLogicData(const T& data) {
        if (IPrefabModuleDataLogic<T>* l = GetLogicT<T>()) {
            l->SetData(data);
            return true;
        }
        bopper::Log::Warning("PrefabModule:: " + GetSceneObject().Name() + " has no logic for the data " +
                             bopper::reflect::TypeNameOf<T>());
        return false;
    }
    // The logic's data; nothing when it has no logic for T.
    template <class T>
    std::optional<T> GetLogicData() {
        if (IPrefabModuleDataLogic<T>* l = GetLogicT<T>()) return l->GetData();
        return std::nullopt;
    }

    // Hands every text with a target and a key to the hook.
    void RefreshLocalize();
    void CleanUp() {}

    static void RegisterType();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    const ElementInfo* FindSlot(std::string_view id) const;
    void SubscribeLocalize(IPrefabModuleLocalize& localize);
    void UnsubscribeLocalize();
    void WarnNotFound(std::string_view id) const;
    void ErrorCast(std::string_view id, const ElementInfo::Entry& entry, std::string_view wanted) const;

    template <class T>
    static T* As(const ElementInfo::Entry& entry) {
        if constexpr (std::is_same_v<T, bopper::SceneObject>) return entry.Object();
        else if constexpr (std::is_same_v<T, bopper::Transform>)
            return entry.Object() ? &entry.Object()->GetTransform() : nullptr;
        else return dynamic_cast<T*>(entry.Component());
    }

    void GetElementsFrom() const {}
    template <class T, class Id, class... Rest>
    void GetElementsFrom(T*& out, Id&& id, Rest&&... rest) const {
        out = GetElementT<T>(std::string_view(id), true);
        GetElementsFrom(std::forward<Rest>(rest)...);
    }

    IPrefabModuleLogic* _logic = nullptr;
    bopper::LivenessToken _logicAlive;
    IPrefabModuleLocalize* _subscribed = nullptr;
    std::optional<std::map<std::string, std::any, std::less<>>> _cacheConfig;
};

template <class T>
T* PrefabModule::GetElementT(std::string_view id, bool debugLog) const {
    const ElementInfo* slot = FindSlot(id);
    if (!slot) {
        if (debugLog) WarnNotFound(id);
        return nullptr;
    }
    if (slot->component.empty() || slot->component.front().IsMissing()) return nullptr;
    const ElementInfo::Entry& first = slot->component.front();
    T* typed = As<T>(first);
    if (!typed && debugLog) ErrorCast(id, first, bopper::reflect::TypeNameOf<T>());
    return typed;
}

template <class T>
std::vector<T*> PrefabModule::GetElementsT(std::string_view id, bool debugLog) const {
    const ElementInfo* slot = FindSlot(id);
    if (!slot) {
        if (debugLog) WarnNotFound(id);
        return {};
    }
    if (slot->component.empty() && debugLog)
        bopper::Log::Warning(GetSceneObject().Name() + " with elementId: " + std::string(id) + " should not be empty []");
    std::vector<T*> result;
    result.reserve(slot->component.size());
    for (std::size_t i = 0; i < slot->component.size(); ++i) {
        const ElementInfo::Entry& e = slot->component[i];
        if (e.IsMissing() && debugLog)
            bopper::Log::Warning(GetSceneObject().Name() + " with elementId " + std::string(id) +
                                 " has null element at index: " + std::to_string(i));
        result.push_back(e.IsMissing() ? nullptr : As<T>(e));
    }
    return result;
}

template <class T>
std::vector<PrefabModule::LocInfo> PrefabModule::LocInfo::Scan(const bopper::SceneObject& root,
                                                                std::vector<LocInfo> reuse,
                                                                const std::function<bool(T&)>& validator) {
    static_assert(std::is_base_of_v<bopper::Component, T>, "texts are components");
    std::vector<LocInfo> result = std::move(reuse);
    const std::size_t known = result.size();
    for (T* text : Vlm::GetComponentsInChildren<T>(root)) {
        bool present = false;
        for (std::size_t i = 0; i < known && !present; ++i) present = result[i].target == text;
        if (present) continue;
        if (validator && !validator(*text)) continue;
        result.push_back(LocInfo{"", text});
    }
    return result;
}

}  // namespace com::vellum
