// The conversation routine: intro, typed lines, music fades, the hand-back.
#include "stage/DialogConversation.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/ComponentFactory.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <cstddef>

namespace bopper {

namespace {

constexpr float kMusicFade = 0.5f;
constexpr double kAfterLine = 0.5;
constexpr double kAfterLastLine = 1.0;

// An authored single-precision duration as the double the clock compares: to the microsecond, so
// that 0.1f waits six frames of a 60 fps clock, not seven.
double Authored(float seconds) { return std::round(static_cast<double>(seconds) * 1e6) / 1e6; }

void SetActive(SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}

// The length in bytes of the UTF-8 character that starts at `text[at]` (1 for a stray byte).
std::size_t LetterLength(const std::string& text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::size_t n = 1;
    while (n < length && at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80) ++n;
    return n;
}

}  // namespace

const reflect::ClassInfo<DialogConversation::ConversationData>& DialogConversation::ConversationData::Reflection() {
    static const reflect::ClassInfo<ConversationData> info{
        reflect::Field("Character", &ConversationData::Character),
        reflect::Field("Text", &ConversationData::Text),
        reflect::Field("Speed", &ConversationData::Speed),
    };
    return info;
}

void DialogConversation::StartConversation(std::function<void()> onCompleteCallback) {
    onCompleteAction = std::move(onCompleteCallback);
    StartRoutine(Conversation());
}

void DialogConversation::ShowSpeakers(CharacterType character) {
    SetActive(BoyGo, character == CharacterType::All || character == CharacterType::Boy);
    SetActive(ParentGo, character == CharacterType::All || character == CharacterType::Parent);
}

void DialogConversation::FadeMusic(float volume) {
    TweenManager* tweens = TweenManager::For(GetEngine());
    if (!BackgroundSound || !tweens) return;
    AudioSource* music = BackgroundSound;
    tweens->To(
        music, [music] { return music->volume; }, [music](float v) { music->volume = v; }, volume, kMusicFade);
}

Routine DialogConversation::Conversation() {
    if (BackgroundSound) {
        BackgroundSound->volume = 0.0f;
        BackgroundSound->Play();
        FadeMusic(1.0f);
    }
    if (IntroGo) {
        co_await Seconds{Authored(TimeDelayIntro)};
        SetActive(IntroGo, false);
    }
    SetActive(Dialog, true);

    for (std::size_t line = 0; line < ConversationList.size(); ++line) {
        // By index and by copy: the list may be edited while the line is typed.
        const ConversationData data = ConversationList[line];
        ShowSpeakers(data.Character);
        if (TextSound) TextSound->Play();
        str.clear();
        for (std::size_t at = 0; at < data.Text.size();) {
            const std::size_t length = LetterLength(data.Text, at);
            str.append(data.Text, at, length);
            at += length;
            if (ConversationText) ConversationText->text = str;
            co_await Seconds{Authored(data.Speed)};
        }
        if (TextSound) TextSound->Stop();
        co_await Seconds{kAfterLine};
    }

    co_await Seconds{kAfterLastLine};
    SetActive(BoyGo, false);
    SetActive(ParentGo, false);
    SetActive(Dialog, false);
    FadeMusic(0.0f);
    co_await Seconds{kMusicFade};

    if (BackgroundSound) BackgroundSound->Stop();
    if (TextSound) TextSound->Stop();
    // This routine ends at its next wait; there is none left, so the hand-back still runs.
    GetSceneObject().SetActive(false);
    if (onCompleteAction) onCompleteAction();
}

void DialogConversation::RegisterType() {
    using reflect::Field;
    reflect::ComponentFactory::Register<DialogConversation>("DialogConversation", {
        Field("BoyGo", &DialogConversation::BoyGo),
        Field("ParentGo", &DialogConversation::ParentGo),
        Field("Dialog", &DialogConversation::Dialog),
        Field("IntroGo", &DialogConversation::IntroGo),
        Field("TimeDelayIntro", &DialogConversation::TimeDelayIntro),
        Field("ConversationText", &DialogConversation::ConversationText),
        Field("ConversationList", &DialogConversation::ConversationList),
        Field("TextSound", &DialogConversation::TextSound),
        Field("BackgroundSound", &DialogConversation::BackgroundSound),
    });
}

}  // namespace bopper
