// Vlm: small utilities — single-line TSV readers with typed outputs, a line writer, a
// timestamp, the data-folder paths, a list-to-map helper and walks over scene objects.
#pragma once

#include "corelib/TSV.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/RawValue.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace com::vellum {

class Vlm {
public:
    // Reads N cells (2 to 10) of one line in order from `stIndex` into the outputs; true only if
    // every cell read. Every cell is attempted even after a failure. False for an empty text.
    template <class... T>
        requires(sizeof...(T) >= 2 && sizeof...(T) <= 10)
    static bool TryParseTSV(std::string_view source, int stIndex, T*... out) {
        if (source.empty()) return false;
        int position = stIndex;
        bool all = true;
        ((all = TSV::ParseField(source, position, *out) && all), ...);
        return all;
    }
    template <class... T>
        requires(sizeof...(T) >= 2 && sizeof...(T) <= 10)
    static bool TryParseTSV(std::string_view source, T*... out) {
        return TryParseTSV(source, 0, out...);
    }

    // Each item's display text followed by a tab (also after the last).
    template <class... A>
    static std::string ToTSV(const A&... data) {
        std::string line;
        ((line += DisplayText(data), line += TSV::TAB), ...);
        return line;
    }

    // Whole seconds from 1 January 2010, 00:00, to now, both in local time.
    static int SecondsTS();

    // The running application's temporary (or persistent) data folder joined with `path`
    // (created when `createDir` is set), then with `fileName`.
    static std::string GetTempPath(std::string_view path, std::string_view fileName, bool createDir);
    static std::string GetPersistentPath(std::string_view path, std::string_view fileName, bool createDir);
    static std::string GetTemp(std::string_view path, std::string_view fileName, bool createDir) {
        return GetTempPath(path, fileName, createDir);
    }
    static std::string GetPersistent(std::string_view path, std::string_view fileName, bool createDir) {
        return GetPersistentPath(path, fileName, createDir);
    }

    // A map of the list's items by key: missing items (null) and missing keys (nothing) are
    // skipped, and the first item of a key wins.
    template <class K, class Item, class F>
    static std::map<K, Item> ToDictionary(const std::vector<Item>& list, F&& FuncGetKey) {
        std::map<K, Item> map;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Item& item = list[i];
            if constexpr (std::is_pointer_v<Item> || requires { static_cast<bool>(item); }) {
                if (!item) continue;
            }
            std::optional<K> key = FuncGetKey(item, static_cast<int>(i));
            if (!key) continue;
            map.try_emplace(std::move(*key), item);
        }
        return map;
    }

    // The ancestors of `child`, from the topmost down, stopping after `root` (or at the top);
    // with `includeMe`, `child` itself last.
    static std::vector<bopper::Transform*> GetParents(bopper::Transform& child, bool includeMe,
                                                      const bopper::Transform* root = nullptr);

    // The first component of the object that is (or derives from, or implements) T.
    template <class T>
    static T* GetComponent(const bopper::SceneObject& t) {
        return t.GetComponent<T>();
    }
    // Every component that is T, of the object and then of its children in order, depth first.
    template <class T>
    static std::vector<T*> GetComponentsInChildren(const bopper::SceneObject& t) {
        std::vector<T*> found;
        Collect(t, found);
        return found;
    }

private:
    template <class T>
    static void Collect(const bopper::SceneObject& t, std::vector<T*>& found) {
        for (T* c : t.GetComponents<T>()) found.push_back(c);
        for (const bopper::SceneObject* child : t.Children()) Collect(*child, found);
    }

    template <class A>
    static std::string DisplayText(const A& value) {
        if constexpr (std::is_convertible_v<const A&, std::string_view>) return std::string(std::string_view(value));
        else if constexpr (std::is_same_v<A, bool>) return value ? "True" : "False";
        else if constexpr (std::is_integral_v<A>) return std::to_string(value);
        else if constexpr (std::is_floating_point_v<A>) return bopper::reflect::NumberText(value);
        else return bopper::reflect::DisplayText(bopper::reflect::Box(value));
    }
};

}  // namespace com::vellum
