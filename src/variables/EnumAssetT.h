// EnumAssetT: an asset holding an enumeration value, with an optional event per
// value that is triggered whenever the asset reports a change into that value.
#pragma once

#include "variables/VAssetT.h"
#include "variables/VEvent.h"

#include <map>
#include <string>

namespace ember::va2 {

template <class T>
class EnumAssetT : public VAssetT<T>, public IInt {
public:
    std::map<T, VEvent*> enumDict;

    bool IsEqualT(const T& v1, const T& v2) override { return static_cast<long long>(v1) == static_cast<long long>(v2); }
    int intValue() const override { return static_cast<int>(this->_value); }

    // The first attachment for a value wins.
    void AttachHandler(T enumValue, VEvent* evt) {
        if (evt && !enumDict.contains(enumValue)) enumDict.emplace(enumValue, evt);
    }

    void TriggerHandler(T enumValue) {
        if (auto it = enumDict.find(enumValue); it != enumDict.end() && it->second) it->second->Trigger();
    }

    void SetupListener(VEvent* evt, std::string_view eventName, T enumValue, const VEvent::Callback& handler, bool isAdd) {
        (void)enumValue;
        if (!evt) {
            this->LogWarning(this->ToString() + " Event <" + std::string(eventName) + "> not yet enabled! ");
            return;
        }
        if (isAdd) evt->AddListener(handler, false);
        else evt->RemoveListener(handler);
    }

    void TriggerChange(bool bubble) override {
        VAssetT<T>::TriggerChange(bubble);
        TriggerHandler(this->_value);
    }

    std::string_view TypeName() const override { return "EnumAssetT"; }
};

}  // namespace ember::va2
