// WebAddress: which addresses may be fetched, and what of them a log line may show.
#include "engine/web/WebAddress.h"

#include <gtest/gtest.h>

namespace bopper {
namespace {

// Runs two functions over literal addresses, with no network and no state shared between the
// tests. Check must accept https to any host and plain http just to loopback hosts, and must give
// a reason whenever it refuses. ForLog is tested apart from Check and yields the form that may
// appear in a log.
struct AddressCase {
    const char* url;
    bool allowed;
};

TEST(WebAddressTest, HttpsAnywherePlainHttpOnlyToLoopback) {
    const AddressCase cases[] = {
        {"https://example.com/a", true},
        {"HTTPS://Example.com:8443/a?b=c", true},
        {"http://127.0.0.1:8080/", true},
        {"http://127.200.3.4/x", true},
        {"http://localhost/x", true},
        {"http://LOCALHOST:99/x", true},
        {"http://[::1]:8080/x", true},
        {"http://example.com/", false},
        {"http://128.0.0.1/", false},
        {"http://127.0.0.1.example.com/", false},
        {"http://localhost.example.com/", false},
        {"http://[::2]/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"gopher://example.com/", false},
        {"not an address", false},
        {"", false},
        {"https://", false},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(WebAddress::Check(c.url, why).has_value(), c.allowed) << c.url;
        if (!c.allowed) {
            EXPECT_FALSE(why.empty()) << c.url;
        }
    }
}

TEST(WebAddressTest, AnAddressWithANulInsideIsRefused) {
    std::string why;
    // The explicit length carries the NUL into the view: 20 characters of address, then the NUL as
    // the 21st. A view built from the bare literal would end before it and test an ordinary
    // address.
    EXPECT_FALSE(WebAddress::Check(std::string_view("https://example.com/\0x", 21), why));
}

TEST(WebAddressTest, TheLogFormDropsUserQueryAndFragment) {
    EXPECT_EQ(WebAddress::ForLog("https://user:pw@example.com:8443/p/q?token=s3cret#frag"), "https://example.com:8443/p/q");
    EXPECT_EQ(WebAddress::ForLog("http://127.0.0.1/"), "http://127.0.0.1/");
    // Text that cannot be read as an address becomes a fixed placeholder, so none of it is echoed.
    EXPECT_EQ(WebAddress::ForLog("::nonsense"), "<address>");
}

}  // namespace
}  // namespace bopper
