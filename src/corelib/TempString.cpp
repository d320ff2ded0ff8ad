// Copying a slice into the reusable buffer.
#include "corelib/TempString.h"

#include "engine/log/Log.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace com::vellum {

void TempString::TempSlice(std::string_view source, int st, int ed) {
    if (ed < 0 || static_cast<std::size_t>(ed) > source.size()) {
        bopper::Log::Warning("Invalid ed: " + std::to_string(st) + " --> " + std::to_string(ed) + "/" +
                             std::to_string(source.size()));
        // An empty slice rather than the previous one: a reader then gives its fallback, never an
        // earlier cell's value.
        _length = 0;
        _buffer[0] = '\0';
        return;
    }
    const int length = ed - st;
    if (length < 0 || length > MAX_SIZE - 1 || st < 0)
        throw std::out_of_range("Invalid tempString.TempSlice length " + std::to_string(length) +
                                " > MaxSize = " + std::to_string(MAX_SIZE));
    std::memcpy(_buffer.data(), source.data() + st, static_cast<std::size_t>(length));
    _buffer[static_cast<std::size_t>(length)] = '\0';
    _length = length;
}

}  // namespace com::vellum
