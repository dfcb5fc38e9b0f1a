#include "shell/messageboxsink.h"
#include "files/sjis.h"
#include "shell/application.h"

#include <QMessageBox>

namespace ravelo {

void TMessageBoxSink::ShowMessage(TMessageKind kind, const std::string& text) {
    QString message;
    try {
        message = QString::fromStdString(SjisToUtf8(text));
    } catch (const TConversionError&) {
        message = QString::fromLocal8Bit(text.data(), qsizetype(text.size()));
    }
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    if (kind == TMessageKind::Warning) icon = QMessageBox::Warning;
    if (kind == TMessageKind::Error) icon = QMessageBox::Critical;
    QMessageBox box(icon, ApplicationTitle(), message, QMessageBox::Ok, Parent);
    box.exec();
}

} // namespace ravelo
