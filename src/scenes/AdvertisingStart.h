// AdvertisingStart: readies the advertisement path of a run. PrepareAdNetwork is what every
// start-up calls before the SDK container's first frame: our ad network is to read its behaviour
// and the player's consent from `settings` when the container starts it (IronSourceService, one
// frame after the container is made), and to put its ads on the screen through `presenter` (null:
// headless, shown ads complete by themselves). AdsService::Init, in the start-up sequence, hooks
// the game's requests to the container's ad units.
#pragma once

namespace bopper {

class Engine;
class IAdPresenter;
class Settings;

// `settings` (may be null: the defaults) and `presenter` must outlive the run.
void PrepareAdNetwork(Engine& engine, const Settings* settings, IAdPresenter* presenter);

}  // namespace bopper
