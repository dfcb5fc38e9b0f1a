#include "frame/programicon.h"

#include <QFile>
#include <QImageReader>

// The resources live in a static library: nothing pulls them in unless asked.
static void InitIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace ravelo {

QPixmap ReadPng(const QString& file) {
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon PngIcon(const QStringList& files) {
    InitIconResources();
    QIcon icon;
    for (const QString& file : files) {
        icon.addPixmap(ReadPng(file));
        QString twice = file;
        twice.insert(twice.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
        if (!QFile::exists(twice)) continue;
        QPixmap dense = ReadPng(twice);
        dense.setDevicePixelRatio(2);
        icon.addPixmap(dense);
    }
    return icon;
}

QIcon ProgramIcon() {
    QStringList files;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        files << QStringLiteral(":/icons/ravelo-%1.png").arg(size);
    return PngIcon(files);
}

} // namespace ravelo
