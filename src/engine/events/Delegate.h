// Delegate: a callback with an identity and an owner. Two delegates made from the
// same target and the same operation are the same listener; a delegate whose
// owner has gone reads as dead and listener lists skip it.
#pragma once

#include "engine/events/Lifetime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace bopper {

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;

    // A member function of an object. The identity is (object, method); no allocation.
    template <auto Method, class T>
    static Delegate Bind(T* target, LivenessToken owner = {}) {
        Delegate d;
        d._target = target;
        d._op = reinterpret_cast<std::uintptr_t>(&MethodTag<Method>);
        d._obj = const_cast<void*>(static_cast<const void*>(target));
        d._invoke = &MemberThunk<Method, T>;
        d._owner = std::move(owner);
        return d;
    }

    // A free function; its address is its identity.
    static Delegate FromFunction(R (*fn)(Args...)) {
        Delegate d;
        d._target = nullptr;
        d._op = reinterpret_cast<std::uintptr_t>(fn);
        d._invoke = &FunctionThunk;
        return d;
    }

    // Any callable. Its identity is (target, key): the caller names both, so the same
    // lambda registered twice from the same place is recognised as one listener.
    template <class F>
    static Delegate FromCallable(const void* target, const void* key, F&& fn, LivenessToken owner = {}) {
        Delegate d;
        d._target = target;
        d._op = reinterpret_cast<std::uintptr_t>(key);
        d._fn = std::make_shared<std::function<R(Args...)>>(std::forward<F>(fn));
        d._invoke = &CallableThunk;
        d._owner = std::move(owner);
        return d;
    }

    // A delegate that calls `fn` but carries the identity and owner of `identity`
    // (an adapter around a caller's callback that must be found again by it).
    template <class OtherSig, class F>
    static Delegate Wrap(const Delegate<OtherSig>& identity, F&& fn) {
        Delegate d;
        d._target = identity.Target();
        d._op = identity.Operation();
        d._fn = std::make_shared<std::function<R(Args...)>>(std::forward<F>(fn));
        d._invoke = &CallableThunk;
        d._owner = identity.Owner();
        return d;
    }

    explicit operator bool() const { return _invoke != nullptr; }
    bool IsAlive() const { return _owner.IsAlive(); }

    R operator()(Args... args) const { return _invoke(*this, std::forward<Args>(args)...); }

    bool SameListener(const Delegate& other) const {
        return _invoke != nullptr && _target == other._target && _op == other._op;
    }
    friend bool operator==(const Delegate& a, const Delegate& b) { return a.SameListener(b); }

    const void* Target() const { return _target; }
    std::uintptr_t Operation() const { return _op; }
    const LivenessToken& Owner() const { return _owner; }

private:
    template <class>
    friend class Delegate;

    // One distinct object per method: its address names the operation.
    template <auto Method>
    static inline char MethodTag = 0;

    template <auto Method, class T>
    static R MemberThunk(const Delegate& self, Args... args) {
        return std::invoke(Method, static_cast<T*>(self._obj), std::forward<Args>(args)...);
    }
    static R FunctionThunk(const Delegate& self, Args... args) {
        return reinterpret_cast<R (*)(Args...)>(self._op)(std::forward<Args>(args)...);
    }
    static R CallableThunk(const Delegate& self, Args... args) { return (*self._fn)(std::forward<Args>(args)...); }

    const void* _target = nullptr;
    std::uintptr_t _op = 0;
    void* _obj = nullptr;
    std::shared_ptr<std::function<R(Args...)>> _fn;
    R (*_invoke)(const Delegate&, Args...) = nullptr;
    LivenessToken _owner;
};

}  // namespace bopper
