// Authoring helpers: what the content author's tool does once when an asset is
// made — one child asset per mirrored field, each linked to its parent.
#pragma once

#include "engine/assets/AssetStore.h"
#include "variables/NumberAssets.h"
#include "variables/VClassAssetT.h"
#include "variables/VEvent.h"
#include "variables/VRefKinds.h"

namespace ember::va2 {

// Creates (in `store`) the child assets of `asset`, named "<asset>.<field>", each with its
// own change event "<asset>.<field>.onChange" and the field's default value, and gives
// the class asset its own event.
// The run time never adds children; call this when assembling the assets.
template <class T>
void CreateChildAssets(VClassAssetT<T>& asset, bopper::AssetStore& store) {
    using bopper::reflect::FieldType;
    if (!asset.onChange) asset.onChange = &store.GetOrCreate<VEvent>(asset.Name() + ".onChange");
    VClass<T> scan;
    scan.Scan();
    const T defaults{};
    for (const auto* field : scan.Ordered()) {
        const std::string name = asset.Name() + "." + field->name;
        VAsset* child = nullptr;
        switch (field->type) {
            case FieldType::Bool: child = &store.GetOrCreate<BoolAsset>(name); break;
            case FieldType::Int: child = &store.GetOrCreate<IntAsset>(name); break;
            case FieldType::Float: child = &store.GetOrCreate<FloatAsset>(name); break;
            case FieldType::Double: child = &store.GetOrCreate<DoubleAsset>(name); break;
            case FieldType::String: child = &store.GetOrCreate<StringAsset>(name); break;
            case FieldType::Reference:
                if (field->valueType == typeid(ObjectLink<bopper::Transform>)) child = &store.GetOrCreate<VRef_Transform>(name);
                else if (field->valueType == typeid(ObjectLink<bopper::Component>)) child = &store.GetOrCreate<VRef_Behaviour>(name);
                else if (field->valueType == typeid(ObjectLink<bopper::Animator>)) child = &store.GetOrCreate<VRef_Animator>(name);
                else continue;
                break;
            case FieldType::Other: continue;
        }
        // A new child starts from the field's default, so a fresh instance reports nothing.
        child->SetRawValue(field->get(defaults), false, false, false);
        child->parent = &asset;
        child->idFromParent = field->name;
        if (!child->onChange) child->onChange = &store.GetOrCreate<VEvent>(name + ".onChange");
        asset.container.children.push_back(child);
    }
}

}  // namespace ember::va2
