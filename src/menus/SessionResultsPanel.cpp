// SessionResultsPanel: a finished session's results, copied when the entry scene is made, shown on a card.
#include "menus/SessionResultsPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menus/EntryScene.h"
#include "menus/GlobalDataManager.h"
#include "menus/SessionData.h"

#include "engine/log/Log.h"
#include "match/PlayerOptions.h"
#include "menus/CalibrationMenu.h"
#include "services/StoredSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bopper {
namespace {

// Song seconds per second of the player's at `rate`; a rate that is no rate counts as 1.
double PlayerSeconds(float rate) { return std::isfinite(rate) && rate > 0.0f ? rate : 1.0; }

void SetCaption(Button& button, std::string caption) {
    if (Text* text = button.GetSceneObject().GetComponent<Text>()) text->text = std::move(caption);
}

}  // namespace

std::optional<SessionResultsPanel::Summary> SessionResultsPanel::Summarise(const SessionData& session,
                                                                           GlobalDataManager& data) {
    // Every song played to its end: a defeat or a way home leaves songs in the queue.
    if (session.CompletedSongs.empty() || !session.RemainingSongs.empty()) return std::nullopt;
    Summary summary;
    summary.results = session.SessionResults;
    summary.mode = session.songMode;
    summary.rate = session.practiceRate;
    summary.title = session.Title;
    if (session.CompletedSongs.size() == 1) {
        summary.song = session.CompletedSongs.front();
        summary.best = data.GlobalData().SongGetBest(summary.song, summary.mode);
        if (const SongSelectionModel* song = data.FindSong(summary.song)) summary.title = song->title();
    } else {
        for (const StorySongModel& week : data.StoryModeDataList())
            if (week.id() == session.Title) summary.title = week.title();
    }
    if (summary.title.empty()) summary.title = summary.song;
    return summary;
}

std::string SessionResultsPanel::AccuracyText(double accuracy) {
    char text[32];
    // Accuracy comes in as a fraction: 0.934 becomes "93.4%". The doubled percent sign prints a
    // single one.
    std::snprintf(text, sizeof text, "%.1f%%", accuracy * 100.0);
    return text;
}

std::string SessionResultsPanel::TimingText(const MatchResults& results, float rate) {
    if (results.TimedHits() <= 0) return "–";
    const double perSecond = 1000.0 / PlayerSeconds(rate);
    const int mean = static_cast<int>(std::lround(results.MeanOffset() * perSecond));
    const int spread = static_cast<int>(std::lround(results.OffsetSpread() * perSecond));
    return CalibrationMenu::OffsetText(mean) + " ±" + std::to_string(spread);
}

std::optional<int> SessionResultsPanel::OffsetAdjustmentMs(const MatchResults& results, float rate) {
    if (results.TimedHits() < kMinHitsToAdjust) return std::nullopt;
    const double ms = std::round(results.MeanOffset() * 1000.0 / PlayerSeconds(rate));
    if (!(std::abs(ms) > kAdjustBeyondMs)) return std::nullopt;
    return static_cast<int>(std::clamp(ms, -1000.0, 1000.0));
}

void SessionResultsPanel::OnClickAdjust() {
    if (!_summary || !adjust || !adjust->interactable) return;
    const std::optional<int> by = OffsetAdjustmentMs(_summary->results, _summary->rate);
    if (!by) return;
    const float limit = PlayerOptions::kMaxOffsetMs;
    const float now = PlayerOptions::Stored().audioOffsetMs;
    const float next = std::clamp(std::round(now) + static_cast<float>(*by), -limit, limit);
    StoredSettings::SetFloat(PlayerOptions::kAudioOffsetMs, next);
    Log::Info("[SessionResultsPanel] | the audio offset is now " + std::to_string(static_cast<int>(next)) + " ms");
    adjust->interactable = false;
    SetCaption(*adjust, "Audio offset now " + CalibrationMenu::OffsetText(static_cast<int>(next)));
}

void SessionResultsPanel::Awake() {
    if (adjust) adjust->onClick.Add(Listener<&SessionResultsPanel::OnClickAdjust>());
    if (card) {
        card->SetActive(false);
        if (auto* button = card->GetComponent<Button>()) button->onClick.Add(Listener<&SessionResultsPanel::Dismiss>());
    }
    // Now, while the session is as the match left it; the next play command clears it.
    if (GlobalDataManager* data = GlobalDataManager::Instance())
        _summary = Summarise(data->SessionData(), *data);
}

void SessionResultsPanel::Start() { _pending = _summary.has_value() && card; }

void SessionResultsPanel::Update() {
    const EntryScene* entry = EntryScene::Instance();
    if (_pending) {
        // A prompt that opened with the screen comes first; the card shows once it has closed,
        // shown last so that its focus takes the keys.
        if (entry && entry->PromptOpen()) return;
        _pending = false;
        Fill(*_summary);
        card->SetActive(true);
        return;
    }
    if (!IsShowing() || !entry) return;
    if (!_screen) {
        _screen = entry->currentScreenType();
        return;
    }
    if (entry->currentScreenType() != *_screen) Dismiss();
}

bool SessionResultsPanel::IsShowing() const { return card && card->IsActiveSelf(); }

void SessionResultsPanel::Dismiss() {
    _pending = false;
    if (card) card->SetActive(false);
}

void SessionResultsPanel::Fill(const Summary& summary) {
    const MatchResults& r = summary.results;
    if (title) title->text = summary.title;
    if (score) score->text = std::to_string(r.score);
    if (accuracy) accuracy->text = AccuracyText(r.Accuracy());
    const std::int32_t values[] = {r.Count(InputResult::Sick), r.Count(InputResult::Good), r.Count(InputResult::Bad),
                                   r.Count(InputResult::Shit), r.Count(InputResult::None), r.Count(InputResult::Miss)};
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (counts[i]) counts[i]->text = std::to_string(values[i]);
    if (combo) combo->text = std::to_string(r.longestCombo);
    if (best) best->text = std::to_string(summary.best);
    if (bestRow) bestRow->SetActive(!summary.song.empty());
    if (timing) timing->text = TimingText(r, summary.rate);
    if (adjust) {
        const std::optional<int> by = OffsetAdjustmentMs(r, summary.rate);
        adjust->GetSceneObject().SetActive(by.has_value());
        adjust->interactable = true;
        if (by) SetCaption(*adjust, "Adjust audio offset by " + CalibrationMenu::OffsetText(*by));
    }
}

}  // namespace bopper
