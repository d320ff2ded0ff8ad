// Field tables of the HUD, camera and audio components for object templates.
#include "stage/MatchPresentationComponents.h"

#include "engine/reflect/ComponentFactory.h"
#include "stage/AccuracyUpdate.h"
#include "stage/AudioController.h"
#include "stage/CameraController.h"
#include "stage/DeadAnimation.h"
#include "stage/HealthUpdate.h"
#include "stage/ScoreUpdate.h"

namespace bopper {

// Registers six component types with the component factory, each under a string name and with a
// table that ties field names to member pointers. The names are plain strings: the compiler
// catches a renamed member but not a changed name, so a name must stay the same as the one the
// templates use.
void RegisterMatchPresentationComponents() {
    using reflect::ComponentFactory;
    using reflect::Field;
    // The visuals are optional, but without health Start only logs an error and RefreshScore
    // returns early, so the bar is not drawn.
    ComponentFactory::Register<HealthUpdate>("HealthUpdate", {
        Field("health", &HealthUpdate::health),
        Field("progressImage", &HealthUpdate::progressImage),
        Field("knob", &HealthUpdate::knob),
        Field("_vsPlayer1", &HealthUpdate::_vsPlayer1),
        Field("_iconPlayer1Fun", &HealthUpdate::_iconPlayer1Fun),
        Field("_iconPlayer1Sad", &HealthUpdate::_iconPlayer1Sad),
        Field("_vsPlayer2", &HealthUpdate::_vsPlayer2),
        Field("_iconPlayer2Fun", &HealthUpdate::_iconPlayer2Fun),
        Field("_iconPlayer2Sad", &HealthUpdate::_iconPlayer2Sad),
    });
    ComponentFactory::Register<ScoreUpdate>("ScoreUpdate", {
        Field("score", &ScoreUpdate::score),
        Field("text", &ScoreUpdate::text),
    });
    ComponentFactory::Register<AccuracyUpdate>("AccuracyUpdate", {
        Field("match", &AccuracyUpdate::match),
        Field("accuracyVS", &AccuracyUpdate::accuracyVS),
        Field("anim", &AccuracyUpdate::anim),
    });
    // curIndex and maxIndex are public too but have no entry, because Start overwrites both.
    ComponentFactory::Register<DeadAnimation>("DeadAnimation", {
        Field("listAnimate", &DeadAnimation::listAnimate),
        Field("btnHome", &DeadAnimation::btnHome),
    });
    ComponentFactory::Register<CameraController>("CameraController", {
        Field("match", &CameraController::match),
        Field("camTrans", &CameraController::camTrans),
        Field("cam", &CameraController::cam),
    });
    // The field name "match" occurs in three of these tables; each entry binds the member of its
    // own class, so the three are separate fields.
    ComponentFactory::Register<AudioController>("AudioController", {
        Field("music", &AudioController::music),
        Field("voice", &AudioController::voice),
        Field("match", &AudioController::match),
    });
}

}  // namespace bopper
