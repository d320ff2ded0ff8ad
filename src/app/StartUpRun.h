// RunStartUp: the frames of a run's start-up, stepped until the services are up and the lists
// built (GlobalService::IsDone) or the run is asked to quit. Headless, the virtual clock is held
// to the real one meanwhile, so that the start-up waits for the remote configuration in real
// time, as it does in a window; the frames after it run at full speed again.
#pragma once

namespace bopper {

class Engine;
struct ServicesObject;

// False when the run was asked to quit (or the start-up never ended) first.
bool RunStartUp(Engine& engine, const ServicesObject& services, bool headless);

}  // namespace bopper
