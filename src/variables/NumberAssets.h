// The typed single-value assets: IntAsset, FloatAsset, DoubleAsset, BoolAsset,
// StringAsset and ColorAsset. Numbers read and write their shortest text.
#pragma once

#include "variables/VAssetT.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ember::va2 {

// Parses the whole text (surrounding blanks allowed) as a number of the type; nothing on failure.
std::optional<std::int32_t> ParseInt32(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

// A number truncated toward zero; values beyond the int range give its nearest end, NaN gives 0.
int TruncateToInt(double value);

class IntAsset : public VAssetT<std::int32_t>, public IFloat, public IInt, public IPrimityT {
public:
    bool IsEqualT(const std::int32_t& v1, const std::int32_t& v2) override { return v1 == v2; }
    float floatValue() const override { return static_cast<float>(_value); }
    int intValue() const override { return _value; }
    bool FromJson(std::optional<std::string_view> json) override;
    std::string ToJson() override { return std::to_string(_value); }
    // At the ends of the range the value wraps around.
    IntAsset& operator++() { SetValue(static_cast<std::int32_t>(static_cast<std::uint32_t>(_value) + 1u)); return *this; }
    IntAsset& operator--() { SetValue(static_cast<std::int32_t>(static_cast<std::uint32_t>(_value) - 1u)); return *this; }
    std::string_view TypeName() const override { return "IntAsset"; }
};

class FloatAsset : public VAssetT<float>, public IFloat, public IInt, public IPrimityT {
public:
    bool IsEqualT(const float& v1, const float& v2) override { return v1 == v2; }
    float floatValue() const override { return _value; }
    int intValue() const override { return TruncateToInt(_value); }
    bool FromJson(std::optional<std::string_view> json) override;
    std::string ToJson() override { return bopper::reflect::NumberText(_value); }
    FloatAsset& operator++() { SetValue(_value + 1); return *this; }
    FloatAsset& operator--() { SetValue(_value - 1); return *this; }
    std::string_view TypeName() const override { return "FloatAsset"; }
};

class DoubleAsset : public VAssetT<double>, public IFloat, public IInt, public IPrimityT {
public:
    bool IsEqualT(const double& v1, const double& v2) override { return v1 == v2; }
    float floatValue() const override { return static_cast<float>(_value); }
    int intValue() const override { return TruncateToInt(_value); }
    bool FromJson(std::optional<std::string_view> json) override;
    std::string ToJson() override { return bopper::reflect::NumberText(_value); }
    DoubleAsset& operator++() { SetValue(_value + 1); return *this; }
    DoubleAsset& operator--() { SetValue(_value - 1); return *this; }
    std::string_view TypeName() const override { return "DoubleAsset"; }
};

class BoolAsset : public VAssetT<bool>, public IPrimityT {
public:
    bool IsEqualT(const bool& v1, const bool& v2) override { return v1 == v2; }
    // "true" or "1" in any case is true, anything else (none too) false; always stored and
    // reported, except on a read-only asset (see StoreReadValue).
    bool FromJson(std::optional<std::string_view> json) override;
    std::string ToJson() override { return _value ? "true" : "false"; }
    std::string_view TypeName() const override { return "BoolAsset"; }
};

// A string that may be none (std::nullopt).
class StringAsset : public VAssetT<std::optional<std::string>>, public IPrimityT {
public:
    bool notNull = false;
    bool notEmpty = false;

    bool IsEqualT(const std::optional<std::string>& v1, const std::optional<std::string>& v2) override {
        return v1 == v2;
    }
    bool FromJson(std::optional<std::string_view> json) override;
    // The value itself, unquoted; none reads as the empty text.
    std::string ToJson() override { return _value.value_or(std::string()); }
    std::string_view TypeName() const override { return "StringAsset"; }
};

struct Color {
    float r = 0, g = 0, b = 0, a = 0;
};

// A colour value, equal when all four components are. It has no text form: reading fails
// and writing gives the empty text, each with a warning.
class ColorAsset : public VAssetT<Color>, public virtual ISupportJson {
public:
    bool IsEqualT(const Color& v1, const Color& v2) override {
        return v1.r == v2.r && v1.g == v2.g && v1.b == v2.b && v1.a == v2.a;
    }
    bool FromJson(std::optional<std::string_view> json) override;
    std::string ToJson() override;
    std::string_view TypeName() const override { return "ColorAsset"; }
};

}  // namespace ember::va2
