// The mirrored-field map and the guarded trigger.
#include "variables/VUtils.h"

#include "engine/log/Log.h"
#include "variables/VEvent.h"
#include "variables/VRefKinds.h"

#include <exception>
#include <unordered_set>

namespace ember::va2 {

const std::map<std::type_index, std::string>& VUtils::TypeAssetTMap() {
    static const std::map<std::type_index, std::string> map{
        {typeid(bool), "BoolAsset"},
        {typeid(float), "FloatAsset"},
        {typeid(double), "DoubleAsset"},
        {typeid(std::int32_t), "IntAsset"},
        {typeid(std::string), "StringAsset"},
        {typeid(ObjectLink<bopper::Transform>), "VRef_Transform"},
        {typeid(ObjectLink<bopper::Component>), "VRef_Behaviour"},
        {typeid(ObjectLink<bopper::Animator>), "VRef_Animator"},
    };
    return map;
}

namespace {

std::string Trimmed(const std::string& s) {
    auto white = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::size_t st = 0, ed = s.size();
    while (st < ed && white(s[st])) ++st;
    while (ed > st && white(s[ed - 1])) --ed;
    return s.substr(st, ed - st);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> VUtils::ReadKJson(std::string_view kjson, char delimiter) {
    std::vector<std::pair<std::string, std::string>> entries;
    std::unordered_set<std::string> keys;
    std::string key, value;
    bool valueMode = false;
    auto endEntry = [&] {
        std::string k = Trimmed(key);
        if (keys.insert(k).second) entries.emplace_back(std::move(k), Trimmed(value));
        key.clear();
        value.clear();
        valueMode = false;
    };
    for (std::size_t i = 0; i < kjson.size(); ++i) {
        const char c = kjson[i];
        if (c == EOL) {
            endEntry();
            continue;
        }
        if (!valueMode) {
            if (c == delimiter) valueMode = true;
            else key += c;
        } else if (c != delimiter) {
            value += c;
        }
        if (i + 1 == kjson.size()) endEntry();  // the last line needs no line break
    }
    return entries;
}

void VUtils::SafeTrigger(VEvent* evt) {
    if (!evt) return;
    try {
        evt->Trigger();
    } catch (const std::exception& e) {
        bopper::Log::Warning(std::string("Exception: ") + e.what());
    } catch (...) {
        bopper::Log::Warning("Exception: unknown failure");
    }
}

}  // namespace ember::va2
