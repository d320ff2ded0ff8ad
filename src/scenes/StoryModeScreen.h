// StoryModeScreen: the story screen of the entry scene, made hidden under the safe area: the week
// panel (title, opponent picture, song rows with their lock marks, the week's scores and the
// difficulty selector), week paging, the play button or the hint in its place, a way back, and
// the two background layers behind everything (made under the canvas's background, so that they
// reach under a notch too). The screen's group is the screen and both layers.
//
// Named elements, under "Canvas/SafeArea/StoryMode": "Title", "Back", "PrevWeek", "NextWeek",
// "Play", "UnlockHint", "NoWeeks", "WeekCard" and "Week" holding the panel, which is named
// "Element | <week title>" and holds "Title", "Avatar", "Tracks" (rows "Track<i>" with "Name",
// "Reason" and "Lock"), "ScoreCaption", "HighScore" and "Mode" with "Prev", "Label" and "Next".
// Under "Canvas/Background": "StoryLayer1", "StoryLayer2".
#pragma once

#include "scenes/EntrySceneBuilder.h"

namespace bopper {

class Button;
class EntryScene;
class FocusScope;
class SceneObject;
class StoryModeMenu;

struct StoryModeScreen {
    SceneObject* screen = nullptr;
    SceneObject* layer1 = nullptr;
    SceneObject* layer2 = nullptr;
    StoryModeMenu* menu = nullptr;
    FocusScope* focus = nullptr;
    Button* back = nullptr;
};

StoryModeScreen BuildStoryModeScreen(SceneObject& safe, SceneObject& background, EntryScene& entry,
                                     const EntrySceneContent& content);

}  // namespace bopper
