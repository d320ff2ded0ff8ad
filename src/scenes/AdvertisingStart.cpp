// AdvertisingStart: readying the network.
#include "scenes/AdvertisingStart.h"

#include "engine/core/Engine.h"
#include "vendor/ads/AdNetwork.h"

namespace bopper {

// Gives this engine's ad network its settings and presenter as plain pointers; it starts nothing
// itself.
void PrepareAdNetwork(Engine& engine, const Settings* settings, IAdPresenter* presenter) {
    AdNetwork& network = AdNetwork::For(engine);
    network.UseSettings(settings);
    network.SetPresenter(presenter);
}

}  // namespace bopper
