// Against a real Secret Service: these run inside scripts/with-keyring (a private D-Bus session
// with an unlocked gnome-keyring).
#include "libsecretstore.h"

#include "files/sjis.h"
#include "secretchild.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace ravelo {
namespace {

using namespace std::chrono_literals;

TEST(LibSecretStore, StoresReadsBackReplacesAndRemoves) {
    TLibSecretStore store;
    const TSecretKey key{"/tmp/ravelo-secret-test/QA/ravelo.def", 256};
    std::string got = "stale";
    EXPECT_EQ(store.Fetch(key, got), TSecretResult::NotFound);
    EXPECT_EQ(got, "");

    // A password with Japanese text travels as CP932 in the program and comes back the same.
    const std::string password = Sjis("pa ss,日本\"");
    ASSERT_EQ(store.Store(key, Sjis("パズル"), password), TSecretResult::Ok);
    ASSERT_EQ(store.Fetch(key, got), TSecretResult::Ok);
    EXPECT_EQ(got, password);

    ASSERT_EQ(store.Store(key, "Puzzles", "second"), TSecretResult::Ok);
    ASSERT_EQ(store.Fetch(key, got), TSecretResult::Ok);
    EXPECT_EQ(got, "second");

    EXPECT_EQ(store.Remove(key), TSecretResult::Ok);
    EXPECT_EQ(store.Fetch(key, got), TSecretResult::NotFound);
    EXPECT_EQ(store.Remove(key), TSecretResult::Ok) << "removing nothing is no failure";
    EXPECT_TRUE(store.Available());
}

TEST(LibSecretStore, BytesThatAreNoShiftJisTextComeBackUnchanged) {
    TLibSecretStore store;
    const TSecretKey key{"/tmp/ravelo-secret-test/QA/bytes.def", 300};
    const std::string raw = "a\x81\x20z\xFF"; // a lead byte without its trail byte, and 0xFF
    ASSERT_EQ(store.Store(key, "x", raw), TSecretResult::Ok);
    std::string got;
    ASSERT_EQ(store.Fetch(key, got), TSecretResult::Ok);
    EXPECT_EQ(got, raw);
    EXPECT_EQ(store.Remove(key), TSecretResult::Ok);
}

TEST(LibSecretStore, TwoCataloguesKeepSeparatePasswordsForTheSameSite) {
    TLibSecretStore store;
    const TSecretKey first{"/tmp/ravelo-secret-test/QA/ravelo.def", 257};
    const TSecretKey second{"/tmp/ravelo-secret-test/QA/ravelo-copy.def", 257};
    ASSERT_EQ(store.Store(first, "a", "one"), TSecretResult::Ok);
    ASSERT_EQ(store.Store(second, "b", "two"), TSecretResult::Ok);
    std::string got;
    ASSERT_EQ(store.Fetch(first, got), TSecretResult::Ok);
    EXPECT_EQ(got, "one");
    ASSERT_EQ(store.Fetch(second, got), TSecretResult::Ok);
    EXPECT_EQ(got, "two");

    ASSERT_EQ(store.Remove(first), TSecretResult::Ok);
    EXPECT_EQ(store.Fetch(first, got), TSecretResult::NotFound);
    ASSERT_EQ(store.Fetch(second, got), TSecretResult::Ok) << "the other catalogue keeps its own";
    EXPECT_EQ(got, "two");
    EXPECT_EQ(store.Remove(second), TSecretResult::Ok);
}

// The store must not freeze the program when the desktop offers no secret service: each case
// runs in a fresh process (the bus connection is made once per process) pointed at a bus that
// is not there, or at one that accepts the connection and never answers.
TEST(LibSecretStore, NoServiceOrASilentOneAnswersUnavailableWithinTheBound) {
    for (const char* test : {"SecretChild.DISABLED_NoBus", "SecretChild.DISABLED_SilentBus"}) {
        SCOPED_TRACE(test);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(RunChildTest(test), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    }
}

} // namespace
} // namespace ravelo
