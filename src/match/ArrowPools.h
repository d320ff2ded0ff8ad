// ArrowPools: the eight arrow pools of the match, one per arrow template, each placing its arrows
// under its lane's container (the pool's default parent; the hit line is the container's local
// height 0) and hiding the arrows it holds. The scene adds them to its EasyPool before the pool
// wakes, and may fill them ahead so that the first notes make no arrow either:
//
//     pool.prebuiltPools = ArrowPools::Make(templates, scenes, assets, playerLanes, opponentLanes);
//     // ... after the pool component woke:
//     ArrowPools::Warm(pool, 8);
//
// The templates are the object templates "Arrows/FlyingArrow_L" ... "Arrows/FlyingArrowGhost_R"
// (assets/Arrows); their names are the pool ids FlyingArrowController uses by default.
#pragma once

#include "corelib/EasyPool.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace bopper {

class AssetStore;
class SceneManager;
class SceneObject;
class Templates;

struct ArrowPools {
    // Lane order: left, down, up, right.
    static constexpr std::array<std::string_view, 4> kPlayerTemplates{"FlyingArrow_L", "FlyingArrow_D", "FlyingArrow_U",
                                                                      "FlyingArrow_R"};
    static constexpr std::array<std::string_view, 4> kOpponentTemplates{"FlyingArrowGhost_L", "FlyingArrowGhost_D",
                                                                        "FlyingArrowGhost_U", "FlyingArrowGhost_R"};
    // Where the templates are, as a resource path prefix.
    static constexpr std::string_view kFolder = "Arrows/";

    // The eight pool records. `templates`, `scenes` and `assets` must outlive the pools; a missing
    // lane container leaves that pool's arrows at the top level.
    static std::vector<com::vellum::EasyPool::Pool> Make(Templates& templates, SceneManager& scenes, AssetStore& assets,
                                                         const std::array<SceneObject*, 4>& playerLanes,
                                                         const std::array<SceneObject*, 4>& opponentLanes);
    // Makes `perPool` idle arrows in each of the eight pools.
    static void Warm(com::vellum::EasyPool& pool, int perPool);
    // Arrows the eight pools have made so far.
    static std::size_t CreatedCount(const com::vellum::EasyPool& pool);
};

}  // namespace bopper
