// Children of LibSecretStore.NoServiceOrASilentOneAnswersUnavailableWithinTheBound: disabled,
// so that they run only in a fresh process started by RunChildTest.
#include "libsecretstore.h"

#include "files/datalist.h"
#include "recordingsink.h"
#include "scratchdir.h"
#include "secretchild.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace ravelo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const TSecretKey Key{"/tmp/ravelo-secret-test/QA/ravelo.def", 256, "", ""};

// The first call meets the dead or silent bus and gives up within the bound; every later call
// answers at once.
void ExpectUnavailableWithinBound(TLibSecretStore& store, std::chrono::milliseconds bound) {
    std::string got = "stale";
    auto start = Clock::now();
    EXPECT_EQ(store.Fetch(Key, got), TSecretResult::Unavailable);
    // Generous: a loaded machine may be slow, but a call that hung would never come back.
    EXPECT_LT(Clock::now() - start, bound + 5s);
    EXPECT_EQ(got, "");
    EXPECT_FALSE(store.Available());

    start = Clock::now();
    EXPECT_EQ(store.Store(Key, "label", "secret"), TSecretResult::Unavailable);
    EXPECT_EQ(store.Remove(Key), TSecretResult::Unavailable);
    // Two calls that each waited for the bus again would take twice the bound.
    EXPECT_LT(Clock::now() - start, 2 * bound) << "later calls answer at once";
}

TEST(SecretChild, DISABLED_NoBus) {
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/ravelo-no-bus", 1);
    TLibSecretStore store(500ms);
    ExpectUnavailableWithinBound(store, 500ms);
}

TEST(SecretChild, DISABLED_SilentBus) {
    TSilentSocket silent;
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + silent.Path()).c_str(), 1);
    TLibSecretStore store(300ms);
    const auto start = Clock::now();
    ExpectUnavailableWithinBound(store, 300ms);
    EXPECT_GE(Clock::now() - start, 300ms) << "the silent bus should have been waited for";
}

// The program goes on without a store: typed passwords stay for the session and never reach
// the file, an old file's password stays in it, and the user is told once of each.
TEST(SecretChild, DISABLED_CatalogueWithoutService) {
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/ravelo-no-bus", 1);
    TScratchDir folder("ravelo-secret");
    const std::string path = folder.File("ravelo.def");
    WriteFile(path, "N00000100,0,A,,,,\r\nN00000101,0,Old,,me,\"from file\",\r\n");
    TLibSecretStore store(500ms);
    TRecordingSink sink;
    TDataList catalogue(&store, &sink);
    const auto start = Clock::now();
    catalogue.LoadCatalogue(path);
    EXPECT_LT(Clock::now() - start, 1s);
    ASSERT_EQ(sink.Messages.size(), 1u);
    EXPECT_EQ(sink.Messages[0].first, TMessageKind::Warning);
    EXPECT_EQ(catalogue.Sites().FindSite(257)->Password, "from file");

    catalogue.Sites().FindSite(256)->Password = "typed";
    catalogue.Dirty = true;
    catalogue.SaveCatalogue();
    // The typed one is written nowhere; the old file's own stays where it was until a store
    // takes it.
    EXPECT_EQ(ReadFile(path), "N00000100,0,A,,,,\r\nN00000101,0,Old,,me,\"from file\",\r\n");
    EXPECT_EQ(catalogue.Sites().FindSite(256)->Password, "typed");
    EXPECT_EQ(sink.Messages.size(), 2u);
    EXPECT_LT(Clock::now() - start, 1500ms);
}

} // namespace
} // namespace ravelo
