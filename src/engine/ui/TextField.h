// TextField: an editable one-line text of the interface. It holds the text (always valid UTF-8), a
// placeholder the renderer shows while the text is empty, a limit in code points (0 = none) and a
// content type whose refused characters are dropped from what is typed or set. The input module
// focuses it on a tap and sends typed text and backspaces to the focused field of its engine
// (Focused(engine)); one field per engine is focused at a time, so focusing one blurs the other.
// Editing needs focus, an interactable field and an active, enabled component; disabling it (or
// clearing interactable) blurs it. Typing goes in at the end of the text, where the caret stays.
// The renderer draws the text (or the placeholder) with the style fields below and the caret at
// the end while CaretVisible(unscaledTime) holds.
//
// Publishes: onValueChanged(text) after each change of the text (not from SetTextWithoutNotify);
// onEndEdit(text) when editing ends: on Submit, and on Blur when the text changed while focused.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/events/ListenerList.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace bopper {

class TextField : public Component {
public:
    enum class ContentType {
        // Any printable character; line breaks, tabs and other control characters are refused.
        Standard,
        // Digits, with one minus sign allowed as the first character.
        IntegerNumber,
        // ASCII letters and digits.
        Alphanumeric,
    };

    std::string placeholder;
    // In code points; 0 = no limit. Applies to what is typed or set later, not to the text already held.
    std::size_t characterLimit = 0;
    bool interactable = true;
    ContentType contentType = ContentType::Standard;
    // Drawn as one '*' per code point (a pass phrase); the text itself is kept as typed.
    bool masked = false;

    // Style for the renderer: fontSize in points of the canvas's reference resolution.
    int fontSize = 36;
    Color textColor = Color::Black();
    Color placeholderColor = {0.5f, 0.5f, 0.5f, 1.0f};

    ListenerList<void(const std::string&)> onValueChanged;
    ListenerList<void(const std::string&)> onEndEdit;

    const std::string& Text() const { return _text; }
    // Code points in the text.
    std::size_t CharacterCount() const { return _count; }
    // What the renderer shows: the placeholder while the text is empty.
    bool IsShowingPlaceholder() const { return _text.empty(); }
    // The text as drawn: the text, or its mask when `masked`. Valid until the text changes.
    std::string_view ShownText() const;

    // Replace the whole text; refused characters and those beyond the limit are dropped, invalid
    // UTF-8 is refused with a warning (text unchanged). Publishes onValueChanged when it changed.
    void SetText(std::string_view utf8);
    // The same without publishing (to show a stored value).
    void SetTextWithoutNotify(std::string_view utf8);

    // True when the field is (now) focused; refused when not interactable or not active and enabled.
    bool Focus();
    // Ends editing; publishes onEndEdit if the text changed while focused. Nothing when not focused.
    void Blur();
    bool IsFocused() const { return _focused; }
    // Publishes onEndEdit (changed or not: the user confirmed) and blurs. False when not focused.
    bool Submit();

    // Typing at the caret (the end of the text). True when the text changed. Characters the
    // content type refuses and those beyond the limit are dropped; invalid UTF-8 is refused whole
    // with a warning. Needs the field focused and editable.
    bool InsertText(std::string_view utf8);
    // Removes the last code point. True when the text changed.
    bool Backspace();

    // The caret blinks while focused: shown for 0.5 s, hidden for 0.5 s, starting shown at the
    // focus and at every edit. Pass the frame's unscaled time.
    bool CaretVisible(double unscaledTime) const;

    // The focused field of that engine, if any (where the input module sends typed text).
    static TextField* Focused(const Engine& engine);

protected:
    void Update() override;
    void OnDisable() override { Blur(); }
    void OnDestroy() override;

private:
    bool IsEditable() const { return interactable && IsActiveAndEnabled(); }
    // Appends the accepted code points of valid UTF-8 to `text` (holding `count` code points).
    void AppendAccepted(std::string& text, std::size_t& count, std::string_view utf8) const;
    bool Replace(std::string_view utf8, bool notify, const char* caller);
    void Changed();
    void RestartBlink();

    std::string _text;
    std::size_t _count = 0;
    // The mask's characters, grown as needed and reused.
    mutable std::string _mask;
    bool _focused = false;
    bool _changedWhileFocused = false;
    double _blinkStart = 0.0;
};

}  // namespace bopper
