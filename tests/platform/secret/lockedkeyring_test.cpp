// A keyring locked while the user works, and unlocked again in a later session, against the
// real Secret Service (inside scripts/with-keyring). Each session is a process of its own
// (ravelo-secretchild), so nothing the first one learnt can help the second.
#include "libsecretstore.h"

#include "keyringlock.h"
#include "scratchdir.h"
#include "secretchild.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using ::testing::UnorderedElementsAre;

namespace ravelo {
namespace {

// The login password scripts/with-keyring unlocked the keyring with.
constexpr const char* KeyringPassword = "test-pass";

// Unlocks the keyring however the test ends, so that a failure here does not lock the
// other tests of the run out.
struct TUnlockAtEnd {
    ~TUnlockAtEnd() {
        std::string ignored;
        if (DefaultKeyringLocked()) UnlockDefaultKeyring(KeyringPassword, ignored);
    }
};

TEST(LockedKeyring, NoPasswordReachesTheWrongSiteOrIsLost) {
    TScratchDir folder("ravelo-locked");
    const std::string path = folder.File("ravelo.def");
    // Site 257 comes from an old catalogue: its password is still in the file.
    WriteFile(path, "N00000100,0,Old,http://old.example,me,,\r\n"
                    "N00000101,0,Legacy,,you,\"file pass\",\r\n"
                    "N00000102,0,Kept,http://kept.example,,,\r\n");
    const std::string catalogue = std::filesystem::canonical(path).string();
    const TSecretKey oldKey{catalogue, 256, "Old", "http://old.example"};
    const TSecretKey keptKey{catalogue, 258, "Kept", "http://kept.example"};
    TLibSecretStore store;
    ASSERT_EQ(store.Store(oldKey, "Old", "old secret"), TSecretResult::Ok);
    ASSERT_EQ(store.Store(keptKey, "Kept", "kept secret"), TSecretResult::Ok);

    TUnlockAtEnd unlock;
    std::string error;
    ASSERT_TRUE(LockDefaultKeyring(error)) << error;
    EXPECT_EQ(RunSecretChild({"locked-session", path}), 0);
    EXPECT_EQ(ReadFile(path), "N00000100,0,New,http://new.example,,,\r\n"
                              "N00000101,0,Legacy,,you,\"file pass\",\r\n"
                              "N00000102,0,Renamed,http://kept.example,,,\r\n")
        << "the password the keyring could not take stays in the file";

    ASSERT_TRUE(UnlockDefaultKeyring(KeyringPassword, error)) << error;
    EXPECT_EQ(RunSecretChild({"unlocked-session", path}), 0);

    EXPECT_EQ(ReadFile(path), "N00000100,0,New,http://new.example,,,\r\n"
                              "N00000101,0,Legacy,,you,,\r\n"
                              "N00000102,0,Renamed,http://kept.example,,,\r\n");
    std::string got;
    EXPECT_EQ(store.Fetch(oldKey, got), TSecretResult::NotFound) << "the stale entry is gone";
    ASSERT_EQ(store.Fetch(keptKey, got), TSecretResult::Ok) << "the renamed site's was lost";
    EXPECT_EQ(got, "kept secret");
    std::vector<TSecretKey> entries;
    ASSERT_EQ(store.List(catalogue, entries), TSecretResult::Ok);
    std::vector<std::string> left;
    for (const TSecretKey& key : entries) {
        ASSERT_EQ(store.Fetch(key, got), TSecretResult::Ok);
        left.push_back(std::to_string(key.SiteId) + " " + key.SiteName + " " + got);
        store.Remove(key);
    }
    EXPECT_THAT(left, UnorderedElementsAre("256 New new secret", "257 Legacy file pass",
                                           "258 Kept kept secret"));
}

} // namespace
} // namespace ravelo
