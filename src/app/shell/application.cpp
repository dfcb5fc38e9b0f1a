#include "shell/application.h"
#include "files/sjis.h"
#include "shell/programstyle.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QStyle>
#include <QTranslator>
#include <cstdio>
#include <memory>
#include <string_view>

namespace ravelo {

namespace {
QString& Title() {
    static QString title;
    return title;
}
} // namespace

QTranslator* InstallQtTranslations(QCoreApplication& application) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    translator->setParent(&application);
    QCoreApplication::installTranslator(translator.get());
    return translator.release();
}

QString ApplicationTitle() {
    return Title();
}
void SetApplicationTitle(const QString& title) {
    Title() = title;
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The style the user chose (-style, the desktop's), wrapped.
    setStyle(new TProgramStyle(style()->name()));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    return RunReportingErrors(FReports, [&] { return QApplication::notify(receiver, event); });
}

QString ErrorText(const std::exception& error) {
    const std::string_view what = error.what();
    const QString utf8 = QString::fromUtf8(what.data(), qsizetype(what.size()));
    if (!utf8.contains(QChar::ReplacementCharacter)) return utf8;
    try {
        return QString::fromStdString(SjisToUtf8(what));
    } catch (const TConversionError&) {
        return utf8;
    }
}

void ReportError(TUserMessages& messages, const QString& message) {
    static bool reporting = false;
    if (reporting) {
        std::fprintf(stderr, "%s: %s\n", ApplicationTitle().toLocal8Bit().constData(),
                     message.toLocal8Bit().constData());
        return;
    }
    reporting = true;
    struct TDone {
        ~TDone() { reporting = false; }
    } done;
    messages.Show(TMessageKind::Error, message);
}

} // namespace ravelo
