#pragma once
#include "shell/usermessages.h"

#include <QApplication>
#include <QString>
#include <exception>

class QTranslator;

namespace ravelo {

// The program's application object. It is the one place where an exception that leaves an
// event handler ends up: the error is shown in the general error report and the program goes
// on with its event loop.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    TMessageBoxes FReports;
};

// Qt's own texts (standard buttons, file and print dialogs) in Japanese, as the rest of the
// window; the translator belongs to the application. Null when the translations are not
// installed: Qt's texts then stay English.
QTranslator* InstallQtTranslations(QCoreApplication& application);

// The application title ("Ravelo 9×9"): the caption of plain message boxes and of the general
// error report. Kept apart from Qt's display name, which X11 would append to every caption.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// The text of an error for the user: UTF-8 as it stands, a model message (CP932) converted.
QString ErrorText(const std::exception& error);

// The general error report: an error message with the application title as caption. While
// one is open, further errors go to standard error: the open box runs an event loop, and an
// error raised there (a paint handler, say) would open box upon box.
void ReportError(TUserMessages& messages, const QString& message);

// Runs f; an exception that leaves it is shown in the general error report. Returns f's
// result, or fallback when it threw.
template <class F> bool RunReportingErrors(TUserMessages& messages, F&& f, bool fallback = false) {
    try {
        return f();
    } catch (const std::exception& e) {
        ReportError(messages, ErrorText(e));
    } catch (...) {
        ReportError(messages, QStringLiteral("不明なエラーが発生しました。"));
    }
    return fallback;
}

} // namespace ravelo
