// Making the eight arrow pools from their templates.
#include "match/ArrowPools.h"

#include "engine/core/SceneObject.h"
#include "engine/resources/Templates.h"

#include <string>

namespace bopper {

using com::vellum::EasyPool;

namespace {

// Turns the two lists of template names into pool records and later reaches the live pools by
// those same names. Make creates no arrow itself: its records carry a callback that instantiates a
// template when called. Warm and CreatedCount both walk the names through ForEachId and pass over
// an id the pool does not know.
EasyPool::Pool MakePool(std::string_view name, Templates& templates, SceneManager& scenes, AssetStore& assets,
                        SceneObject* lane) {
    EasyPool::Pool pool;
    pool.poolId = std::string(name);
    pool.prefab.name = pool.poolId;
    // The path is built now and kept by value, "Arrows/FlyingArrow_L" for the first player lane,
    // while the other three are captured by reference and must still exist whenever an arrow is
    // made.
    pool.prefab.create = [&templates, &scenes, &assets, path = std::string(ArrowPools::kFolder) + pool.poolId](
                             SceneObject* parent) { return templates.Instantiate(path, scenes, parent, assets); };
    pool.defaultParent = lane;
    // Idle arrows are hidden; and an arrow's automatic play ends with it.
    pool.autoActive = true;
    return pool;
}

template <class F>
void ForEachId(F&& f) {
    for (std::string_view id : ArrowPools::kPlayerTemplates) f(id);
    for (std::string_view id : ArrowPools::kOpponentTemplates) f(id);
}

}  // namespace

std::vector<EasyPool::Pool> ArrowPools::Make(Templates& templates, SceneManager& scenes, AssetStore& assets,
                                             const std::array<SceneObject*, 4>& playerLanes,
                                             const std::array<SceneObject*, 4>& opponentLanes) {
    std::vector<EasyPool::Pool> pools;
    pools.reserve(8);
    // One index picks both template and container, so the containers must come in the order left,
    // down, up, right.
    for (std::size_t lane = 0; lane < 4; ++lane)
        pools.push_back(MakePool(kPlayerTemplates[lane], templates, scenes, assets, playerLanes[lane]));
    for (std::size_t lane = 0; lane < 4; ++lane)
        pools.push_back(MakePool(kOpponentTemplates[lane], templates, scenes, assets, opponentLanes[lane]));
    return pools;
}

void ArrowPools::Warm(EasyPool& pool, int perPool) {
    ForEachId([&](std::string_view id) {
        const EasyPool::Pool* found = pool.GetPool(id);
        if (found) pool.AddObject(id, perPool, found->defaultParent.Get());
    });
}

std::size_t ArrowPools::CreatedCount(const EasyPool& pool) {
    std::size_t made = 0;
    ForEachId([&](std::string_view id) {
        if (const EasyPool::Pool* found = pool.GetPool(id)) made += found->createdCount;
    });
    return made;
}

}  // namespace bopper
