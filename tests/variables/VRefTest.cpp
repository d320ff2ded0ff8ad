// Reference assets: the same object is no change, another one is; a destroyed scene object or
// component reads as none and equals none; a shared clip is held by its reference.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "variables/VEvent.h"
#include "variables/VRefKinds.h"
#include "variables/VRefViewer.h"

#include <gtest/gtest.h>

namespace ember::va2 {
namespace {

// Counts the calls of its own event. The listener captures `this`, so an instance has to stay
// where it was built: a copy's event would still count into the first one.
struct Counted {
    VEvent event;
    int calls = 0;
    Counted() { event.AddListener(VEvent::Callback::FromCallable(this, nullptr, [this] { ++calls; })); }
};

TEST(VRef, TheSameObjectIsNoChangeAndADestroyedOneReadsAsNone) {
    bopper::Engine engine;
    auto& scenes = engine.GetSceneManager();
    bopper::SceneObject& a = scenes.CreateObject("A");
    bopper::SceneObject& b = scenes.CreateObject("B");
    VRef_SceneObject ref;
    Counted c;
    ref.onChange = &c.event;
    // Of the three calls, a, a again and b, only the first and third change the target, which
    // gives the two reports counted below.
    EXPECT_TRUE(ref.SetTarget(&a));
    EXPECT_FALSE(ref.SetTarget(&a));
    EXPECT_TRUE(ref.SetTarget(&b));
    EXPECT_EQ(ref.Target(), &b);
    EXPECT_EQ(c.calls, 2);
    EXPECT_EQ(ref.targetTypeT(), std::type_index(typeid(bopper::SceneObject)));

    // Destroying the target raises no event by itself: the count is still 2 at the end, after this
    // and after setting none.
    scenes.DestroyImmediate(b);
    EXPECT_EQ(ref.Target(), nullptr);
    EXPECT_FALSE(ref.SetTarget(nullptr));  // a destroyed object equals none
    EXPECT_EQ(c.calls, 2);
}

TEST(VRef, ComponentAndTransformReferencesFollowTheirObject) {
    bopper::Engine engine;
    auto& scenes = engine.GetSceneManager();
    bopper::SceneObject& cam = scenes.CreateObject("Camera");
    auto& camera = cam.AddComponent<bopper::Camera>();
    VRef_Camera cameraRef;
    ember::va2::VRef_Transform transformRef;
    VRef_Behaviour behaviourRef;
    cameraRef.SetTarget(&camera);
    transformRef.SetTarget(&cam.GetTransform());
    // A behaviour reference accepts the camera through its base type and still gives back the same
    // address.
    behaviourRef.SetTarget(&camera);
    EXPECT_EQ(cameraRef.Target(), &camera);
    EXPECT_EQ(behaviourRef.Target(), &camera);
    EXPECT_EQ(transformRef.Target(), &cam.GetTransform());
    // The object takes its camera and its transform with it, so references to either read as none,
    // without a call on the references themselves.
    scenes.DestroyImmediate(cam);
    EXPECT_EQ(cameraRef.Target(), nullptr);
    EXPECT_EQ(behaviourRef.Target(), nullptr);
    EXPECT_EQ(transformRef.Target(), nullptr);

    VRefViewer viewer;
    // The viewer lists the reference assets, not their targets, so both count although their
    // targets are gone.
    viewer.listRefs = {&cameraRef, &transformRef};
    EXPECT_EQ(viewer.listRefs.size(), 2u);
}

TEST(VRef, AClipReferenceKeepsItsClip) {
    VRef_AudioClip ref;
    // A weak pointer sees the clip without keeping it alive. Once the inner block ends and drops
    // `clip`, only the reference's own share can keep `watch` from expiring.
    std::weak_ptr<bopper::AudioClip> watch;
    {
        auto clip = bopper::AudioClip::Silent("hush", 0.1);
        ASSERT_TRUE(clip);
        watch = clip;
        EXPECT_TRUE(ref.SetTarget(clip));
        // The same clip again is no change, as with scene objects.
        EXPECT_FALSE(ref.SetTarget(clip));
    }
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(ref.Target(), watch.lock().get());
}

}  // namespace
}  // namespace ember::va2
