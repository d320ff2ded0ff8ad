// ObjectTemplate: an object template ("prefab") parsed from its JSON document: a tree of objects,
// each with its local transform and the components to add, by registered type name, with their
// field values. Templates (Templates.h) loads, caches and instantiates them.
//
// The document, one object (every key optional unless noted):
//
//     {
//       "name": "FlyingArrow_L",       // string; the root defaults to the last part of its resource
//                                      // path, a child must have one; "/" is not allowed in names
//       "active": true,                // bool, default true: the object's own active flag
//       "transform": {                 // local to the parent
//         "position": [0, 0, 0],       // [x, y, z] numbers, default [0, 0, 0]
//         "rotation": [0, 180, 0],     // Euler degrees, default [0, 0, 0]
//         "scale": [1, 1, 1]           // default [1, 1, 1]
//       },
//       "components": [                // added in this order
//         {
//           "type": "FlyingArrow",     // string, required: the name registered with ComponentFactory
//           "enabled": true,           // bool, default true
//           "fields": {                // field name -> value (see ComponentFactory.h); fields
//                                      // left out keep the component's own defaults
//             "_sustainLengthOffset": 0.73,
//             "match": "MatchData",        // an asset field: the asset's name
//             "_longBarRenderer": "Tail"   // an object field: a path below the root ("" the root)
//           }
//         }
//       ],
//       "children": [ { "name": "Tail", ... } ]   // objects of the same form, in order
//     }
//
// Any other key is an error (a misspelt "children" would otherwise drop a whole subtree
// silently). Problems are named by JSON path: "$" is the document, "$.children[1].components[0]
// .fields.speed" a field of the first component of the second child.
#pragma once

#include "engine/core/Vector3.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bopper {

class ObjectTemplate {
public:
    struct ComponentEntry {
        std::string type;
        bool enabled = true;
        nlohmann::json fields = nlohmann::json::object();
        std::string jsonPath;  // "$.components[0]"
    };

    struct Node {
        std::string name;
        bool active = true;
        Vector3 position{0.0f, 0.0f, 0.0f};
        Vector3 rotation{0.0f, 0.0f, 0.0f};
        Vector3 scale{1.0f, 1.0f, 1.0f};
        std::vector<ComponentEntry> components;
        std::vector<Node> children;
        std::string jsonPath;  // "$", "$.children[0]"
    };

    // The template of `document`, which was loaded from `resourcePath`. Every problem in the document
    // is logged as an error, "[Templates] | Load | '<resourcePath>' | <JSON path> | <problem>", and
    // any problem gives nothing. Component types and field values are checked at instantiation,
    // where the registry and the assets are known.
    static std::optional<ObjectTemplate> Parse(const nlohmann::json& document, std::string resourcePath);

    const std::string& ResourcePath() const { return _resourcePath; }
    // The root object's name: the name instances get, and the id of a pool made from the template.
    const std::string& Name() const { return _root.name; }
    const Node& Root() const { return _root; }
    // Objects in the tree, the root included.
    std::size_t ObjectCount() const { return _objectCount; }

private:
    std::string _resourcePath;
    Node _root;
    std::size_t _objectCount = 0;
};

}  // namespace bopper
