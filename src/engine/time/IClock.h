// IClock: a source of seconds for the frame loop; only the loop reads it, once per frame.
#pragma once

namespace bopper {

class IClock {
public:
    virtual ~IClock() = default;
    // Seconds since an arbitrary origin; never goes backwards.
    virtual double Now() const = 0;
};

}  // namespace bopper
