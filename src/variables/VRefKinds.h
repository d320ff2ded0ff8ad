// The reference kinds, one per kind of engine object a scene refers to. Each is only its
// construction; the engine has no colliders, lights, rigid bodies or text assets, so those
// kinds are not here.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "variables/VRefT.h"

namespace ember::va2 {

// A scene object's transform (a part of every object rather than a component in this engine).
class VRef_Transform : public VRefT<bopper::Transform> {
public:
    std::string_view TypeName() const override { return "VRef_Transform"; }
};

}  // namespace ember::va2

class VRef_Animator : public ember::va2::VRef_ComponentT<bopper::Animator> {
public:
    std::string_view TypeName() const override { return "VRef_Animator"; }
};
class VRef_AudioSource : public ember::va2::VRef_ComponentT<bopper::AudioSource> {
public:
    std::string_view TypeName() const override { return "VRef_AudioSource"; }
};
class VRef_Camera : public ember::va2::VRef_ComponentT<bopper::Camera> {
public:
    std::string_view TypeName() const override { return "VRef_Camera"; }
};
// Any script component.
class VRef_Behaviour : public ember::va2::VRef_ComponentT<bopper::Component> {
public:
    std::string_view TypeName() const override { return "VRef_Behaviour"; }
};
class VRef_Renderer : public ember::va2::VRef_ComponentT<bopper::SpriteRenderer> {
public:
    std::string_view TypeName() const override { return "VRef_Renderer"; }
};
class VRef_Image : public ember::va2::VRef_ComponentT<bopper::Image> {
public:
    std::string_view TypeName() const override { return "VRef_Image"; }
};
class VRef_RectTransform : public ember::va2::VRef_ComponentT<bopper::RectTransform> {
public:
    std::string_view TypeName() const override { return "VRef_RectTransform"; }
};
class VRef_Text : public ember::va2::VRef_ComponentT<bopper::Text> {
public:
    std::string_view TypeName() const override { return "VRef_Text"; }
};
class VRef_AnimationClip : public ember::va2::VRefT<bopper::AnimationClip> {
public:
    std::string_view TypeName() const override { return "VRef_AnimationClip"; }
};
class VRef_AnimatorController : public ember::va2::VRefT<bopper::AnimatorController> {
public:
    std::string_view TypeName() const override { return "VRef_AnimatorController"; }
};
class VRef_AudioClip : public ember::va2::VRefT<bopper::AudioClip> {
public:
    std::string_view TypeName() const override { return "VRef_AudioClip"; }
};
class VRef_SceneObject : public ember::va2::VRefT<bopper::SceneObject> {
public:
    std::string_view TypeName() const override { return "VRef_SceneObject"; }
};
