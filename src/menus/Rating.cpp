// Rating: the stored answer and count of the rating prompt, and what each of its buttons does.
#include "menus/Rating.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "menus/GlobalDataManager.h"
#include "menus/StoredKeys.h"
#include "services/AnalyticManager.h"
#include "services/StoredSettings.h"

#include <string>

namespace bopper {
namespace {

// Keeps the rating prompt's answer and open count in the stored settings and reacts to its three
// buttons. Awake ties the clicks to their handlers, and Open raises the count and activates the
// object. Both rating answers store the flag, send an event and hide the object, while the close
// button only hides it, so the prompt may be offered again. Open does not consult IsRatable, so
// callers need to ask it first.
constexpr std::string_view kOwner = "Rating";

void Answered() {
    StoredSettings::SetInt(StoredKeys::RATING_IS_RATED, 1);
    StoredSettings::Save();
}

void Fire(AnalyticManager::CorEvent event) {
    // Without an analytics instance the event is dropped, and the rest of the button's work goes
    // on.
    if (AnalyticManager* analytics = AnalyticManager::Instance()) analytics->FireEvent(event);
}

}  // namespace

bool Rating::IsRated() { return StoredSettings::GetInt(kOwner, StoredKeys::RATING_IS_RATED, 0) == 1; }

int Rating::ShowCount() { return StoredSettings::GetInt(kOwner, StoredKeys::RATING_SHOW_COUNT, 0); }

// With MaxShowCount at 2, stored counts of 0 and 1 pass and 2 does not.
bool Rating::IsRatable() { return !IsRated() && ShowCount() < MaxShowCount; }

void Rating::Awake() {
    if (_btnRate5Star) _btnRate5Star->onClick.Add(Listener<&Rating::OnRate5Star>());
    if (_btnRateUnder5Star) _btnRateUnder5Star->onClick.Add(Listener<&Rating::OnRateUnder5Star>());
    if (_btnClose) _btnClose->onClick.Add(Listener<&Rating::OnCloseClicked>());
}

void Rating::Open() {
    // Counted in one transaction, so two runs sharing the data folder both count.
    StoredSettings::UpdateInt(StoredKeys::RATING_SHOW_COUNT,
                              [](std::optional<int> count) { return count.value_or(0) + 1; });
    StoredSettings::Save();
    GetSceneObject().SetActive(true);
}

void Rating::Close() { GetSceneObject().SetActive(false); }

void Rating::OnRate5Star() {
    // Saved before the store page opens, so the answer is kept even if the player does not return
    // to the game.
    Answered();
    Fire(AnalyticManager::CorEvent::RATING_5STAR);
    const GlobalDataManager* data = GlobalDataManager::Instance();
    // Without a data manager the built-in address is used, so the button still has a page to open.
    const std::string url = data ? data->FirebaseConfig().config.GetUrlApp() : FirebaseConfig::DefaultAndroidUrl();
    GetEngine().GetApplication().OpenURL(url);
    Close();
}

void Rating::OnRateUnder5Star() {
    Answered();
    Fire(AnalyticManager::CorEvent::RATING_BELOW_5STAR);
    Close();
}

void Rating::OnCloseClicked() { Close(); }

}  // namespace bopper
