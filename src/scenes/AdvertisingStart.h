// AdvertisingStart: brings up the advertisement path of a run, in this order: our ad network
// reads its behaviour from the bound settings store and puts its ads on the screen through
// `presenter` (null: headless, shown ads complete by themselves); the SDK's service container is
// made if the run has none yet (the ad units and the service that starts the network are in its
// table); then AdsService::Init hooks the units. The container starts the network one frame
// later; until then the first interstitial load waits.
#pragma once

namespace bopper {

class AdsService;
class Engine;
class IAdPresenter;
class Resources;

// `resources` (the configuration assets, "ironsource" among them) and `presenter` must outlive the run.
void StartAdvertising(Engine& engine, AdsService& ads, const Resources& resources, IAdPresenter* presenter);

}  // namespace bopper
