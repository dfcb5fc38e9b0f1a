#pragma once
// What the login tests share: a catalogue of two sites written by the program's own catalogue
// into its data folder, their passwords into the desktop's keyring (a decoy first, then the
// site whose login the test expects), and a wait that lets the program work meanwhile.
#include "files/datalist.h"
#include "files/nodelist.h"
#include "files/sjis.h"
#include "libsecretstore.h"
#include "shell/datapaths.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace ravelo {

constexpr const char* LoginUserName = "Ravelo_u01"; // ten characters

// `password` is UTF-8. Call through ASSERT_NO_FATAL_FAILURE.
inline void PrepareLoginCatalogue(const TDataPaths& paths, const std::string& password) {
    ASSERT_TRUE(QDir().mkpath(paths.QuizFolder));
    TLibSecretStore store;
    TDataList catalogue(&store);
    catalogue.LoadCatalogue(QFile::encodeName(paths.CatalogueFile).toStdString());
    TNodeInfo* other = catalogue.Sites().NewSite(0, "Other");
    other->SiteUrl = "https://other.example/login";
    other->LoginName = "someone";
    other->Password = "not-this-one";
    TNodeInfo* site = catalogue.Sites().NewSite(0, "Puzzles");
    site->SiteUrl = "https://puzzles.example/login";
    site->LoginName = LoginUserName;
    site->Password = Utf8ToSjis(password);
    catalogue.Dirty = true;
    catalogue.SaveCatalogue();
    ASSERT_TRUE(store.Available()) << "the keyring did not take the passwords";
}

// Lets the program work until `done` holds or the time is up.
inline bool ProcessUntil(const std::function<bool()>& done, int milliseconds = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

} // namespace ravelo
