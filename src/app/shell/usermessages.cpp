#include "shell/usermessages.h"
#include "print/printmodule.h"
#include "shell/application.h"
#include "shell/dialogtext.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace ravelo {

void TModelMessages::ShowMessage(TMessageKind kind, const std::string& text) {
    Messages.Show(kind, SjisToQString(text));
}

void TStartupMessages::Show(TMessageKind kind, const QString& text) {
    if (Holding) {
        Held.emplace_back(kind, text);
        return;
    }
    Messages.Show(kind, text);
}

void TStartupMessages::Release() {
    // Taken out first: a message shown now runs an event loop in which Release may come again.
    const auto held = std::move(Held);
    Held.clear();
    for (const auto& [kind, text] : held) Messages.Show(kind, text);
}

QWidget* TMessageBoxes::Parent() const {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return Window ? Window : QApplication::activeWindow();
}

void TMessageBoxes::Show(TMessageKind kind, const QString& text) {
    QMessageBox::Icon icon = QMessageBox::Information;
    if (kind == TMessageKind::Warning) icon = QMessageBox::Warning;
    if (kind == TMessageKind::Error) icon = QMessageBox::Critical;
    QMessageBox box(icon, ApplicationTitle(), text, QMessageBox::Ok, Parent());
    box.exec();
}

bool TMessageBoxes::Ask(const QString& question) {
    return QMessageBox::question(Parent(), ApplicationTitle(), question,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

QString TMessageBoxes::SaveFileName(const QString& caption, const QString& filter,
                                    const QString& suffix) {
    QFileDialog dialog(Parent(), caption, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog adds it before it asks whether to replace a file, so the question is
    // asked for the name that will really be written.
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    QString path = dialog.selectedFiles().constFirst();
    // Another suffix stays part of the name; the file's own suffix follows, and a file of
    // that name is not replaced without asking either.
    if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) != 0) {
        path += QLatin1Char('.') + suffix;
        if (QFileInfo::exists(path) &&
            !Ask(QStringLiteral("%1 は既に存在します。\n置き換えますか？")
                     .arg(QFileInfo(path).fileName())))
            return {};
    }
    return path;
}

bool TMessageBoxes::ChoosePrinter(QPrinter& printer) {
    const TPrintModule* printing = PrintModule();
    return printing && printing->ChooseWithDialog(Parent(), printer);
}

bool TMessageBoxes::Run(QDialog& dialog) {
    return dialog.exec() == QDialog::Accepted;
}

void TMessageBoxes::Beep() {
    QApplication::beep();
}

} // namespace ravelo
