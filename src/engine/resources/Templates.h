// Templates: object templates ("prefabs") loaded by resource path ("Character/Hero",
// "Arrows/FlyingArrow_L"), parsed once and cached, and instantiated into scene objects through
// the ComponentFactory. The document format is described in ObjectTemplate.h.
//
// Instantiating builds the whole tree inactive: every object with its name, transform and own
// active flag, every component added in order with its enabled flag, then every field of every
// component set (so object fields may point anywhere in the tree), and only then the root is
// activated. Awake and OnEnable thus see every field of every component of the instance.
//
// Failures are all-or-nothing: a missing template, a document that is not JSON or not a template,
// an unknown component type, an unknown field, a value of the wrong type, an asset name that is
// not in the asset store or an object path that is not in the tree is logged as an error naming
// the resource path and the JSON path ("[Templates] | Instantiate | 'Character/Hero' |
// $.components[0].fields.speed | ..."). Every problem of the document is logged, not only the
// first, then the half-built tree is destroyed before any hook ran, and the caller gets nullptr.
// A template with a wrong field is a content error; a character with one default value in place
// of the authored one would hide it.
#pragma once

#include "engine/resources/ObjectTemplate.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace bopper {

class AssetStore;
class Resources;
class SceneManager;
class SceneObject;

class Templates {
public:
    // `resources` must outlive this.
    explicit Templates(const Resources& resources) : _resources(&resources) {}
    Templates(const Templates&) = delete;
    Templates& operator=(const Templates&) = delete;

    // The template at `resourcePath`, loaded and parsed on first use and kept until Clear. A
    // missing or broken document is logged and gives nullptr; it is not remembered, so a later
    // call tries again (and logs again).
    const ObjectTemplate* Load(std::string_view resourcePath);

    // A new instance of the template at `resourcePath` under `parent` (nullptr: a root of the
    // active scene, or the parent's scene), its asset fields resolved in `assets`. The root is
    // active if the template says so, and active in the hierarchy only if `parent` is too.
    // nullptr on any failure (see above), with nothing left in the scene.
    SceneObject* Instantiate(std::string_view resourcePath, SceneManager& scenes, SceneObject* parent,
                             AssetStore& assets);
    // The same for a template already loaded (a pool keeps its template and makes copies of it).
    SceneObject* Instantiate(const ObjectTemplate& objectTemplate, SceneManager& scenes, SceneObject* parent,
                             AssetStore& assets);

    bool IsCached(std::string_view resourcePath) const { return _cache.find(resourcePath) != _cache.end(); }
    std::size_t CachedCount() const { return _cache.size(); }
    // Forgets every parsed template; pointers from Load end here. Content changed on disk is read
    // again on next use.
    void Clear() { _cache.clear(); }

private:
    const Resources* _resources;
    std::map<std::string, std::unique_ptr<ObjectTemplate>, std::less<>> _cache;
};

}  // namespace bopper
