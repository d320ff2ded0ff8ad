// Sha256: the published test vectors, and the same digest however the input is split.
#include "engine/crypto/Sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace bopper {
namespace {

// Compares SHA-256 digests with known hex values, then checks the incremental hasher against the
// one-shot Hash. Update may be called repeatedly before Finish, which returns the digest and
// leaves the hasher ready for a new message. The last test covers the digest comparison.
TEST(Sha256, PublishedVectors) {
    struct Case {
        std::string input;
        const char* digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrst"
         "nopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sha256::ToHex(Sha256::Hash(c.input)), c.digest) << c.input.substr(0, 20);
    }
}

// The padding changes shape at 55, 56 and 64 bytes; every split of those lengths must agree.
TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
    // Padding adds one marker byte and an eight-byte length. With 55 bytes that makes exactly 64,
    // one block, while 56 spills into a second; 119 and 120 repeat this one block later.
    for (std::size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 128u}) {
        std::string input(length, '\0');
        for (std::size_t i = 0; i < length; ++i) input[i] = static_cast<char>('a' + i % 26);
        const Sha256::Digest whole = Sha256::Hash(input);
        // Both ends are included, so an empty first or second piece must leave the digest
        // unchanged too.
        for (std::size_t cut = 0; cut <= length; ++cut) {
            Sha256 hasher;
            hasher.Update(std::string_view(input).substr(0, cut));
            hasher.Update(std::string_view(input).substr(cut));
            ASSERT_EQ(hasher.Finish(), whole) << length << " cut at " << cut;
        }
    }
}

TEST(Sha256, FinishStartsAfresh) {
    Sha256 hasher;
    hasher.Update("something else");
    // The digest is dropped on purpose; only the state left behind matters.
    hasher.Finish();
    hasher.Update("abc");
    EXPECT_EQ(hasher.Finish(), Sha256::Hash("abc"));
}

TEST(Sha256, EqualComparesWholeDigests) {
    const Sha256::Digest a = Sha256::Hash("a");
    Sha256::Digest lastByteDiffers = a;
    // Changing a single bit of the last byte catches a comparison that stops early.
    lastByteDiffers[31] ^= 1;
    EXPECT_TRUE(Sha256::Equal(a, Sha256::Hash("a")));
    EXPECT_FALSE(Sha256::Equal(a, lastByteDiffers));
    EXPECT_FALSE(Sha256::Equal(a, Sha256::Hash("b")));
}

}  // namespace
}  // namespace bopper
