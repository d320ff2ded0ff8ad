// Loading: marks the scene's loading overlay. The first one made is Instance (a later one destroys
// its object); the overlay hides itself when it is made and is shown by whoever starts a wait.
#pragma once

#include "engine/core/Component.h"

namespace Corvane::QuorumSDK::Core {

class Loading : public bopper::Component {
public:
    static inline Loading* Instance = nullptr;

    void Show();
    void Hide();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Corvane::QuorumSDK::Core
