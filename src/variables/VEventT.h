// VEventT: an event with a payload that listeners read from `data` when called.
#pragma once

#include "variables/VEvent.h"

namespace ember::va2 {

template <class T>
class VEventT : public VEvent {
public:
    T data{};

    void SetData(T newData, bool triggerEvent) {
        data = std::move(newData);
        if (triggerEvent) Trigger();
    }

    std::string_view TypeName() const override { return "VEventT"; }
};

}  // namespace ember::va2
