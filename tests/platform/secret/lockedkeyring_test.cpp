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

using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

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
    setenv(CatalogueVariable, path.c_str(), 1);

    TUnlockAtEnd unlock;
    std::string error;
    ASSERT_TRUE(LockDefaultKeyring(error)) << error;
    EXPECT_EQ(RunChildTest("LockedKeyringChild.DISABLED_LockedSession"), 0);
    EXPECT_EQ(ReadFile(path), "N00000100,0,New,http://new.example,,,\r\n"
                              "N00000101,0,Legacy,,you,\"file pass\",\r\n"
                              "N00000102,0,Renamed,http://kept.example,,,\r\n")
        << "the password the keyring could not take stays in the file";

    ASSERT_TRUE(UnlockDefaultKeyring(KeyringPassword, error)) << error;
    EXPECT_EQ(RunChildTest("LockedKeyringChild.DISABLED_UnlockedSession"), 0);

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

// First session: the keyring is locked from the start. The user deletes a site that has a
// password in the keyring and adds a new one, which takes the free id, and renames another.
TEST(LockedKeyringChild, DISABLED_LockedSession) {
    const char* path = std::getenv(CatalogueVariable);
    ASSERT_NE(path, nullptr);
    TLibSecretStore store;
    TRecordingSink sink;
    TDataList catalogue(&store, &sink);
    catalogue.LoadCatalogue(path);
    TNodeList& sites = catalogue.Sites();
    ASSERT_EQ(sites.Count(), 3u);
    EXPECT_EQ(sites.FindSite(256)->Password, "") << "a locked keyring shows nothing";
    EXPECT_EQ(sites.FindSite(257)->Password, "file pass");

    catalogue.SelectSite(sites.FindSite(256));
    catalogue.DeleteCurrentSite();
    TNodeInfo* added = sites.NewSite(0, "New");
    ASSERT_EQ(added->SiteId, 256);
    added->SiteUrl = "http://new.example";
    sites.FindSite(258)->SiteName = "Renamed";
    catalogue.SaveCatalogue();
    EXPECT_EQ(added->Password, "");
    EXPECT_EQ(sites.FindSite(257)->Password, "file pass");
    // Told that the keyring cannot be used, and that the old password stays in the file.
    ASSERT_EQ(sink.Messages.size(), 2u);
    for (const auto& message : sink.Messages) EXPECT_EQ(message.first, TMessageKind::Warning);
}

// Second session, the keyring unlocked: neither the new nor the renamed site is offered a
// password, since nothing tells whose the entries under their ids are; the first save moves
// the file's password into the keyring and loses neither entry. Once the new site has a
// password of its own, the deleted site's entry goes.
TEST(LockedKeyringChild, DISABLED_UnlockedSession) {
    const char* path = std::getenv(CatalogueVariable);
    ASSERT_NE(path, nullptr);
    TLibSecretStore store;
    TRecordingSink sink;
    TDataList catalogue(&store, &sink);
    catalogue.LoadCatalogue(path);
    TNodeInfo* site = catalogue.Sites().FindSite(256);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->SiteName, "New");
    EXPECT_EQ(site->Password, "") << "the deleted site's password offered to its successor";
    EXPECT_EQ(catalogue.Sites().FindSite(258)->Password, "");
    EXPECT_TRUE(catalogue.Dirty) << "the file's password still waits to move";
    catalogue.SaveCatalogue();

    std::vector<TSecretKey> entries;
    ASSERT_EQ(store.List(std::filesystem::canonical(path).string(), entries), TSecretResult::Ok);
    EXPECT_EQ(entries.size(), 3u) << "a save that cannot place an entry keeps it";

    site->Password = "new secret";
    catalogue.Dirty = true;
    catalogue.SaveCatalogue();
    EXPECT_THAT(sink.Messages, IsEmpty());
}

} // namespace
} // namespace ravelo
