// Against a real Secret Service: these run inside scripts/with-keyring (a private D-Bus session
// with an unlocked gnome-keyring).
#include "libsecretstore.h"
#include "modulesecretstore.h"

#include "files/datalist.h"
#include "files/sjis.h"
#include "recordingsink.h"
#include "scratchdir.h"
#include "secretchild.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace ravelo {
namespace {

using namespace std::chrono_literals;

TEST(LibSecretStore, StoresReadsBackReplacesAndRemoves) {
    TLibSecretStore store;
    const TSecretKey key{"/tmp/ravelo-secret-test/QA/ravelo.def", 256, "", ""};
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

// The program reaches the store through its module, loaded on first use from beside bin/.
TEST(LibSecretStore, TheProgramsModuleReachesTheSameStore) {
    TModuleSecretStore viaModule;
    TLibSecretStore direct;
    const TSecretKey key{"/tmp/ravelo-secret-test/QA/module.def", 7, "", ""};
    ASSERT_EQ(viaModule.Store(key, "Module", Sjis("秘密")), TSecretResult::Ok)
        << TModuleSecretStore::ModulePaths().front();
    std::string got;
    ASSERT_EQ(direct.Fetch(key, got), TSecretResult::Ok);
    EXPECT_EQ(got, Sjis("秘密"));
    EXPECT_EQ(viaModule.Remove(key), TSecretResult::Ok);
    EXPECT_EQ(direct.Fetch(key, got), TSecretResult::NotFound);
}

TEST(LibSecretStore, NoModuleMeansUnavailableNotACrash) {
    // A store whose module is missing answers like a keyring that cannot be reached.
    TModuleSecretStore store(2000ms, {"/nonexistent/ravelo-secret.so"});
    std::string got = "x";
    const TSecretKey key{"/tmp/ravelo-secret-test/QA/module.def", 8, "", ""};
    EXPECT_EQ(store.Fetch(key, got), TSecretResult::Unavailable);
    EXPECT_EQ(store.Store(key, "l", "s"), TSecretResult::Unavailable);
}

TEST(LibSecretStore, BytesThatAreNoShiftJisTextComeBackUnchanged) {
    TLibSecretStore store;
    const TSecretKey key{"/tmp/ravelo-secret-test/QA/bytes.def", 300, "", ""};
    const std::string raw = "a\x81\x20z\xFF"; // a lead byte without its trail byte, and 0xFF
    ASSERT_EQ(store.Store(key, "x", raw), TSecretResult::Ok);
    std::string got;
    ASSERT_EQ(store.Fetch(key, got), TSecretResult::Ok);
    EXPECT_EQ(got, raw);
    EXPECT_EQ(store.Remove(key), TSecretResult::Ok);
}

TEST(LibSecretStore, TwoCataloguesKeepSeparatePasswordsForTheSameSite) {
    TLibSecretStore store;
    const TSecretKey first{"/tmp/ravelo-secret-test/QA/ravelo.def", 257, "", ""};
    const TSecretKey second{"/tmp/ravelo-secret-test/QA/ravelo-copy.def", 257, "", ""};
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

// The catalogue through the real store: an old catalogue's password moves into the keyring,
// comes back from it in the next session, and goes with its site.
TEST(LibSecretStore, CatalogueMigratesReadsAndRemovesRealEntries) {
    TScratchDir folder("ravelo-secret");
    const std::string path = folder.File("ravelo.def");
    WriteFile(path, "N00000100,0,Puzzles,,me,\"pass word\",\r\nN00000101,0,Other,,,,\r\n");
    TRecordingSink sink;
    {
        TLibSecretStore store;
        TDataList catalogue(&store, &sink);
        catalogue.LoadCatalogue(path);
        EXPECT_EQ(catalogue.Sites().FindSite(256)->Password, "pass word");
        EXPECT_TRUE(catalogue.Dirty);
        catalogue.SaveCatalogue();
    }
    EXPECT_EQ(ReadFile(path), "N00000100,0,Puzzles,,me,,\r\nN00000101,0,Other,,,,\r\n");
    const TSecretKey key{std::filesystem::canonical(path).string(), 256, "Puzzles", ""};
    TLibSecretStore store;
    std::string got;
    ASSERT_EQ(store.Fetch(key, got), TSecretResult::Ok);
    EXPECT_EQ(got, "pass word");
    {
        TDataList catalogue(&store, &sink);
        catalogue.LoadCatalogue(path);
        EXPECT_EQ(catalogue.Sites().FindSite(256)->Password, "pass word");
        EXPECT_FALSE(catalogue.Dirty);
        catalogue.SelectSite(catalogue.Sites().FindSite(256));
        catalogue.DeleteCurrentSite();
        catalogue.SaveCatalogue();
    }
    EXPECT_EQ(store.Fetch(key, got), TSecretResult::NotFound);
    EXPECT_TRUE(sink.Messages.empty());
}

// The store must not freeze the program when the desktop offers no secret service: each case
// runs in a fresh process (the bus connection is made once per process) pointed at a bus that
// is not there, or at one that accepts the connection and never answers.
TEST(LibSecretStore, NoServiceOrASilentOneAnswersUnavailableWithinTheBound) {
    for (const char* session : {"no-bus", "silent-bus", "catalogue-without-service"}) {
        SCOPED_TRACE(session);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(RunSecretChild({session}), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    }
}

} // namespace
} // namespace ravelo
