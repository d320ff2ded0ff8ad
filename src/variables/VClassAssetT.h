// VClassAssetT: an asset holding an instance of a plain data class T, whose fields
// are mirrored by child assets. A set pushes every changed field into its child
// (which reports it), then reports the class asset; a child set is written back
// into the instance and reported up.
#pragma once

#include "engine/log/Log.h"
#include "engine/resources/JsonDocument.h"
#include "variables/VAssetT.h"
#include "variables/VClass.h"
#include "variables/VContainer.h"

#include <memory>
#include <string>

namespace ember::va2 {

template <class T>
class VClassAssetT : public VAssetT<std::shared_ptr<T>>, public IParentAsset, public IClassAssetT, public IInit {
public:
    using Base = VAssetT<std::shared_ptr<T>>;

    std::unique_ptr<VClass<T>> classInfo;  // built on first need
    VContainer container;
    float labelWPercent = 0.5f;

    void Init() override {
        classInfo = std::make_unique<VClass<T>>();
        classInfo->Scan();
    }

    VContainer& GetContainer() { return container; }

    // Class values are the same when they are the same instance.
    bool IsEqualT(const std::shared_ptr<T>& v1, const std::shared_ptr<T>& v2) override { return v1 == v2; }

    void CopyClassValue2Asset() {
        if (!classInfo) Init();
        const std::shared_ptr<T>& value = this->_value;
        if (!value) return;
        for (const auto* field : classInfo->Ordered()) {
            VAsset* child = container.GetChild(field->name);
            if (!child) continue;
            child->SetRawValue(field->get(*value), true, false, true);
        }
    }

    void CopyAssetValue2Class() {
        if (!classInfo) Init();
        if (!this->_value) return;
        for (VAsset* child : container.children) {
            if (child) classInfo->SetFieldValue(child->idFromParent, *this->_value, child->rawValue());
        }
    }

    virtual void OnChildAssetChange(VAsset* child) override {
        if (!classInfo) Init();
        if (!this->_value || !child) return;
        classInfo->SetFieldValue(child->idFromParent, *this->_value, child->rawValue());
        this->TriggerChange(true);
    }

    virtual void CopyChangesToChildren() override { CopyClassValue2Asset(); }

    // Reads a new instance; it is always stored and reported, without bubbling. Only the
    // reading is guarded: a listener's failure during the report reaches the caller.
    virtual bool FromJson(std::optional<std::string_view> json) override {
        std::shared_ptr<T> instance;
        std::string failure;
        try {
            auto parsed = bopper::JsonDocument::Parse(json.value_or(std::string_view("null")));
            instance = std::make_shared<T>(bopper::reflect::FromJson<T>(parsed));
        } catch (const bopper::reflect::JsonError& e) {
            failure = e.Message();
        } catch (const std::exception& e) {
            failure = e.what();
        }
        if (!instance) {
            // The text is quoted only in part: it may be big, and anything but printable.
            this->LogWarning("Invalid json for: " + this->variableName() + "\n" + failure + "\n\n" +
                             bopper::JsonDocument::Printable(json.value_or(std::string_view())));
            return false;
        }
        // False only for a read-only asset, which keeps its value and warns.
        return this->SetValue(std::move(instance), false, false, true);
    }

    virtual std::string ToJson() override {
        if (!this->_value) return "null";
        return bopper::reflect::ToJson(*this->_value).dump();
    }

    // Authoring hook.
    bool DestroyChild(VAsset* child) {
        bopper::Log::Info((child ? child->Name() : std::string("null")) + " : being destroyed!");
        return true;
    }

    IParentAsset* AsParentAsset() override { return this; }
    std::string_view TypeName() const override { return "VClassAssetT"; }
};

}  // namespace ember::va2
