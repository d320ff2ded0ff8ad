// TextField: UTF-8 checks, content filters, the limit, focus per engine and the caret's blink.
#include "engine/ui/TextField.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/GuardedInvoke.h"

#include <cmath>
#include <utility>
#include <vector>

namespace bopper {
namespace {

struct FocusEntry {
    const Engine* engine;
    TextField* field;
};

// Few engines live at once (tests make several), so a short list beats a map.
std::vector<FocusEntry>& FocusTable() {
    static std::vector<FocusEntry> table;
    return table;
}

// Length of the code point that starts at `at`, or 0 when the bytes there are not valid UTF-8
// (truncated, overlong, a surrogate or beyond U+10FFFF). `codePoint` receives its value.
std::size_t DecodeOne(std::string_view s, std::size_t at, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (at + length > s.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
    }
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return length;
}

bool IsValidUtf8(std::string_view s) {
    char32_t codePoint = 0;
    for (std::size_t at = 0; at < s.size();) {
        const std::size_t length = DecodeOne(s, at, codePoint);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029; }
bool IsAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether `c` may follow `text` in a field of that type.
bool Accepts(TextField::ContentType type, const std::string& text, char32_t c) {
    if (IsControl(c)) return false;
    switch (type) {
        case TextField::ContentType::Standard: return true;
        case TextField::ContentType::IntegerNumber: return IsAsciiDigit(c) || (c == '-' && text.empty());
        case TextField::ContentType::Alphanumeric: return IsAsciiDigit(c) || IsAsciiLetter(c);
    }
    return false;
}

}  // namespace

void TextField::AppendAccepted(std::string& text, std::size_t& count, std::string_view utf8) const {
    char32_t codePoint = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t length = DecodeOne(utf8, at, codePoint);
        if (characterLimit != 0 && count >= characterLimit) return;
        if (Accepts(contentType, text, codePoint)) {
            text.append(utf8.substr(at, length));
            ++count;
        }
        at += length;
    }
}

void TextField::SetText(std::string_view utf8) { Replace(utf8, true, "SetText"); }

void TextField::SetTextWithoutNotify(std::string_view utf8) { Replace(utf8, false, "SetTextWithoutNotify"); }

bool TextField::Replace(std::string_view utf8, bool notify, const char* caller) {
    if (!IsValidUtf8(utf8)) {
        Log::Warning(std::string("[TextField] | ") + caller + " | " + GetSceneObject().Name() +
                     " | invalid UTF-8, text unchanged");
        return false;
    }
    std::string text;
    std::size_t count = 0;
    AppendAccepted(text, count, utf8);
    if (text == _text) return false;
    _text = std::move(text);
    _count = count;
    if (notify) Changed();
    return true;
}

bool TextField::InsertText(std::string_view utf8) {
    if (!_focused || !IsEditable() || utf8.empty()) return false;
    if (!IsValidUtf8(utf8)) {
        Log::Warning("[TextField] | InsertText | " + GetSceneObject().Name() + " | invalid UTF-8, input refused");
        return false;
    }
    const std::size_t before = _text.size();
    AppendAccepted(_text, _count, utf8);
    if (_text.size() == before) return false;
    Changed();
    return true;
}

bool TextField::Backspace() {
    if (!_focused || !IsEditable() || _text.empty()) return false;
    // The text is valid UTF-8, so the last code point starts at the last byte that is not a continuation.
    std::size_t at = _text.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(_text[at]) & 0xC0) == 0x80) --at;
    _text.erase(at);
    --_count;
    Changed();
    return true;
}

std::string_view TextField::ShownText() const {
    if (!masked) return _text;
    _mask.assign(_count, '*');
    return _mask;
}

void TextField::Changed() {
    if (_focused) {
        _changedWhileFocused = true;
        RestartBlink();
    }
    ui_detail::GuardedInvoke(onValueChanged, "[TextField] | onValueChanged", *this, _text);
}

bool TextField::Focus() {
    if (_focused) return true;
    if (!IsEditable()) return false;
    const Engine& engine = GetEngine();
    // Blurring publishes onEndEdit, whose listeners may focus yet another field: a few rounds settle it.
    for (int round = 0; round < 3; ++round) {
        TextField* other = Focused(engine);
        if (!other) break;
        other->Blur();
    }
    if (Focused(engine) || !IsEditable()) return false;
    FocusTable().push_back({&engine, this});
    _focused = true;
    _changedWhileFocused = false;
    RestartBlink();
    return true;
}

void TextField::Blur() {
    if (!_focused) return;
    _focused = false;
    std::erase_if(FocusTable(), [this](const FocusEntry& e) { return e.field == this; });
    if (_changedWhileFocused) {
        _changedWhileFocused = false;
        ui_detail::GuardedInvoke(onEndEdit, "[TextField] | onEndEdit", *this, _text);
    }
}

bool TextField::Submit() {
    if (!_focused) return false;
    _changedWhileFocused = false;  // onEndEdit goes out once, here
    ui_detail::GuardedInvoke(onEndEdit, "[TextField] | onEndEdit", *this, _text);
    Blur();
    return true;
}

bool TextField::CaretVisible(double unscaledTime) const {
    if (!_focused) return false;
    const double since = unscaledTime - _blinkStart;
    if (!(since > 0.0)) return true;
    return std::fmod(since, 1.0) < 0.5;
}

TextField* TextField::Focused(const Engine& engine) {
    for (const FocusEntry& e : FocusTable()) {
        if (e.engine == &engine) return e.field;
    }
    return nullptr;
}

void TextField::Update() {
    if (_focused && !interactable) Blur();
}

void TextField::OnDestroy() {
    // OnDisable has blurred it when it was enabled; this covers one destroyed while disabled.
    std::erase_if(FocusTable(), [this](const FocusEntry& e) { return e.field == this; });
    _focused = false;
}

void TextField::RestartBlink() { _blinkStart = GetTime().unscaledTime; }

}  // namespace bopper
