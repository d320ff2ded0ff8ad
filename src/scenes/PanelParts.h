// PanelParts: the small pieces the entry scene's panels are made of — rectangles, labels,
// buttons, toggles, a text field and a keyboard focus with its ring — each a new child object,
// laid out in the 1920 × 1080 reference canvas.
#pragma once

#include "engine/core/Color.h"
#include "engine/render/Vector2.h"

#include <string>

namespace bopper {

class BackgroundFade;
class Button;
class FocusScope;
class RectTransform;
class SceneObject;
class Text;
class TextField;
class Toggle;

struct PanelParts {
    // Colours shared by the panels.
    static constexpr Color Dim{0.02f, 0.01f, 0.06f, 0.75f};
    static constexpr Color Card{0.16f, 0.12f, 0.28f, 1.0f};
    static constexpr Color ButtonFace{0.42f, 0.3f, 0.78f, 1.0f};
    static constexpr Color ToggleFace{0.24f, 0.19f, 0.4f, 1.0f};
    static constexpr Color FocusRing{1.0f, 0.82f, 0.23f, 1.0f};

    // A child pinned by its centre to `anchor` (fractions of the parent) with the given size.
    static RectTransform& Place(SceneObject& object, Vector2 anchor, Vector2 size, Vector2 position = {});
    // Stretched over the whole parent.
    static RectTransform& Cover(SceneObject& object);

    static SceneObject& Child(SceneObject& parent, std::string name);
    static Text& Label(SceneObject& parent, std::string name, Vector2 anchor, Vector2 size, std::string text,
                       int fontSize, Color color = {1.0f, 1.0f, 1.0f, 1.0f});
    // A coloured face with its caption.
    static Button& MakeButton(SceneObject& parent, std::string name, Vector2 anchor, Vector2 size, std::string caption);
    // A box with a mark shown while on, and its caption to the right.
    static Toggle& MakeToggle(SceneObject& parent, std::string name, Vector2 anchor, std::string caption);
    static TextField& MakeTextField(SceneObject& parent, std::string name, Vector2 anchor, Vector2 size,
                                    std::string placeholder);
    // A picture of one colour over the part of the parent between the anchors (fractions), which
    // fades to each colour it is given over `seconds` (a menu's background layer).
    static BackgroundFade& FadingLayer(SceneObject& parent, std::string name, Vector2 anchorMin, Vector2 anchorMax,
                                       Color start, float seconds);
    // Arrows and d-pad move among the screen's buttons and toggles, drawn with a ring behind them.
    // The ring is made under `ringParent` (the card the elements lie on, so the card does not hide
    // it) before the elements, so it lies behind them.
    static FocusScope& Focus(SceneObject& screen, SceneObject& ringParent);
};

}  // namespace bopper
