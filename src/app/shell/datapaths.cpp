#include "shell/datapaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <unistd.h>

namespace ravelo {

QString WithExtension(const QString& fileName, const QString& ext) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A leading dot names a hidden file, not an extension.
    if (dot <= 0) return fileName + ext;
    return fileName.left(dot) + ext;
}

TDataPaths TDataPaths::ForExecutable(const QString& exePath, bool exeFolderWritable,
                                     const QString& userDataHome) {
    const QFileInfo exe(exePath);
    QString folder = exe.absolutePath();
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules say.
    const QString userFolder =
        (QDir::isAbsolutePath(userDataHome) ? userDataHome
                                            : QDir::homePath() + QStringLiteral("/.local/share")) +
        QStringLiteral("/ravelo");
    if (!exeFolderWritable) folder = userFolder;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    TDataPaths p;
    p.RecoveryFolder = userFolder + QStringLiteral("/recovered/");
    p.Folder = folder;
    p.SettingsFile = folder + WithExtension(exe.fileName(), QStringLiteral(".ini"));
    p.QuizFolder = folder + QStringLiteral("QA/");
    p.CatalogueFile = p.QuizFolder + WithExtension(exe.fileName(), QStringLiteral(".def"));
    return p;
}

bool InSystemTree(const QString& folder) {
    const QString clean = QDir::cleanPath(folder);
    return clean == QLatin1String("/usr") || clean.startsWith(QLatin1String("/usr/"));
}

TDataPaths TDataPaths::ForThisProgram() {
    const QString exe = QCoreApplication::applicationFilePath();
    const QString folder = QFileInfo(exe).absolutePath();
    const bool writable =
        ::access(QFile::encodeName(folder).constData(), W_OK) == 0 && !InSystemTree(folder);
    return ForExecutable(exe, writable, qEnvironmentVariable("XDG_DATA_HOME"));
}

} // namespace ravelo
