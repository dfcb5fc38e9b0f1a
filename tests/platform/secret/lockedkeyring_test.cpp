// A keyring locked while the user works, and unlocked again in a later session, against the
// real Secret Service (inside scripts/with-keyring). Each session is a process of its own, so
// nothing the first one learnt can help the second.
#include "libsecretstore.h"

#include "files/datalist.h"
#include "files/messages.h"
#include "keyringlock.h"
#include "recordingsink.h"
#include "scratchdir.h"
#include "secretchild.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace ravelo {
namespace {

// The login password scripts/with-keyring unlocked the keyring with.
constexpr const char* KeyringPassword = "test-pass";
constexpr const char* CatalogueVariable = "RAVELO_LOCKED_TEST_CATALOGUE";

// Unlocks the keyring however the test ends, so that a failure here does not lock the
// other tests of the run out.
struct TUnlockAtEnd {
    ~TUnlockAtEnd() {
        std::string ignored;
        if (DefaultKeyringLocked()) UnlockDefaultKeyring(KeyringPassword, ignored);
    }
};

TEST(LockedKeyring, ADeletedSitesPasswordNeverReachesTheSiteThatTakesItsId) {
    TScratchDir folder("ravelo-locked");
    const std::string path = folder.File("ravelo.def");
    // Site 257 comes from an old catalogue: its password is still in the file.
    WriteFile(path, "N00000100,0,Old,http://old.example,me,,\r\n"
                    "N00000101,0,Legacy,,you,\"file pass\",\r\n");
    const std::string catalogue = std::filesystem::canonical(path).string();
    const TSecretKey oldKey{catalogue, 256, "Old", "http://old.example"};
    const TSecretKey legacyKey{catalogue, 257, "Legacy", ""};
    TLibSecretStore store;
    ASSERT_EQ(store.Store(oldKey, "Old", "old secret"), TSecretResult::Ok);
    setenv(CatalogueVariable, path.c_str(), 1);

    TUnlockAtEnd unlock;
    std::string error;
    ASSERT_TRUE(LockDefaultKeyring(error)) << error;
    EXPECT_EQ(RunChildTest("LockedKeyringChild.DISABLED_LockedSession"), 0);
    EXPECT_EQ(ReadFile(path), "N00000100,0,New,http://new.example,,,\r\n"
                              "N00000101,0,Legacy,,you,\"file pass\",\r\n")
        << "the password the keyring could not take stays in the file";

    ASSERT_TRUE(UnlockDefaultKeyring(KeyringPassword, error)) << error;
    std::string got;
    ASSERT_EQ(store.Fetch(oldKey, got), TSecretResult::Ok) << "the locked keyring kept it";
    EXPECT_EQ(RunChildTest("LockedKeyringChild.DISABLED_UnlockedSession"), 0);

    EXPECT_EQ(ReadFile(path), "N00000100,0,New,http://new.example,,,\r\n"
                              "N00000101,0,Legacy,,you,,\r\n");
    EXPECT_EQ(store.Fetch(oldKey, got), TSecretResult::NotFound) << "the stale entry is gone";
    ASSERT_EQ(store.Fetch(legacyKey, got), TSecretResult::Ok);
    EXPECT_EQ(got, "file pass");
    std::vector<TSecretKey> entries;
    ASSERT_EQ(store.List(catalogue, entries), TSecretResult::Ok);
    std::vector<std::string> left;
    for (const TSecretKey& key : entries)
        left.push_back(std::to_string(key.SiteId) + " " + key.SiteName);
    EXPECT_THAT(left, ElementsAre("257 Legacy"));
    EXPECT_EQ(store.Remove(legacyKey), TSecretResult::Ok);
}

// First session: the keyring is locked from the start. The user deletes the site that has a
// password in the keyring and adds a new one, which takes the free id.
TEST(LockedKeyringChild, DISABLED_LockedSession) {
    const char* path = std::getenv(CatalogueVariable);
    ASSERT_NE(path, nullptr);
    TLibSecretStore store;
    TRecordingSink sink;
    TDataList catalogue(&store, &sink);
    catalogue.LoadCatalogue(path);
    TNodeList& sites = catalogue.Sites();
    ASSERT_EQ(sites.Count(), 2u);
    EXPECT_EQ(sites.FindSite(256)->Password, "") << "a locked keyring shows nothing";
    EXPECT_EQ(sites.FindSite(257)->Password, "file pass");

    catalogue.SelectSite(sites.FindSite(256));
    catalogue.DeleteCurrentSite();
    TNodeInfo* added = sites.NewSite(0, "New");
    ASSERT_EQ(added->SiteId, 256);
    added->SiteUrl = "http://new.example";
    catalogue.SaveCatalogue();
    EXPECT_EQ(added->Password, "");
    EXPECT_EQ(sites.FindSite(257)->Password, "file pass");
    // Told that the keyring cannot be used, and that the old password stays in the file.
    ASSERT_EQ(sink.Messages.size(), 2u);
    for (const auto& message : sink.Messages) EXPECT_EQ(message.first, TMessageKind::Warning);
}

// Second session, the keyring unlocked: the new site is offered nothing, and the first save
// moves the file's password into the keyring and removes the deleted site's entry.
TEST(LockedKeyringChild, DISABLED_UnlockedSession) {
    const char* path = std::getenv(CatalogueVariable);
    ASSERT_NE(path, nullptr);
    TLibSecretStore store;
    TRecordingSink sink;
    TDataList catalogue(&store, &sink);
    catalogue.LoadCatalogue(path);
    const TNodeInfo* site = catalogue.Sites().FindSite(256);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->SiteName, "New");
    EXPECT_EQ(site->Password, "") << "the deleted site's password offered to its successor";
    EXPECT_TRUE(catalogue.Dirty) << "the file's password still waits to move";
    catalogue.SaveCatalogue();
    EXPECT_EQ(site->Password, "");
    EXPECT_THAT(sink.Messages, IsEmpty());
}

} // namespace
} // namespace ravelo
