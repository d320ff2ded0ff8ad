// The small interfaces that variable assets implement, so code can treat assets
// by capability (readable as a number, readable from text, has child assets).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ember::va2 {

class VAsset;

// An asset whose value is mirrored by child assets.
class IParentAsset {
public:
    virtual ~IParentAsset() = default;
    virtual void OnChildAssetChange(VAsset* child) = 0;
    virtual void CopyChangesToChildren() = 0;
};

class IInit {
public:
    virtual ~IInit() = default;
    virtual void Init() = 0;
};

// The value can be read from and written to text. `json` may be none (std::nullopt).
class ISupportJson {
public:
    virtual ~ISupportJson() = default;
    virtual bool FromJson(std::optional<std::string_view> json) = 0;
    virtual std::string ToJson() = 0;
};

class ISupportTSV {
public:
    virtual ~ISupportTSV() = default;
    virtual bool FromTSV(std::string_view tsv) = 0;
    virtual std::string ToTSV() = 0;
};

class ISupportTSVLine {
public:
    virtual ~ISupportTSVLine() = default;
    virtual void FromTSVLine(std::string_view tsv, int stIndex, int edIndex) = 0;
};

// Marks single-value primitive assets.
class IPrimityT : public virtual ISupportJson {};
// Marks class-typed assets.
class IClassAssetT : public virtual ISupportJson {};
// Marks list assets.
class IListAssetT {
public:
    virtual ~IListAssetT() = default;
};

class IFloat {
public:
    virtual ~IFloat() = default;
    virtual float floatValue() const = 0;
};

class IInt {
public:
    virtual ~IInt() = default;
    virtual int intValue() const = 0;
};

}  // namespace ember::va2
