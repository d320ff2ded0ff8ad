// Bootstrap: starting the container, injecting and starting its services, the observers.
#include "sdk/Bootstrap.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "sdk/CoreServices.h"
#include "sdk/Development.h"
#include "sdk/IStartup.h"
#include "sdk/InjectServiceAttribute.h"
#include "sdk/StartupServiceAttribute.h"
#include "sdk/Utils.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

namespace Corvane::QuorumSDK::Core {

namespace {

// Runs the service container in two phases. Awake claims Instance, and InitBootstrap then
// registers the types, loads the switches and creates the marked services in m_Services. A
// coroutine waits one frame, adds the components of the container's own object tree and calls
// Startup on the services marked for it. Every lookup walks m_Services from the front, so its
// order decides which of several matches is returned. Plain services are also held in
// _plainServices, which owns them, while component services belong to their scene objects.
void Error(const std::string& line) { Development::Log(line, bopper::LogLevel::Error); }

}  // namespace

void Bootstrap::Awake() {
    if (Instance && Instance != this) {
        GetSceneManager().Destroy(GetSceneObject());
        return;
    }
    Instance = this;
    // Instance is already set here, so a service made during injection can reach the container
    // through GetService or Subscribe.
    if (autoInit) InitBootstrap();
    for (bopper::SceneObject* object : dontDestroyObjects)
        if (object) GetSceneManager().DontDestroyOnLoad(*object);
    GetSceneManager().DontDestroyOnLoad(GetSceneObject());
}

void Bootstrap::OnDestroy() {
    // The test matters for a duplicate: Awake destroys its object while Instance still names the
    // first container, which must stay reachable.
    if (Instance == this) Instance = nullptr;
}

void Bootstrap::InitBootstrap() {
    if (inited) {
        Development::Log("Bootstrap inited!", bopper::LogLevel::Warning);
        return;
    }
    // Set before the work, so an injection that fails is not retried: a second call only logs the
    // warning.
    inited = true;
    CoreServices::Register();
    serviceConfigurations = ServiceConfigurations::Load(resources);
    try {
        ResolveRuntimeInjections();
    } catch (...) {
        // The services made so far stay registered; nothing is started.
        Error("[Bootstrap] | InitBootstrap | injection stopped: " + bopper::Log::Describe(std::current_exception()));
        return;
    }
    StartRoutine(DelayInjectService());
}

bool Bootstrap::IsServiceEnable(std::string_view serviceName) const {
    // Until the switches are loaded, every name counts as enabled.
    return !serviceConfigurations || serviceConfigurations->IsEnable(serviceName);
}

void Bootstrap::ResolveRuntimeInjections() {
    std::vector<const TypeInfo*> types = Utils::FindTypesWithAttribute<InjectServiceAttribute>(Utils::kGameModule, true);
    // A cached list may name types without the marker: they are not services.
    std::erase_if(types, [](const TypeInfo* t) { return !t || !t->GetMarker<InjectServiceAttribute>(); });
    // The comparator dereferences both markers unchecked, which holds only because erase_if has
    // just dropped null entries and unmarked types.
    std::stable_sort(types.begin(), types.end(), [](const TypeInfo* a, const TypeInfo* b) {
        return a->GetMarker<InjectServiceAttribute>()->Order < b->GetMarker<InjectServiceAttribute>()->Order;
    });
    for (const TypeInfo* type : types) {
        try {
            InjectService(*type);
        } catch (const std::exception& e) {
            // Rethrown with the class name in front, so that the one line InitBootstrap logs tells
            // which service stopped the pass.
            throw std::runtime_error(Utils::ShortTypeName(type->fullName) + ": " + e.what());
        }
    }
}

void Bootstrap::InjectService(const TypeInfo& type) {
    const auto* attribute = type.GetMarker<InjectServiceAttribute>();
    if (!attribute) return;
    if (!IsServiceEnable(attribute->Package) || !attribute->Enable) return;
    const int platform = static_cast<int>(GetEngine().GetApplication().platform);
    if (attribute->TargetPlatform != -1 && attribute->TargetPlatform != platform) return;
    const std::string className = Utils::ShortTypeName(type.fullName);
    if (type.factory.addComponent) {
        bopper::SceneManager& scenes = GetSceneManager();
        bopper::SceneObject& object = scenes.CreateObject(className);
        // Renamed before the component is added, so the component sees the final name when it
        // wakes.
        if (!attribute->SceneObjectName.empty()) object.SetName(attribute->SceneObjectName);
        bopper::Component* component = type.factory.addComponent(object);
        scenes.DontDestroyOnLoad(object);
        m_Services.emplace_back(*component);
        Development::Log("Inject " + className, bopper::LogLevel::Log);
        return;
    }
    if (type.factory.create) {
        Own(type.factory.create());
        return;
    }
    throw std::runtime_error("neither a component nor a plain service that can be made without arguments");
}

bopper::Routine Bootstrap::DelayInjectService() {
    // The rest runs after the whole injection pass, so a Startup may look up any service made
    // there, whatever its Order.
    co_await bopper::NextFrame{};
    RegisterChildren(GetSceneObject());
    for (const TypeInfo* type : Utils::FindTypesWithAttribute<StartupServiceAttribute>(Utils::kGameModule, true)) {
        if (!type || !type->factory.isInstance) continue;
        const auto found = std::find_if(m_Services.begin(), m_Services.end(),
                                        [type](const ServiceInstance& s) { return type->factory.isInstance(s); });
        if (found == m_Services.end()) continue;
        IStartup* startup = found->As<IStartup>();
        if (!startup) continue;
        // Copied before Startup runs: a service registered from inside it can reallocate
        // m_Services and leave found dangling, and the catch block still needs the name.
        const std::string className = found->ClassName();
        try {
            startup->Startup();
        } catch (...) {
            Error("Failed startup service " + className + "\n" + bopper::Log::Describe(std::current_exception()));
        }
    }
}

void Bootstrap::RegisterChildren(bopper::SceneObject& object) {
    // An inactive object ends the descent, so its active children are left out too.
    if (!object.IsActiveInHierarchy()) return;
    for (bopper::Component* component : object.GetComponents<bopper::Component>()) m_Services.emplace_back(*component);
    for (bopper::SceneObject* child : object.Children()) RegisterChildren(*child);
}

const ServiceInstance* Bootstrap::GetRequiredService(const TypeInfo& type) const {
    if (!type.factory.isInstance) return nullptr;
    // The result points into m_Services, so a later registration can invalidate it; copy the
    // ServiceInstance to keep it.
    for (const ServiceInstance& service : m_Services)
        if (type.factory.isInstance(service)) return &service;
    return nullptr;
}

PlainService* Bootstrap::AddService(const TypeInfo& type) {
    if (!type.factory.create) {
        Error("[Bootstrap] | AddService | " + type.fullName + " is not a plain service that can be made without arguments");
        return nullptr;
    }
    std::unique_ptr<PlainService> service = type.factory.create();
    PlainService* made = service.get();
    Own(std::move(service));
    return made;
}

void Bootstrap::Own(std::unique_ptr<PlainService> service) {
    // The entry is made before the move empties service. It stays valid afterwards because the
    // move transfers the pointer and leaves the object where it is.
    m_Services.emplace_back(*service);
    _plainServices.push_back(std::move(service));
}

void Bootstrap::Subscribe(IServiceObserver* observer) {
    if (!observer) return;
    if (!Instance) {
        Development::Log("[Bootstrap] | Subscribe | there is no container yet: the observer is not added",
                         bopper::LogLevel::Warning);
        return;
    }
    // Nothing checks for duplicates: an observer added twice is told twice, and one Unsubscribe
    // removes both entries.
    Instance->ServiceObservers.push_back(observer);
    // By index: an observer may register services while it is told of them.
    for (std::size_t i = 0; i < Instance->m_Services.size(); ++i) {
        // A copy, because a registration made by the observer may reallocate the vector under a
        // reference.
        const ServiceInstance service = Instance->m_Services[i];
        try {
            observer->OnServiceUpdate(service);
        } catch (...) {
            Error(bopper::Log::Describe(std::current_exception()));
        }
    }
}

void Bootstrap::Unsubscribe(IServiceObserver* observer) {
    if (!observer || !Instance) return;
    auto& observers = Instance->ServiceObservers;
    observers.erase(std::remove(observers.begin(), observers.end(), observer), observers.end());
}

void Bootstrap::OnServiceUpdate(const ServiceInstance& service) {
    // A copy: an observer may subscribe or unsubscribe while it is told.
    const std::vector<IServiceObserver*> observers = ServiceObservers;
    for (IServiceObserver* observer : observers) {
        // An observer removed earlier in this pass may already be destroyed, so it is skipped. One
        // added during the pass is not in the copy and first hears of the next change.
        if (std::find(ServiceObservers.begin(), ServiceObservers.end(), observer) == ServiceObservers.end()) continue;
        try {
            observer->OnServiceUpdate(service);
        } catch (...) {
            Error(bopper::Log::Describe(std::current_exception()));
        }
    }
}

}  // namespace Corvane::QuorumSDK::Core
