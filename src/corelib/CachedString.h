// CachedString: interns short texts (up to 30 characters, not starting with a digit) in a
// trie of characters, so that a table with many repeated ids keeps one text per distinct id.
// The trie and the list of interned texts only grow.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace com::vellum {

class CachedString {
public:
    struct CharNode {
        char c = '\0';
        std::unique_ptr<std::string> value;  // the interned text ending here, or none
        int counter = 0;                     // times the text was found again
        std::unique_ptr<std::map<char, CharNode>> dict;  // next character -> node, made on first need
    };

    static constexpr int MAX_LENGTH = 30;

    static std::map<char, CharNode>& root();
    // Every interned text, in order of first use (each points into its trie node).
    static const std::vector<const std::string*>& allCached();
    static int CNCount;  // trie nodes made so far

    // The slice [st, ed) of `source`; the interned copy when it is short and does not start
    // with a digit. The range must lie inside `source`.
    static std::string Substring(std::string_view source, int st, int ed);
    // Interns each whole text.
    static void Prelocate(const std::vector<std::string>& sources);
    // The child node of `dict` for `c`, made (with its map) if missing.
    static CharNode& Get(std::map<char, CharNode>& dict, char c);
    // Writes the interned texts, one per line, to "allCached.txt" in the working folder.
    static void Print();
};

}  // namespace com::vellum
