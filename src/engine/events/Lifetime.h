// Owner liveness: an object ends its Lifetime when it goes, and every token taken
// from it then reads as dead, so listeners it left behind are skipped, not called.
#pragma once

#include <memory>

namespace bopper {

class LivenessToken {
public:
    LivenessToken() = default;

    // A token that was never bound to an owner is always alive (listeners without an owner).
    bool IsAlive() const { return !_bound || !_flag.expired(); }
    bool IsBound() const { return _bound; }

private:
    friend class Lifetime;
    explicit LivenessToken(std::weak_ptr<const char> flag) : _flag(std::move(flag)), _bound(true) {}

    std::weak_ptr<const char> _flag;
    bool _bound = false;
};

class Lifetime {
public:
    Lifetime() : _flag(std::make_shared<const char>(0)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    ~Lifetime() = default;

    LivenessToken Token() const { return LivenessToken(_flag); }
    bool IsAlive() const { return _flag != nullptr; }
    // Ends the lifetime early (an object destroyed before its memory is released).
    void End() { _flag.reset(); }

private:
    std::shared_ptr<const char> _flag;
};

}  // namespace bopper
