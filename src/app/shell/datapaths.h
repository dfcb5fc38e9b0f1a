#pragma once
#include <QString>

namespace ravelo {

// Where the program keeps its files: beside the executable, or, when that folder is not
// writable (an installed program), under the per-user data folder. File names come from the
// executable's name, so a renamed copy keeps its own settings and catalogue.
struct TDataPaths {
    QString Folder;        // with a trailing "/"
    QString SettingsFile;  // <folder><exe name>.ini
    QString QuizFolder;    // <folder>QA/
    QString CatalogueFile; // <quiz folder><exe name>.def
    // Where quizzes go that their own book file would not take as the program ends: always
    // the per-user data folder, <user data home>/ravelo/recovered/, as the program's own
    // folder may be what failed.
    QString RecoveryFolder;

    // exePath: the executable's full path; userDataHome: $XDG_DATA_HOME (empty: ~/.local/share).
    static TDataPaths ForExecutable(const QString& exePath, bool exeFolderWritable,
                                    const QString& userDataHome);
    // The same for the running program and its environment.
    static TDataPaths ForThisProgram();
};

// True for a folder of the system's read-only tree (/usr and below), where an installed
// program lives: even a user who may write there (root) gets the per-user data folder.
bool InSystemTree(const QString& folder);

// The executable's file name with its extension (if any) replaced by ext (".ini", ".def").
QString WithExtension(const QString& fileName, const QString& ext);

} // namespace ravelo
