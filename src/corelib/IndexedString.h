// IndexedString: a text with the ranges of its cells, read one typed cell at a time.
#pragma once

#include "corelib/Parser.h"

#include <string>
#include <vector>

namespace com::vellum {

class IndexedString {
public:
    struct Token {
        int stIndex = 0;
        int edIndex = 0;
    };

    std::string source;
    std::vector<Token> tokens;

    // The first cell read as T0; false when there is no cell or it does not parse.
    template <class T0>
    bool GetTokens(T0& t0) const {
        if (tokens.empty()) return false;
        return Parser::TryParse<T0>(source, tokens[0].stIndex, tokens[0].edIndex, t0);
    }
};

}  // namespace com::vellum
