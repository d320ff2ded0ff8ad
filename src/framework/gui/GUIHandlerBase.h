// GUIHandlerBase: the life of one screen of the screen framework. On first use it makes the
// screen from its template under the scene's "GUIRoot" (or takes the screen the scene already made
// and set in `guiObject`), links the screen's GUIBase, and then shows and hides it: at once, with
// the screen's clips, or by moving, turning or scaling the canvas's children along a curve; a
// hidden screen is deactivated or, with hideAction Destroy, destroyed 0.2 s later and made again
// by the next Show. Show during a hide, and Hide during a show, turn the running animation round
// from where it has got to.
//
// Holds (set by the scene): the template (`guiPrefabObj`, with the `templates` and `assets` that
// instantiate it), `processBackKey`, `guiName`, `guiCamera`, the animation settings, `hideAction`.
// Publishes: onBeginShowing, onEndShowing, onBeginHidding, onEndHidding (the screen's own hooks
// are registered there when it is linked).
// Log: "Error:" + why, when the screen cannot be made; "Init GUI panel - Init <type>Exception - "
// + why, when the initialisation fails; "Invalid status!" for a show or hide in no valid status.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/events/ListenerList.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/tween/AnimationCurve.h"
#include "framework/gui/GUIAnimShowHide.h"
#include "framework/gui/GUIAnimationType.h"
#include "framework/gui/GUIHideAction.h"
#include "framework/gui/GUIParameter.h"
#include "framework/gui/GUIStatus.h"

#include <string>
#include <vector>

namespace bopper {
class AnimationClip;
class AssetStore;
class Camera;
class Canvas;
class ObjectTemplate;
class SceneObject;
class Templates;
}  // namespace bopper

namespace GFramework::GUI {

class GUIBase;

class GUIHandlerBase : public bopper::Component {
public:
    // Seconds a destroyed screen stays before it goes.
    static constexpr double kDestroyDelay = 0.2;
    // Seconds between two steps of a scripted animation.
    static constexpr double kStepSeconds = 0.02;

    const bopper::ObjectTemplate* guiPrefabObj = nullptr;
    bopper::Templates* templates = nullptr;
    bopper::AssetStore* assets = nullptr;
    bool processBackKey = true;
    std::string guiName;
    // Kept for the screen's canvas; our canvases draw over the whole screen, whatever the camera.
    bopper::Camera* guiCamera = nullptr;
    GUIAnimationType guiAnimType = GUIAnimationType::None;
    GUIAnimShowHide showAnim = GUIAnimShowHide::Direct;
    bopper::AnimationCurve showCurve;
    GUIAnimShowHide hideAnim = GUIAnimShowHide::Direct;
    bopper::AnimationCurve hideCurve;
    const bopper::AnimationClip* showAnimClip = nullptr;
    const bopper::AnimationClip* hideAnimClip = nullptr;
    GUIHideAction hideAction = GUIHideAction::Disable;

    GUIStatus status = GUIStatus::Invalid;
    // The screen: made from the template, or set by the scene to a screen it made itself.
    bopper::SceneObject* guiObject = nullptr;
    GUIBase* gui = nullptr;
    bopper::Canvas* guiCanvas = nullptr;
    bopper::SceneObject* rootGUI = nullptr;
    bopper::RoutineHandle showingGUI;
    bopper::RoutineHandle hiddingGUI;
    // The canvas's direct children with a rectangle, as they were when the screen was made.
    std::vector<bopper::Vector3> oPosition;
    std::vector<bopper::Vector3> oEulerAngles;
    std::vector<bopper::Vector3> oScale;

    bopper::ListenerList<void()> onBeginShowing;
    bopper::ListenerList<void()> onEndShowing;
    bopper::ListenerList<void()> onBeginHidding;
    bopper::ListenerList<void()> onEndHidding;

    // Makes the screen if it is not made; false (the status Invalid) when it cannot be.
    bool Init();
    // False when the screen cannot be made or the status is not a valid one.
    virtual bool Show(const GUIParameter& parameter = {});
    virtual void Hide(const GUIParameter& parameter = {});
    bool IsShowed() const { return status == GUIStatus::Showed; }
    template <class T>
    T* GetGUI() const {
        return ScreenExists() ? dynamic_cast<T*>(gui) : nullptr;
    }
    // Destroys the screen 0.2 s from now; the status is Invalid from then.
    void DoDestroy();
    // The screen object exists (made and not destroyed).
    bool ScreenExists() const;

protected:
    // Makes the screen and links it; failures are logged ("Error:" + why) and leave no screen.
    virtual void InitExc();
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Link();
    void RecordChildren();
    // The canvas's direct children that have a rectangle, in child order.
    void CollectChildren(std::vector<bopper::SceneObject*>& into) const;
    bopper::Routine RunGUIAnimation(bool isShowing, GUIAnimShowHide kind, bopper::AnimationCurve curve,
                                    GUIParameter parameter, double startAt);
    bopper::Routine DestroyLater(bool wasHidden);
    // Where (0 to 1) the reverse of the running show or hide starts, so that it takes the
    // children back from where they have got to; 0 when none runs.
    double ReverseFrom() const;
    void ForceEndElementAnimations();
    void StartElementAnimations(const GUIParameter& parameter);

    bopper::LivenessToken _guiAlive;
    // When the running animation started, its length and where in it it started, for ReverseFrom.
    double _animStart = 0.0;
    double _animLength = 0.0;
    double _animOffset = 0.0;
    bool _animating = false;
    // The screen set by the scene has been taken in (once destroyed, the template makes the next one).
    bool _adopted = false;
};

}  // namespace GFramework::GUI
