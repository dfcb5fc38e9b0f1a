#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <memory>

namespace ravelo {

class TMainForm;

// For end-to-end tests and start-up measurements only: when RAVELO_TEST_HOOK names a folder,
// the program reports on standard output ("ravelo-test: ..." lines) when its window was first
// painted and, once the window is complete, where its buttons, lists and answer box are, ending
// with its frame; and it writes the board (board.txt)
// and a picture of the window (window.png) into that folder after every analysis run and when
// the window closes.
// Without the variable nothing of this exists.
class TTestHook : public QObject {
    Q_OBJECT
public:
    // The hook on the window if the variable is set, else null; `started` runs since main().
    static std::unique_ptr<TTestHook> InstallIfRequested(TMainForm& form,
                                                         const QElapsedTimer& started);
    // Says "ravelo-test: <line>" when the variable is set, also where no window is made.
    static void Report(const QString& line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TTestHook(TMainForm& form, const QString& folder, const QElapsedTimer& started);
    void ReportFirstPaint();
    // Where the buttons, lists and answer box are, and the window's frame.
    void ReportPlaces();
    void WriteState(const char* what);

    TMainForm& Form;
    QString Folder;
    QElapsedTimer Started;
    bool Painted = false;
};

} // namespace ravelo
