// AdvertisingStart: brings up the advertisement path of a run. PrepareAdNetwork is what every
// start-up calls before the SDK container's first frame: our ad network is to read its
// behaviour and the player's consent from `settings` when the container starts it, and to put
// its ads on the screen through `presenter` (null: headless, shown ads complete by themselves).
// StartAdvertising does that, makes the SDK's container if the run has none yet (the ad units and
// the service that starts the network are in its table), then hooks AdsService to the units
// (AdsService::Init); the container starts the network one frame later, and until then the first
// interstitial load waits.
#pragma once

namespace bopper {

class AdsService;
class Engine;
class IAdPresenter;
class Resources;
class Settings;

// `settings` (may be null: the defaults) and `presenter` must outlive the run.
void PrepareAdNetwork(Engine& engine, const Settings* settings, IAdPresenter* presenter);
// The bound settings store; `resources` (the configuration assets, "ironsource" among them) must
// outlive the run too.
void StartAdvertising(Engine& engine, AdsService& ads, const Resources& resources, IAdPresenter* presenter);

}  // namespace bopper
