#pragma once
#include "files/messages.h"

#include <QString>
#include <string>
#include <utility>
#include <vector>

class QDialog;
class QPrinter;
class QWidget;

namespace ravelo {

// Everything the window tells or asks the user in a box of its own goes through one object of
// this kind: message boxes and Qt's dialogs over the main window in the program, a recorder in
// tests. The window owns it (or is handed one) and its parts reach it through TFormHost.
class TUserMessages {
public:
    virtual ~TUserMessages() = default;
    // Plain is information, then warnings and errors.
    virtual void Show(TMessageKind kind, const QString& text) = 0;
    // A yes/no question whose default is no.
    virtual bool Ask(const QString& question) = 0;
    // The name of a file to write, ending in `suffix` (added when the user left it out, before
    // the question whether to replace an existing file); empty when cancelled.
    virtual QString SaveFileName(const QString& caption, const QString& filter,
                                 const QString& suffix) = 0;
    // The print dialog; false when cancelled.
    virtual bool ChoosePrinter(QPrinter& printer) = 0;
    // Runs one of the window's own modal dialogs, prepared by the caller; true when accepted.
    virtual bool Run(QDialog& dialog) = 0;
    virtual void Beep() = 0;
};

// The model's messages (CP932) delivered as the window's messages.
class TModelMessages : public TMessageSink {
public:
    explicit TModelMessages(TUserMessages& messages) : Messages(messages) {}
    void ShowMessage(TMessageKind kind, const std::string& text) override;

private:
    TUserMessages& Messages;
};

// Holds back the messages of the window's start-up, which comes before the window is on the
// screen, and shows them, in order, once Release is called. Messages after the start-up, and
// everything else, go straight through.
class TStartupMessages : public TUserMessages {
public:
    explicit TStartupMessages(TUserMessages& messages) : Messages(messages) {}
    void Show(TMessageKind kind, const QString& text) override;
    bool Ask(const QString& question) override { return Messages.Ask(question); }
    QString SaveFileName(const QString& caption, const QString& filter,
                         const QString& suffix) override {
        return Messages.SaveFileName(caption, filter, suffix);
    }
    bool ChoosePrinter(QPrinter& printer) override { return Messages.ChoosePrinter(printer); }
    bool Run(QDialog& dialog) override { return Messages.Run(dialog); }
    void Beep() override { Messages.Beep(); }
    // The start-up is over: later messages are shown at once.
    void StartupDone() { Holding = false; }
    // Shows the messages held back.
    void Release();

private:
    TUserMessages& Messages;
    bool Holding = true;
    std::vector<std::pair<TMessageKind, QString>> Held;
};

// The real boxes and dialogs. Each sits over the modal dialog that is open, else over the
// window (the active window when there is none), with the application title as caption.
class TMessageBoxes : public TUserMessages {
public:
    explicit TMessageBoxes(QWidget* window = nullptr) : Window(window) {}
    void Show(TMessageKind kind, const QString& text) override;
    bool Ask(const QString& question) override;
    QString SaveFileName(const QString& caption, const QString& filter,
                         const QString& suffix) override;
    bool ChoosePrinter(QPrinter& printer) override;
    bool Run(QDialog& dialog) override;
    void Beep() override;

private:
    QWidget* Parent() const;

    QWidget* Window;
};

} // namespace ravelo
