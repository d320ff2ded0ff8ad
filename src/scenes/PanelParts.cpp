// PanelParts: plain colour rectangles and system-font labels, so the panels need no pictures.
#include "scenes/PanelParts.h"

#include "menus/BackgroundFade.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Toggle.h"

#include <utility>

namespace bopper {

// Assembles interface pieces from scene objects, each helper making a child, giving it a
// rectangle, adding its visual components and returning the component the caller will go on to set
// up. Place gives a fixed size by putting both anchors at one point, while Cover and FadingLayer
// spread the anchors and let the parent set the size. Nothing is kept between calls, so the pieces
// are tied together only by the scene tree and the pointers set here.
RectTransform& PanelParts::Place(SceneObject& object, Vector2 anchor, Vector2 size, Vector2 position) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return rect;
}

BackgroundFade& PanelParts::FadingLayer(SceneObject& parent, std::string name, Vector2 anchorMin, Vector2 anchorMax,
                                        Color start, float seconds) {
    SceneObject& layer = Child(parent, std::move(name));
    auto& rect = layer.AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    // With the anchors apart, sizeDelta is added to the span between them, so zero makes the layer
    // fill that span exactly.
    rect.sizeDelta = {0.0f, 0.0f};
    auto& image = layer.AddComponent<Image>();
    image.color = start;
    auto& fade = layer.AddComponent<BackgroundFade>();
    fade.image = &image;
    fade.seconds = seconds;
    return fade;
}

RectTransform& PanelParts::Cover(SceneObject& object) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    return rect;
}

SceneObject& PanelParts::Child(SceneObject& parent, std::string name) { return parent.CreateChild(std::move(name)); }

Text& PanelParts::Label(SceneObject& parent, std::string name, Vector2 anchor, Vector2 size, std::string text,
                        int fontSize, Color color) {
    SceneObject& object = Child(parent, std::move(name));
    Place(object, anchor, size);
    auto& label = object.AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    return label;
}

// Face, caption and press handling share one object and so one rectangle. The font size is fixed
// at 40, so the caller must pass a size that holds the caption.
Button& PanelParts::MakeButton(SceneObject& parent, std::string name, Vector2 anchor, Vector2 size,
                               std::string caption) {
    SceneObject& object = Child(parent, std::move(name));
    Place(object, anchor, size);
    object.AddComponent<Image>().color = ButtonFace;
    auto& label = object.AddComponent<Text>();
    label.text = std::move(caption);
    label.fontSize = 40;
    label.color = Color::White();
    return object.AddComponent<Button>();
}

Toggle& PanelParts::MakeToggle(SceneObject& parent, std::string name, Vector2 anchor, std::string caption) {
    // The whole row takes the press: the box at its left, the caption beside it.
    SceneObject& row = Child(parent, std::move(name));
    Place(row, anchor, {760.0f, 90.0f});
    // A face of its own, so the focus ring shows as a frame round it.
    row.AddComponent<Image>().color = ToggleFace;
    SceneObject& box = Child(row, "Box");
    // Centred 45 from the row's left edge, the 80 wide box runs from 5 to 85, and the 90 high row
    // leaves 5 above and below it.
    auto& boxRect = Place(box, {0.0f, 0.5f}, {80.0f, 80.0f}, {45.0f, 0.0f});
    boxRect.pivot = {0.5f, 0.5f};
    box.AddComponent<Image>().color = Color::White();
    SceneObject& mark = Child(box, "Mark");
    // The mark is 52 wide in a box of 80, which leaves a white rim of 14 on each side.
    Place(mark, {0.5f, 0.5f}, {52.0f, 52.0f});
    auto& markImage = mark.AddComponent<Image>();
    markImage.color = ButtonFace;
    SceneObject& label = Child(row, "Label");
    auto& labelRect = Place(label, {0.0f, 0.5f}, {640.0f, 80.0f}, {110.0f, 0.0f});
    // With the pivot on the left edge, the caption starts at 110 and ends at 750, inside the 760
    // wide row. Pinned by its centre it would start at -210 and lie across the box.
    labelRect.pivot = {0.0f, 0.5f};
    auto& text = label.AddComponent<Text>();
    text.text = std::move(caption);
    text.fontSize = 38;
    text.color = Color::White();
    text.alignment = Text::Alignment::Left;
    auto& toggle = row.AddComponent<Toggle>();
    // Only the mark is handed to the toggle, so the white box stays in view in the off state.
    toggle.graphic = &markImage;
    return toggle;
}

TextField& PanelParts::MakeTextField(SceneObject& parent, std::string name, Vector2 anchor, Vector2 size,
                                     std::string placeholder) {
    SceneObject& object = Child(parent, std::move(name));
    Place(object, anchor, size);
    object.AddComponent<Image>().color = Color::White();
    auto& field = object.AddComponent<TextField>();
    field.placeholder = std::move(placeholder);
    field.fontSize = 40;
    return field;
}

FocusScope& PanelParts::Focus(SceneObject& screen, SceneObject& ringParent) {
    SceneObject& ring = Child(ringParent, "Focus");
    // The ring starts with no size, so it covers nothing until its rectangle is changed through
    // the scope's highlight pointer.
    auto& ringRect = Place(ring, {0.0f, 0.0f}, {0.0f, 0.0f});
    ring.AddComponent<Image>().color = FocusRing;
    auto& scope = screen.AddComponent<FocusScope>();
    scope.highlight = &ringRect;
    scope.highlightPadding = 12.0f;
    return scope;
}

}  // namespace bopper
