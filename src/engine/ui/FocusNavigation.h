// FocusNavigation: where the focus of a screen goes when a key or a controller's d-pad points
// one way — to the nearest element lying that way, those in line first, judged from the laid-out
// rectangles alone, so no screen keeps a table of neighbours and a new layout navigates as it looks.
#pragma once

#include "engine/render/Rect.h"

#include <span>

namespace bopper {

enum class NavDirection { Left, Right, Up, Down };

struct FocusNavigation {
    // The index in `candidates` of the element the focus moves to from `from`, or -1 when none
    // lies that way. Measured from the middle of `from`'s edge on that side to each candidate's
    // centre: only centres beyond that edge count. Elements in line with `from` — sharing some of
    // its rows when pointing left or right, some of its columns when pointing up or down — win
    // over any off it, so Right along a row of buttons stays in the row however near a wide button
    // above looks. Among those in line the one whose rectangle comes nearest wins (then the one
    // most squarely in front); when none is, the best is the one with the largest cos(angle) / distance, so a close
    // element slightly off the line beats a far one on it, and an element beside `from` is never
    // reached by pointing up or down. Ties go to the earlier one.
    static int Nearest(const Rect& from, std::span<const Rect> candidates, NavDirection direction);
};

}  // namespace bopper
