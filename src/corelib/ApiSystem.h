// ApiSystem: the process-wide registry of named commands — code registers a function under a text
// id, and any other code runs it by id with loosely typed arguments, without a reference to the
// provider. Commands live as long as the process; none is ever removed. Main thread only.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace com::vellum {

class ApiSystem {
public:
    using Args = std::vector<std::any>;
    // Takes the arguments, returns the result (an empty any for none).
    using Command = std::function<std::any(const Args&)>;

    static inline const Args NO_PARAMS{};
    // Whether the registry writes its warnings.
    static inline bool isLog = true;

    // An id already registered keeps its first command (warned); an empty command is refused (warned).
    static void AddCommand(const std::string& commandId, Command cmd);
    // The command's result; none (warned) for an unknown id or when the command throws.
    static std::any Execute(const std::string& commandId, const Args& args);

    // Execute with the parameters as arguments, in order (each kept as its decayed type: a string
    // literal arrives as const char*); the result as T. None when the command
    // gave none — and, since a caller never receives a failure, when it gave a value of another
    // type (warned).
    template <class T, class... P>
    static std::optional<T> Execute(const std::string& commandId, P&&... params) {
        std::any result;
        if constexpr (sizeof...(P) == 0) result = Execute(commandId, NO_PARAMS);
        else result = Execute(commandId, Args{std::any(std::forward<P>(params))...});
        if (!result.has_value()) return std::nullopt;
        if (T* value = std::any_cast<T>(&result)) return std::move(*value);
        LogWarning("Command " + commandId + " returned " + result.type().name() + ", not the type asked for");
        return std::nullopt;
    }

    // Writes `message` to the warning log when isLog is set.
    static void LogWarning(std::string_view message);

    static bool HasCommand(std::string_view commandId);

private:
    static std::map<std::string, Command, std::less<>>& Map();
};

}  // namespace com::vellum
