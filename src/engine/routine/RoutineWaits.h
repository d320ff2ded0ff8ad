// The things a routine can wait for: the next frame, the end of this frame, scaled or real
// seconds, or a condition checked once per frame.
#pragma once

#include <utility>

namespace bopper {

// Resumes in the routines phase of a later frame, never the frame it was made in.
struct NextFrame {};

// Resumes after this frame's rendering; made after that point, at the end of the next frame.
struct EndOfFrame {};

// Resumes in the first later frame whose scaled time has moved on by `seconds`.
struct Seconds {
    double seconds = 0.0;
};

// The same in real (unscaled) time: runs on while the time scale is 0.
struct RealSeconds {
    double seconds = 0.0;
};

// Resumes in the routines phase of the first later frame in which `predicate()` is true.
// The predicate is kept in the routine's own frame, so waiting allocates nothing.
template <class F>
struct Until {
    F predicate;
};
template <class F>
Until(F) -> Until<F>;

}  // namespace bopper
