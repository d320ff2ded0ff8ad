// ClipPlayer: plays one animation clip at a time on its object — a default clip (a label's
// pop-up, a countdown) and any clips added by name. Play restarts from the beginning; the clip's
// time advances with the frame's scaled time, its scale track is applied to the object, its
// events are published as their times pass, and the end of a clip played once is published.
//
// Holds: the default clip and the named clips (not owned).
// Publishes: onEvent (an event's name, when the clip's time reaches it), onFinished (a clip
// played once reached its end; the player has stopped by then, so a listener may play again).
#pragma once

#include "engine/core/Component.h"
#include "engine/events/ListenerList.h"
#include "engine/render/AnimationClip.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bopper {

class ClipPlayer : public Component {
public:
    const AnimationClip* clip = nullptr;
    // Play the default clip when the player starts.
    bool playAutomatically = false;

    ListenerList<void(std::string_view)> onEvent;
    ListenerList<void()> onFinished;

    // A second clip under the same name replaces the first; a null clip removes the name.
    void AddClip(const AnimationClip* namedClip, std::string name);
    // A named clip, or the default clip when `name` is its name; nullptr if neither.
    const AnimationClip* GetClip(std::string_view name) const;

    // The default clip from its start; false with a warning when there is none.
    bool Play();
    // A named clip from its start; an unknown name is a warning and changes nothing.
    bool Play(std::string_view clipName);
    // Stops and rewinds; the object keeps the values the clip last applied.
    void Stop();

    bool IsPlaying() const { return _playing; }
    // The clip played last (also after it ended or was stopped); nullptr before any.
    const AnimationClip* CurrentClip() const { return _current; }
    double ClipTime() const { return _time; }
    // 0 to 1 through the current pass; 1 for a clip of length 0.
    double NormalizedTime() const;

    // Moves the playing clip on by `seconds`; negative or non-finite values do nothing.
    void Advance(double seconds);

protected:
    void Start() override;
    void Update() override;

private:
    void Begin(const AnimationClip& played);
    void Apply();
    // Publishes the events due up to the current time; false when a listener played or stopped.
    bool PublishEventsDue();

    std::vector<std::pair<std::string, const AnimationClip*>> _clips;
    const AnimationClip* _current = nullptr;
    double _time = 0.0;
    std::size_t _nextEvent = 0;
    // Counts Play and Stop calls, so Advance sees when a listener changed what plays.
    std::uint64_t _generation = 0;
    bool _playing = false;
};

}  // namespace bopper
