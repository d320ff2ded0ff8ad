// The intern trie.
#include "corelib/CachedString.h"

#include <fstream>

namespace com::vellum {
namespace {

std::vector<const std::string*>& Cached() {
    static std::vector<const std::string*> all;
    return all;
}

}  // namespace

int CachedString::CNCount = 0;

std::map<char, CachedString::CharNode>& CachedString::root() {
    static std::map<char, CharNode> nodes;
    return nodes;
}

const std::vector<const std::string*>& CachedString::allCached() { return Cached(); }

// try_emplace leaves an existing node alone, so only a new one raises CNCount. Map nodes never
// move, so the reference survives later insertions.
CachedString::CharNode& CachedString::Get(std::map<char, CharNode>& dict, char c) {
    auto [it, made] = dict.try_emplace(c);
    if (made) {
        it->second.c = c;
        ++CNCount;
    }
    return it->second;
}

std::string CachedString::Substring(std::string_view source, int st, int ed) {
    if (ed <= st) return std::string();
    const std::string_view slice = source.substr(static_cast<std::size_t>(st), static_cast<std::size_t>(ed - st));
    // The empty slice has already returned, so front() is valid here. "7up" gets a plain copy and
    // makes no nodes.
    if (static_cast<int>(slice.size()) > MAX_LENGTH || (slice.front() >= '0' && slice.front() <= '9'))
        return std::string(slice);
    CharNode* node = &Get(root(), slice.front());
    for (std::size_t i = 1; i < slice.size(); ++i) {
        if (!node->dict) node->dict = std::make_unique<std::map<char, CharNode>>();
        node = &Get(*node->dict, slice[i]);
    }
    // A node without a value is so far only a prefix: after "abc", the text "ab" ends on an
    // existing node yet still counts as new.
    if (!node->value) {
        node->value = std::make_unique<std::string>(slice);
        // The list borrows the heap string, which stays put because a value once set is not
        // replaced here.
        Cached().push_back(node->value.get());
    } else {
        ++node->counter;
    }
    return *node->value;
}

void CachedString::Prelocate(const std::vector<std::string>& sources) {
    for (const std::string& s : sources) Substring(s, 0, static_cast<int>(s.size()));
}

void CachedString::Print() {
    std::ofstream out("allCached.txt", std::ios::binary | std::ios::trunc);
    for (std::size_t i = 0; i < Cached().size(); ++i) {
        // The break goes before each text but the first, so none trails.
        if (i) out << '\n';
        out << *Cached()[i];
    }
}

}  // namespace com::vellum
