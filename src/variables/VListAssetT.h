// VListAssetT: a shared list of values held by an asset. The list is one object: setting
// `Value` to another list is always a change, to the list it holds never is; elements changed
// through the indexer are reported only when the caller finishes the edit
// (FinishEditValueDirectly). Reads and writes its elements as a JSON array.
#pragma once

#include "engine/reflect/ClassInfo.h"
#include "engine/resources/JsonDocument.h"
#include "variables/VAssetT.h"

#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ember::va2 {

template <class T>
class VListAssetT : public VAssetT<std::shared_ptr<std::vector<T>>>, public IListAssetT {
public:
    using List = std::vector<T>;
    using Base = VAssetT<std::shared_ptr<List>>;

    // The record the list is wrapped in for JSON.
    struct Wrapper {
        List data;
    };

    // The list; an asset without one gets a new empty list first.
    List& GetList() const {
        // Made on first read, as a stored asset without a list would be; assets are never const objects.
        auto& value = const_cast<VListAssetT*>(this)->_value;
        if (!value) value = std::make_shared<List>();
        return *value;
    }
    RawValue GetRawValue() const override {
        GetList();
        return bopper::reflect::Box(this->_value);
    }

    // Lists are the same when they are the same list object.
    bool IsEqualT(const std::shared_ptr<List>& v1, const std::shared_ptr<List>& v2) override { return v1 == v2; }

    // The element, changed in place without a report.
    T& Item(std::size_t index) { return GetList().at(index); }
    const T& Item(std::size_t index) const { return GetList().at(index); }
    void Item(std::size_t index, T value) { GetList().at(index) = std::move(value); }
    int Count() const { return static_cast<int>(GetList().size()); }

    // The JSON array of the elements ("[]" when empty).
    std::string ToJson() {
        nlohmann::json array;
        bopper::reflect::WriteValue(GetList(), array);
        return array.dump();
    }

    // Reads the elements from a JSON array (read as the "data" field of a wrapping record) and
    // stores them, always reported. On bad text: a warning naming the asset, false, the list kept.
    bool FromJson(std::optional<std::string_view> data) {
        const std::string wrapped = "{\"data\":" + std::string(data.value_or("null")) + "}";
        std::shared_ptr<List> list;
        std::string failure;
        try {
            const nlohmann::json document = bopper::JsonDocument::Parse(wrapped);
            auto read = std::make_shared<List>();
            if (const auto it = document.find("data"); it != document.end()) bopper::reflect::ReadValue(*it, *read);
            list = std::move(read);
        } catch (const bopper::reflect::JsonError& e) {
            failure = e.Message();
        } catch (const std::exception& e) {
            failure = e.what();
        }
        if (!list) {
            this->LogWarning("Invalid Json Array format for: " + this->variableName() + "\n" + failure + "\n\n" +
                             bopper::JsonDocument::Printable(wrapped));
            return false;
        }
        this->_value = std::move(list);
        this->FinishEditValueDirectly();
        return true;
    }

    std::string_view TypeName() const override { return "VListAssetT"; }
};

// The list of a possibly missing asset: its list, or none.
template <class T>
std::vector<T>* ListOf(const VListAssetT<T>* asset) {
    return asset ? &asset->GetList() : nullptr;
}

// A list asset read from and written to text as JSON.
template <class T>
class VListAssetJson : public VListAssetT<T>, public virtual ISupportJson {
public:
    bool FromJson(std::optional<std::string_view> json) override { return VListAssetT<T>::FromJson(json); }
    std::string ToJson() override { return VListAssetT<T>::ToJson(); }
    std::string_view TypeName() const override { return "VListAssetJson"; }
};

}  // namespace ember::va2
