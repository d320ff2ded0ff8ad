// Engine: owns the frame times, the scenes, the application state, the routine scheduler, the
// tween manager, the audio system (on the platform's sound output), the input system (fed by the
// platform's events), the web client and the loop's link to the platform, and runs one frame in a
// fixed order: clock tick, platform events, web (transfers move on, their callbacks run), Start of
// new components, Update, due routines, tweens, render, end-of-frame routines, deferred destroys,
// pending scene load.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/ComponentLoop.h"
#include "engine/events/ListenerList.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"

#include <cstdint>
#include <memory>

namespace bopper {

class AudioSystem;
class Component;
class HeadlessPlatform;
class IPlatform;
class InputSystem;
class RenderRegistry;
class SceneManager;
class TweenManager;
class WebClient;

class Engine : private PlatformEvents {
public:
    // Runs on a headless platform of its own at 60 frames per second.
    Engine();
    // Runs on `platform`, which must outlive the engine.
    explicit Engine(IPlatform& platform);
    // Destroys every object (with OnDisable and OnDestroy, which may still kill tweens and stop
    // sources), then the audio system, the tween manager and the routines.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine made last and not yet destroyed.
    static Engine* Current();
    // Unique for the process: tells one run of the game from the next (tests make many engines).
    std::uint64_t RunId() const { return _runId; }

    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    SceneManager& GetSceneManager() { return *_scenes; }
    Application& GetApplication() { return _application; }
    RoutineScheduler& GetRoutines() { return _routines; }
    IPlatform& GetPlatform() { return *_platform; }
    // Made with the engine, after its scene manager; the same ones TweenManager::For and
    // AudioSystem::Of find.
    TweenManager& GetTweens() { return *_tweens; }
    AudioSystem& GetAudio() { return *_audio; }
    // Made with the engine; the platform's input events reach it in the events phase.
    InputSystem& GetInput() { return *_input; }
    // What the frame can draw: the enabled sprite renderers, cameras and canvases.
    RenderRegistry& GetRenderables() { return *_renderables; }
    // Made with the engine; pumped once a frame after the platform's events, so web callbacks run
    // on the main thread before the frame's Start and Update.
    WebClient& GetWeb() { return *_web; }

    // One frame. Called from inside a frame it logs an error and does nothing.
    void StepFrame();
    // Exactly n frames, whether or not quit was asked.
    void RunFrames(int n);
    // Frames until the application is asked to quit.
    void Run();
    bool IsInFrame() const { return _inFrame; }

    // Phases that later modules fill (tweens; drawing before the platform presents).
    ListenerList<void()> tweenPhase;
    ListenerList<void()> renderPhase;

private:
    friend class AudioSystem;
    friend class Component;
    friend class Scene;
    friend class SceneManager;
    friend class TweenManager;

    Engine(IPlatform* platform, std::unique_ptr<HeadlessPlatform> owned);

    void OnQuitRequested() override;
    void OnFocusChanged(bool hasFocus) override;
    void OnPauseChanged(bool paused) override;
    void OnScreenResized(Vector2 size) override;
    void OnKey(const KeyEvent& event) override;
    void OnPointer(const PointerEvent& event) override;
    void OnWheel(const WheelEvent& event) override;
    void OnTextInput(std::string_view utf8) override;
    void OnControllerButton(const ControllerButtonEvent& event) override;
    void OnControllerAdded(int controllerId) override;
    void OnControllerRemoved(int controllerId) override;
    void RunPhase(const ListenerList<void()>& phase, const char* name);
    void RunWeb();

    // Numbers objects and components for the whole process, so ids never repeat across engines.
    static std::uint64_t NextSerial();
    ComponentLoop& Loop() { return _loop; }

    std::unique_ptr<HeadlessPlatform> _ownedPlatform;
    IPlatform* _platform;
    Time _time;
    Application _application;
    RoutineScheduler _routines;
    ComponentLoop _loop;
    // Before the scenes: their objects leave it as they are destroyed.
    std::unique_ptr<RenderRegistry> _renderables;
    std::unique_ptr<SceneManager> _scenes;
    std::unique_ptr<TweenManager> _tweens;
    std::unique_ptr<AudioSystem> _audio;
    std::unique_ptr<InputSystem> _input;
    std::unique_ptr<WebClient> _web;
    Engine* _previous = nullptr;
    std::uint64_t _runId = 0;
    bool _inFrame = false;
};

}  // namespace bopper
