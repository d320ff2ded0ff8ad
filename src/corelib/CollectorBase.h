// CollectorBase: a stored asset that holds a list of items and finds them by a text id; the typed
// collectors (CollectorT) build on it.
#pragma once

#include "engine/assets/Asset.h"

#include <string>

namespace com::vellum {

class CollectorBase : public bopper::Asset {
public:
    explicit CollectorBase(std::string name = {}) : bopper::Asset(std::move(name)) {}
    // Rebuilds the lookup caches; nothing to rebuild here.
    virtual void Refresh() {}
};

}  // namespace com::vellum
