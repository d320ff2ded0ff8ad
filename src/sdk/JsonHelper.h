// JsonHelper: JSON text to and from reflected records through the engine's serializer; an array
// travels wrapped in an object, {"notes": [ ... ]}. Bad text is reported in the log and gives the
// neutral value; nothing throws past these calls.
#pragma once

#include "engine/log/Log.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/resources/JsonDocument.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::QuorumSDK::Core {

class JsonHelper {
public:
    template <class T>
    struct Wrapper {
        std::vector<T> notes;

        static const bopper::reflect::ClassInfo<Wrapper>& Reflection() {
            static const bopper::reflect::ClassInfo<Wrapper> info{bopper::reflect::Field("notes", &Wrapper::notes)};
            return info;
        }
    };

    // Nothing, with a warning, when `json` is not a T.
    template <class T>
    static std::optional<T> FromJsonToObject(std::string_view json) {
        try {
            return bopper::reflect::FromJson<T>(bopper::JsonDocument::Parse(json));
        } catch (const bopper::reflect::JsonError& e) {
            Warn("FromJsonToObject", e.Message());
        } catch (const std::exception& e) {
            Warn("FromJsonToObject", e.what());
        }
        return std::nullopt;
    }

    // The array inside {"notes": [...]}; empty, with a warning, when `json` is not one.
    template <class T>
    static std::vector<T> FromJsonToArray(std::string_view json) {
        auto wrapper = FromJsonToObject<Wrapper<T>>(json);
        return wrapper ? std::move(wrapper->notes) : std::vector<T>{};
    }

    template <class T>
    static std::string ToJson(const T& obj) {
        return bopper::reflect::ToJson(obj).dump();
    }

    template <class T>
    static std::string ToJson(const std::vector<T>& array) {
        return ToJson(Wrapper<T>{array});
    }

private:
    static void Warn(const char* operation, std::string_view why) {
        bopper::Log::Warning(std::string("[JsonHelper] | ") + operation + " | " + bopper::JsonDocument::Printable(why));
    }
};

}  // namespace Corvane::QuorumSDK::Core
