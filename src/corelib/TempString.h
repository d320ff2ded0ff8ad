// TempString: a reusable 1024-character buffer that a slice of another text is copied into,
// so that numbers and flags are read from a cell without making a new text. The slice stays
// valid until the next copy into the same buffer.
#pragma once

#include <array>
#include <string_view>

namespace com::vellum {

class TempString {
public:
    static constexpr int MAX_SIZE = 1024;

    // The slice copied last (its length is the slice's; the character after it is '\0').
    std::string_view current() const { return {_buffer.data(), static_cast<std::size_t>(_length)}; }

    // Copies [st, ed) of `source`. An end beyond the text writes the warning
    // "Invalid ed: {st} --> {ed}/{length}" and leaves the buffer empty. A slice longer than
    // 1023 characters, or a negative one, throws std::out_of_range
    // ("Invalid tempString.TempSlice length {length} > MaxSize = 1024").
    void TempSlice(std::string_view source, int st, int ed);

private:
    std::array<char, MAX_SIZE> _buffer{};
    int _length = 0;
};

}  // namespace com::vellum
