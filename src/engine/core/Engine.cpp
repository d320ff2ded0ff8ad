// Engine: the frame in its fixed order, and the platform's events turned into hooks.
#include "engine/core/Engine.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/RenderRegistry.h"
#include "engine/tween/TweenManager.h"
#include "engine/web/WebClient.h"

#include <exception>

namespace bopper {
namespace {

Engine* gCurrent = nullptr;
std::uint64_t gRuns = 0;

}  // namespace

Engine::Engine() : Engine(nullptr, std::make_unique<HeadlessPlatform>()) {}

Engine::Engine(IPlatform& platform) : Engine(&platform, nullptr) {}

Engine::Engine(IPlatform* platform, std::unique_ptr<HeadlessPlatform> owned)
    : _ownedPlatform(std::move(owned)),
      _platform(platform ? platform : _ownedPlatform.get()),
      _routines(_time),
      _renderables(std::make_unique<RenderRegistry>()),
      _scenes(std::make_unique<SceneManager>(*this)),
      _previous(gCurrent),
      _runId(++gRuns) {
    _application._platform = _platform;
    _time.Reset(_platform->Clock().Now());
    _tweens = std::make_unique<TweenManager>(*this);
    if (IAudioDevice* device = _platform->AudioDevice()) {
        _audio = std::make_unique<AudioSystem>(*this, *device);
    } else {
        _audio = std::make_unique<AudioSystem>(*this);  // a silent device of its own (warns off headless)
    }
    _input = std::make_unique<InputSystem>(*this);
    _web = std::make_unique<WebClient>();
    gCurrent = this;
}

Engine::~Engine() {
    _inFrame = true;  // hooks run below; a frame must not start inside them
    // Objects first: their OnDestroy may still kill tweens and stop sources.
    _scenes->DestroyAll();
    _scenes.reset();
    _web.reset();  // after the objects, which may cancel their requests; nothing in flight calls back
    _input.reset();
    _audio.reset();
    _tweens.reset();
    if (gCurrent == this) gCurrent = _previous;
}

Engine* Engine::Current() { return gCurrent; }

std::uint64_t Engine::NextSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

void Engine::StepFrame() {
    if (_inFrame) {
        Log::Error("[Engine] | StepFrame | called from inside a frame; ignored");
        return;
    }
    _inFrame = true;
    _platform->BeginFrame(_application.targetFrameRate);
    _time.Tick(_platform->Clock().Now());
    _input->BeginFrame();
    _platform->PollEvents(*this);
    RunWeb();
    _loop.RunStart();
    _loop.RunUpdate();
    _routines.RunDue();
    RunPhase(tweenPhase, "tweens");
    RunPhase(renderPhase, "render");
    _platform->Present();
    _routines.RunEndOfFrame();
    _scenes->FlushDestroys();
    _scenes->FlushLoad();
    // Destroys asked for while the new scene was built (duplicate singletons) also finish this frame.
    _scenes->FlushDestroys();
    _scenes->ReleaseDestroyed();
    _inFrame = false;
}

void Engine::RunFrames(int n) {
    for (int i = 0; i < n; ++i) StepFrame();
}

void Engine::Run() {
    while (!_application.IsQuitRequested()) StepFrame();
}

void Engine::RunPhase(const ListenerList<void()>& phase, const char* name) {
    try {
        phase.Invoke();
    } catch (...) {
        Log::Exception(std::string("[Engine] | ") + name + " | " + Log::Describe(std::current_exception()));
    }
}

void Engine::RunWeb() {
    try {
        _web->Pump();
    } catch (...) {
        Log::Exception("[Engine] | web | " + Log::Describe(std::current_exception()));
    }
}

void Engine::OnQuitRequested() { _application.Quit(); }

void Engine::OnFocusChanged(bool hasFocus) {
    _application._focused = hasFocus;
    _input->HandleFocus(hasFocus);  // what was held is let go before the components hear of it
    _scenes->Broadcast(&Component::OnApplicationFocus, hasFocus, "OnApplicationFocus");
}

void Engine::OnPauseChanged(bool paused) {
    _application._paused = paused;
    _scenes->Broadcast(&Component::OnApplicationPause, paused, "OnApplicationPause");
}

void Engine::OnScreenResized(Vector2 size) { _input->SetScreenSize(size); }
void Engine::OnKey(const KeyEvent& event) { _input->HandleKey(event); }
void Engine::OnPointer(const PointerEvent& event) { _input->HandlePointer(event); }
void Engine::OnWheel(const WheelEvent& event) { _input->HandleWheel(event); }
void Engine::OnTextInput(std::string_view utf8) { _input->HandleText(utf8); }
void Engine::OnControllerButton(const ControllerButtonEvent& event) { _input->HandleControllerButton(event); }
void Engine::OnControllerAdded(int controllerId) { _input->HandleControllerAdded(controllerId); }
void Engine::OnControllerRemoved(int controllerId) { _input->HandleControllerRemoved(controllerId); }

}  // namespace bopper
