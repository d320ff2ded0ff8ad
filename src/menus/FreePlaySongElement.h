// FreePlaySongElement: one entry of the free-play list — the song's title, its character icon at
// the picture's own size (made smaller, keeping its shape, when it would not fit its place) and
// its saved score. While the entry shows, its title shakes its scale for ever (0.5 s, strength
// 0.07, vibrato 10, randomness 90, fading out, looping back and forth); hidden, the shake stops
// and the title takes its own scale again.
//
// Holds (set by the entry's template): the labels, the icon image, the picture store, the largest
// size the icon may take. `button` is the entry's own, looked up when the entry is created (it
// takes the focus, so keys move through the list; no play is bound to it).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/render/Vector2.h"
#include "menus/FreePlaySongModel.h"

namespace bopper {

class AssetStore;
class Button;
class Image;
class Text;

class FreePlaySongElement : public Component {
public:
    static constexpr float kShakeSeconds = 0.5f;
    static constexpr float kShakeStrength = 0.07f;
    static constexpr int kShakeVibrato = 10;
    static constexpr float kShakeRandomness = 90.0f;

    Text* title = nullptr;
    Text* personalScore = nullptr;
    Image* charIcon = nullptr;
    Button* button = nullptr;
    const AssetStore* store = nullptr;
    Vector2 iconMaxSize{110.0f, 110.0f};

    void InjectData(const FreePlaySongModel& model);
    const FreePlaySongModel& model() const { return _model; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    FreePlaySongModel _model;
    Vector3 _titleScale{1.0f, 1.0f, 1.0f};
};

}  // namespace bopper
