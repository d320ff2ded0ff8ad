// Singleton<T>: a plain object (not a scene component) made once, on first use, with
// T's parameterless constructor. One copy for the utilities, one for the screens.
#pragma once

namespace GFramework {

namespace Utils {
template <class T>
class Singleton {
public:
    static T& instance() {
        static T singleton;
        return singleton;
    }
    static T& Instance() { return instance(); }
};
}  // namespace Utils

namespace GUI {
template <class T>
class Singleton {
public:
    static T& instance() {
        static T singleton;
        return singleton;
    }
};
}  // namespace GUI

}  // namespace GFramework
