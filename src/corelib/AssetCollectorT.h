// AssetCollectorT: a collector of engine objects, held by pointer; an item's id is the object's
// name, and a null pointer is a missing item.
#pragma once

#include "corelib/CollectorT.h"

#include <optional>
#include <string>

namespace com::vellum {

template <class Ptr>
class AssetCollectorT : public CollectorT<Ptr> {
public:
    using CollectorT<Ptr>::CollectorT;
    std::optional<std::string> GetId(const Ptr& item) const override {
        if (!item) return std::nullopt;
        return std::string(item->Name());
    }
};

}  // namespace com::vellum
