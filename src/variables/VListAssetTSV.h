// VListAssetTSV: a list asset whose elements read themselves from the lines of a table
// (the first line is its header) and write themselves one per line.
#pragma once

#include "variables/VListAssetT.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace ember::va2 {

template <class T>
class VListAssetTSV : public VListAssetT<T>, public ISupportTSV {
    static_assert(std::is_base_of_v<ISupportTSV, T>, "the elements read themselves from a line");

public:
    // Every line after the header becomes an element if it accepts its line; the new list
    // replaces the old one and is reported. A line break is CR, LF or any run of them.
    bool FromTSV(std::string_view tsv) override {
        auto list = std::make_shared<typename VListAssetT<T>::List>();
        bool header = true;
        std::size_t i = 0;
        const std::size_t n = tsv.size();
        while (i < n) {
            while (i < n && (tsv[i] == '\r' || tsv[i] == '\n')) ++i;
            if (i >= n) break;
            std::size_t end = i;
            while (end < n && tsv[end] != '\r' && tsv[end] != '\n') ++end;
            if (header) {
                header = false;
            } else {
                T element{};
                if (element.FromTSV(tsv.substr(i, end - i))) list->push_back(std::move(element));
            }
            i = end;
        }
        this->SetValue(std::move(list));
        return true;
    }

    // Each element's line followed by a line break; no header line (so the text reads back
    // through FromTSV only behind a header).
    std::string ToTSV() override {
        std::string text;
        for (T& element : this->GetList()) {
            text += element.ToTSV();
            text += '\n';
        }
        return text;
    }

    std::string_view TypeName() const override { return "VListAssetTSV"; }
};

}  // namespace ember::va2
