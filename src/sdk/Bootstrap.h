// Bootstrap: the SDK layer's service container, one per run of the game. When it is created it
// becomes Instance (a second one removes its own object at once and does nothing else), starts
// itself when autoInit is set, and keeps its object and dontDestroyObjects across scene loads.
// Starting reads the package switches ("ServiceConfigurations") and makes one of every class
// marked for injection, in ascending Order (registration order among equals), skipping a class
// that is switched off or meant for another platform: a component service on a persistent scene
// object of its own ("Inject <class>" in the log), a plain service by its parameterless
// constructor. An error stops the injections that remain and the start. One frame later the
// components of its own object and children join the services, and every class marked for
// start-up has its first registered instance started (IStartup); one that fails is logged and the
// next starts regardless. Callers find services by class or interface; observers hear of every
// registered service when they subscribe, and of each status change after.
//
// Holds: the registered services (plain ones owned here), the package switches, the observers,
// the resources the switches and configuration assets are read from.
// Publishes: OnServiceUpdate to its observers.
#pragma once

#include "engine/core/Component.h"
#include "sdk/IServiceObserver.h"
#include "sdk/PlainService.h"
#include "sdk/ServiceConfigurations.h"
#include "sdk/ServiceInstance.h"
#include "sdk/TypeRegistry.h"

#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace bopper {
class Resources;
class SceneObject;
}  // namespace bopper

namespace Corvane::QuorumSDK::Core {

class Bootstrap : public bopper::Component {
public:
    // `resources` is where "ServiceConfigurations" and the configuration assets are read; it must
    // outlive the container. The fields below are read when the component wakes, so a scene that
    // sets them adds the component to an inactive object and activates it after.
    explicit Bootstrap(const bopper::Resources* resources = nullptr) : resources(resources) {}

    bool autoInit = true;
    bool inited = false;
    std::vector<ServiceInstance> m_Services;
    std::vector<bopper::SceneObject*> dontDestroyObjects;
    static inline Bootstrap* Instance = nullptr;
    // None until the container starts.
    std::optional<ServiceConfigurations> serviceConfigurations;
    std::vector<IServiceObserver*> ServiceObservers;
    const bopper::Resources* resources = nullptr;

    // Starts the container once; again: the warning "Bootstrap inited!".
    void InitBootstrap();
    bool IsServiceEnable(std::string_view serviceName) const;

    // The first registered service that is a T; null when there is none.
    template <class T>
    T* GetRequiredService() const {
        for (const ServiceInstance& service : m_Services)
            if (T* found = service.As<T>()) return found;
        return nullptr;
    }
    // The same by registered class.
    const ServiceInstance* GetRequiredService(const TypeInfo& type) const;
    // Every registered T, in registration order.
    template <class T>
    std::vector<T*> GetRequiredServices() const {
        std::vector<T*> found;
        for (const ServiceInstance& service : m_Services)
            if (T* t = service.As<T>()) found.push_back(t);
        return found;
    }
    // The container's GetRequiredService<T>(); null while there is no container.
    template <class T>
    static T* GetService() {
        return Instance ? Instance->GetRequiredService<T>() : nullptr;
    }

    // A new T (a plain service) registered.
    template <class T>
    T& AddService() {
        static_assert(std::is_base_of_v<PlainService, T>, "AddService makes plain services");
        auto owned = std::make_unique<T>();
        T& service = *owned;
        Own(std::move(owned));
        return service;
    }
    // The same by registered class; null, with an error, for a class that cannot be made so.
    PlainService* AddService(const TypeInfo& type);

    // Adds the observer and tells it of every registered service, in order; an observer that
    // throws is logged and told of the next.
    static void Subscribe(IServiceObserver* observer);
    static void Unsubscribe(IServiceObserver* observer);
    // Tells every observer, in order, that `service` changed; one that throws is logged.
    void OnServiceUpdate(const ServiceInstance& service);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ResolveRuntimeInjections();
    void InjectService(const TypeInfo& type);
    bopper::Routine DelayInjectService();
    void RegisterChildren(bopper::SceneObject& object);
    void Own(std::unique_ptr<PlainService> service);

    std::vector<std::unique_ptr<PlainService>> _plainServices;
};

}  // namespace Corvane::QuorumSDK::Core
