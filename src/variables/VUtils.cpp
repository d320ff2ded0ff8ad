// The mirrored-field map and the guarded trigger.
#include "variables/VUtils.h"

#include "engine/log/Log.h"
#include "variables/VEvent.h"
#include "variables/VRefKinds.h"

#include <exception>
#include <unordered_set>

namespace ember::va2 {

const std::map<std::type_index, std::string>& VUtils::TypeAssetTMap() {
    // Keyed by the exact field type, so references match as ObjectLink<T>, not as T or a pointer
    // to it.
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

// The range from tab to CR also covers LF, vertical tab and form feed, so the CR of a CRLF line
// end is trimmed away.
bool White(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && White(s.front())) s.remove_prefix(1);
    while (!s.empty() && White(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

// Entries keep the order of their lines, and the first line of a key wins. With ':' as delimiter,
// "a: b:c" gives the key "a" and the value "bc".
std::vector<std::pair<std::string, std::string>> VUtils::ReadKJson(std::string_view kjson, char delimiter) {
    std::vector<std::pair<std::string, std::string>> entries;
    // Keys as views of the text, which outlives the call.
    std::unordered_set<std::string_view> keys;
    std::size_t pos = 0;
    while (pos < kjson.size()) {
        std::size_t eol = kjson.find(EOL, pos);
        if (eol == std::string_view::npos) eol = kjson.size();
        const std::string_view line = kjson.substr(pos, eol - pos);
        // Steps over the line end; after a last line without one, this passes the size and ends
        // the loop.
        pos = eol + 1;
        const std::size_t at = line.find(delimiter);
        // Without a delimiter `at` is npos, so the whole line becomes the key and its value stays
        // empty. A blank line counts as an empty key, so the first one yields an entry too.
        const std::string_view key = Trimmed(line.substr(0, at));
        // A later line of the same key is dropped whole.
        if (!keys.insert(key).second) continue;
        std::string value;
        if (at != std::string_view::npos) {
            const std::string_view rest = line.substr(at + 1);
            value.reserve(rest.size());
            for (const char c : rest)
                if (c != delimiter) value += c;
        }
        entries.emplace_back(std::string(key), std::string(Trimmed(value)));
    }
    return entries;
}

// A throwing listener ends the trigger early: the listeners after it are not called, and the
// once-listeners stay registered until a trigger completes.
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
