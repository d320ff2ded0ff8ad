// DialogConversation: a scripted conversation. An optional intro picture shows first; then the
// dialogue box types out each line letter by letter with a typing sound, showing or hiding the
// two speakers' portraits per line, over background music that fades in at the start and out at
// the end. At the end it hides itself (its own object goes inactive) and calls back.
//
// Set by the author: `BoyGo`, `ParentGo`, `Dialog`, `IntroGo` (optional), `TimeDelayIntro`,
// `ConversationText`, `ConversationList`, `TextSound`, `BackgroundSound`; any of the objects and
// sounds may be left out, and what is missing is skipped. Nothing in the match starts a
// conversation; a scene that shows one calls StartConversation.
// Uses: the engine's tweens, for the music's fades.
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/ClassInfo.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bopper {

class AudioSource;
class Text;

class DialogConversation : public Component {
public:
    // Which portraits a line shows (not the character animation's enumeration of that name).
    enum class CharacterType : std::int32_t { All = 0, Boy = 1, Parent = 2, None = 3 };

    struct ConversationData {
        CharacterType Character = CharacterType::All;
        std::string Text;   // the line, UTF-8
        float Speed = 0.0f; // seconds between two letters

        static const reflect::ClassInfo<ConversationData>& Reflection();
    };

    SceneObject* BoyGo = nullptr;     // the player character's portrait
    SceneObject* ParentGo = nullptr;  // the other speaker's portrait
    SceneObject* Dialog = nullptr;    // the dialogue box
    SceneObject* IntroGo = nullptr;   // shown before the dialogue; optional
    float TimeDelayIntro = 5.0f;      // seconds the intro stays
    Text* ConversationText = nullptr;
    std::vector<ConversationData> ConversationList;
    AudioSource* TextSound = nullptr;
    AudioSource* BackgroundSound = nullptr;

    // Given to StartConversation.
    std::function<void()> onCompleteAction;
    // The text typed so far.
    std::string str;

    // Keeps the callback and starts the conversation. A second call while one runs starts a second
    // conversation beside the first (and its callback replaces the first one's).
    void StartConversation(std::function<void()> onCompleteCallback);

    // For ComponentFactory (see RegisterFrameAnimationComponents).
    static void RegisterType();

private:
    Routine Conversation();
    void ShowSpeakers(CharacterType character);
    void FadeMusic(float volume);
};

}  // namespace bopper
