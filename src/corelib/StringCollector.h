// StringCollector: a list of texts, each its own id.
#pragma once

#include "corelib/CollectorT.h"

namespace com::vellum {

class StringCollector : public CollectorT<std::string> {
public:
    using CollectorT::CollectorT;
    std::string_view TypeName() const override { return "StringCollector"; }
    std::optional<std::string> GetId(const std::string& item) const override { return item; }
};

}  // namespace com::vellum
