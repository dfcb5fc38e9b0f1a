#pragma once
#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

namespace ravelo {

// The program's application object. It is the one place where an exception that leaves an
// event handler ends up: the error is shown in the general error report and the program goes
// on with its event loop.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The application title ("Ravelo 9×9"): the caption of plain message boxes and of the general
// error report. Kept apart from Qt's display name, which X11 would append to every caption.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// The text of an error for the user: UTF-8 as it stands, a model message (CP932) converted.
QString ErrorText(const std::exception& error);

// The general error report: a critical message box with the message, the application title
// as caption and an OK button. Tests replace the box through the hook; an empty hook restores
// the box. Returns the hook it replaced.
using TErrorReportHook = std::function<void(const QString& message)>;
void ShowErrorReport(const QString& message);
TErrorReportHook SetErrorReportHook(TErrorReportHook hook);

// Runs f; an exception that leaves it is shown in the general error report. Returns f's
// result, or fallback when it threw.
template <class F> bool RunReportingErrors(F&& f, bool fallback = false) {
    try {
        return f();
    } catch (const std::exception& e) {
        ShowErrorReport(ErrorText(e));
    } catch (...) {
        ShowErrorReport(QStringLiteral("不明なエラーが発生しました。"));
    }
    return fallback;
}

} // namespace ravelo
