#pragma once
#include "shell/usermessages.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

class QPrinter;

namespace ravelo {

// The window's messages and dialogs answered by the test: messages and questions are noted,
// the file and print dialogs answered by the functions set, and the window's own dialogs shown
// modally as in the program unless Dialog answers them.
class TDialogRecorder : public TUserMessages {
public:
    void Show(TMessageKind kind, const QString& text) override {
        Messages.emplace_back(kind, text);
        if (Shown) Shown();
    }
    bool Ask(const QString& question) override {
        Questions.append(question);
        return Answer;
    }
    QString SaveFileName(const QString& caption, const QString& filter,
                         const QString& suffix) override {
        Suffixes.append(suffix);
        return SaveFile ? SaveFile(caption, filter) : QString();
    }
    bool ChoosePrinter(QPrinter& printer) override { return Printer && Printer(printer); }
    bool Run(QDialog& dialog) override {
        if (Dialog) return Dialog(dialog);
        return dialog.exec() == QDialog::Accepted;
    }
    void Beep() override { ++Beeps; }

    QStringList Texts() const {
        QStringList texts;
        for (const auto& m : Messages) texts << m.second;
        return texts;
    }

    std::vector<std::pair<TMessageKind, QString>> Messages;
    // Called while a message is shown, as a box would be open.
    std::function<void()> Shown;
    QStringList Questions;
    bool Answer = true;
    QStringList Suffixes;
    std::function<QString(const QString& caption, const QString& filter)> SaveFile;
    std::function<bool(QPrinter& printer)> Printer;
    std::function<bool(QDialog& dialog)> Dialog;
    int Beeps = 0;
};

// The control among candidates that holds the focus, itself or through one of its parts.
inline QWidget* FocusedAmong(QWidget* focus, std::initializer_list<QWidget*> candidates) {
    for (QWidget* w = focus; w; w = w->parentWidget())
        for (QWidget* c : candidates)
            if (w == c) return c;
    return focus;
}

} // namespace ravelo
