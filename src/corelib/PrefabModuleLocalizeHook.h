// PrefabModuleLocalizeHook: the link between prefab modules and the application's localisation.
// Modules hand it their texts and keys while they are active; the application raises
// `onLocalizeChange` when the language changes. This base watches nothing: a localisation system
// derives from it and overrides the two watch operations.
#pragma once

#include "engine/core/Component.h"
#include "engine/events/ListenerList.h"

#include <string_view>

namespace com::vellum {

class PrefabModuleLocalizeHook {
public:
    virtual ~PrefabModuleLocalizeHook() = default;

    bopper::ListenerList<void()> onLocalizeChange;

    // `component` shows the text of `id` from now on (and after every change of language).
    virtual void StartWatch(bopper::Component& /*component*/, std::string_view /*id*/) {}
    virtual void StopWatch(bopper::Component& /*component*/) {}
};

}  // namespace com::vellum
