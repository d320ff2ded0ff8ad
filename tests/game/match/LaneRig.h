// LaneRig: the note lanes and the judge of a match scene, run headless: the shared match assets,
// the timeline, an object pool with the eight arrow pools from the built-in templates, and the
// FlyingArrowController and InputController as the timeline's handlers. Tests load a chart, then
// drive the song time (and frames, for the automatic play).
#pragma once

#include "corelib/EasyPool.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "match/ArrowPools.h"
#include "match/FlyingArrowController.h"
#include "match/InputController.h"
#include "match/LaneComponents.h"
#include "menus/DevTool.h"
#include "scenes/MatchAssets.h"
#include "scenes/TimelineRig.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace bopper::testing {

// A chart of one section at `bpm` holding `notes`, note arrays as in a chart ("[1000, 0, 0], [2000, 1, 500]").
inline std::string OneSection(bool mustHitSection, const std::string& notes, int bpm = 150) {
    const std::string tempo = std::to_string(bpm);
    return R"({"song": "lanes", "bpm": )" + tempo + R"(, "notes": [{"bpm": )" + tempo +
           R"(, "lengthInSteps": 64, "mustHitSection": )" + (mustHitSection ? "true" : "false") +
           R"(, "sectionNotes": [)" + notes + "]}]}";
}

struct LaneRig {
    struct Judgement {
        InputResult result;
        int key;
        const SectionNote* note;
        friend bool operator==(const Judgement&, const Judgement&) = default;
    };

    LogCapture log;
    Engine engine;
    AssetStore store;
    MatchDataAsset& match = CreateMatchAssets(store);
    Resources resources;
    Templates templates{resources};
    SongInfoAsset chart;
    TimelineRig timeline;
    std::array<SceneObject*, 4> playerLanes{};
    std::array<SceneObject*, 4> opponentLanes{};
    com::vellum::EasyPool* pool = nullptr;
    FlyingArrowController* arrows = nullptr;
    InputController* input = nullptr;
    std::vector<Judgement> judged;

    // `autoPlay`: the developer's autoplay switch for this rig (the player's arrows play themselves).
    explicit LaneRig(FlyingDirection direction = FlyingDirection::TopDown, bool autoPlay = false) {
        DevTool::OverrideAutoPlayForThisRun(autoPlay);
        RegisterLaneComponents();
        resources.AddRoot(BOPPER_ASSETS);
        SceneManager& scenes = engine.GetSceneManager();
        timeline = CreateTimelineRig(scenes, match);

        SceneObject& lanes = scenes.CreateObject("Lanes");
        for (int i = 0; i < 4; ++i) {
            playerLanes[i] = &lanes.CreateChild("Player" + std::to_string(i));
            opponentLanes[i] = &lanes.CreateChild("Opponent" + std::to_string(i));
        }
        SceneObject& pooling = scenes.CreateObject("Pool");
        pooling.SetActive(false);
        pool = &pooling.AddComponent<com::vellum::EasyPool>();
        pool->prebuiltPools = ArrowPools::Make(templates, scenes, store, playerLanes, opponentLanes);
        pooling.SetActive(true);

        SceneObject& handlers = scenes.CreateObject("Lanes.Handlers");
        handlers.SetActive(false);
        arrows = &handlers.AddComponent<FlyingArrowController>();
        arrows->match = &match;
        arrows->_flyingDirection = direction;
        input = &handlers.AddComponent<InputController>();
        input->match = &match;
        handlers.SetActive(true);

        match.noteInputAccuracy->AddListener(Delegate<void()>::FromCallable(this, nullptr, [this] {
            judged.push_back({match.noteInputAccuracy->data, match.noteInputAccuracy->key, match.noteInputAccuracy->note});
        }));
    }

    ~LaneRig() { DevTool::OverrideAutoPlayForThisRun(std::nullopt); }
    LaneRig(const LaneRig&) = delete;
    LaneRig& operator=(const LaneRig&) = delete;

    // Loads `json` as the chart, builds the timeline with both handlers and starts it. The song time
    // stands below 0, so the first At() fires the nodes due at that time, 0 included.
    bool Play(const std::string& json) {
        if (!chart.FromJson(json)) return false;
        match.songInfo = &chart;
        match.gameState->SetState(GameState::ParseSongNote);
        match.ResetMatch(true);
        std::array<ITimeNodeHandler*, 2> handlers{arrows, input};
        if (!timeline.beat->GenerateBPMEvents(*timeline.timeline, handlers)) return false;
        match.SetSongTime(-1.0f);
        match.gameState->SetState(GameState::Start);
        judged.clear();
        return true;
    }
    bool PlayFixture(const std::string& name) {
        std::ifstream in(std::filesystem::path(BOPPER_FIXTURES) / "lanes" / name);
        std::stringstream text;
        text << in.rdbuf();
        return Play(text.str());
    }

    void At(float songTime) { match.SetSongTime(songTime); }
    // Song time and frames together, one frame per 1/60 s of song: from `from` up to `to`.
    void Run(float from, float to) {
        for (int frame = 0;; ++frame) {
            const float t = from + static_cast<float>(frame) / 60.0f;
            if (t > to) break;
            At(t);
            engine.StepFrame();
        }
    }
    void Press(int lane) { match.keyInputs[lane]->OnKeyDown(); }
    void Release(int lane) { match.keyInputs[lane]->OnKeyUp(); }
    bool IsDown(int lane) const { return match.keyInputs[lane]->isDown(); }

    // The chart's notes, in the order of the chart.
    const SectionNote& Note(std::size_t section, std::size_t index) const {
        return chart.Value()->notes.at(section).sectionNotes2->at(index);
    }
    std::size_t ArrowsMade() const { return ArrowPools::CreatedCount(*pool); }
};

}  // namespace bopper::testing
