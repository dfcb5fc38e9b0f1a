#include "books/bookdialog.h"
#include "files/datalist.h"
#include "fontbridge.h"
#include "frame/programfonts.h"
#include "shell/dialogbutton.h"
#include "shell/dialogframe.h"
#include "shell/dialogtext.h"
#include "shell/usermessages.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace ravelo {

TBookDialog::TBookDialog(TUserMessages& messages, QWidget* parent)
    : QDialog(parent), Messages(messages) {
    setWindowTitle(QStringLiteral("問題集プロパティ"));
    setFont(FormFont());
    setFixedSize(285, 117);

    auto* label = new QLabel(QStringLiteral("問題集名："), this);
    label->setGeometry(12, 19, 64, 16);
    BookNameEdit = new QLineEdit(this);
    BookNameEdit->setObjectName(QStringLiteral("BookName"));
    BookNameEdit->setGeometry(76, 16, 197, 21);
    label->setBuddy(BookNameEdit);

    InfoLabel = new QLabel(this);
    InfoLabel->setObjectName(QStringLiteral("InfoLabel"));
    InfoLabel->setGeometry(12, 46, 261, 16);
    QPalette grey = InfoLabel->palette();
    grey.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    InfoLabel->setPalette(grey);

    OkBtn = AddDialogButton(this, QStringLiteral("確定"), "OkBtn", QRect(116, 80, 75, 25));
    OkBtn->setDefault(true);
    CancelBtn =
        AddDialogButton(this, QStringLiteral("取消し"), "CancelBtn", QRect(198, 80, 75, 25));

    setTabOrder(BookNameEdit, OkBtn);
    setTabOrder(OkBtn, CancelBtn);
    // Esc reaches reject() through QDialog, the cancel button's meaning.
    connect(OkBtn, &QPushButton::clicked, this, &TBookDialog::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    BookNameEdit->setFocus();
}

void TBookDialog::SetBookName(const std::string& name) {
    BookNameEdit->setText(SjisToQString(name));
}

void TBookDialog::SetInfo(const QString& text) {
    InfoLabel->setText(text);
}

std::string TBookDialog::FileNameFor(const std::string& siteName, const std::string& bookName) {
    return BookFileName(siteName, bookName);
}

void TBookDialog::Refuse(const QString& message) {
    Messages.Show(TMessageKind::Error, message);
    BookNameEdit->setFocus();
    BookNameEdit->selectAll();
}

void TBookDialog::OkBtnClick() {
    const QString text = BookNameEdit->text();
    if (text.isEmpty()) {
        Refuse(QStringLiteral("問題集名が入力されていません！"));
        return;
    }
    const auto name = StorableText(Messages, QStringLiteral("問題集名"), text);
    if (!name) {
        BookNameEdit->setFocus();
        return;
    }
    // The name becomes part of a file name: it must not lead out of the quiz folder.
    if (!IsPlainFileName(*name)) {
        Refuse(QStringLiteral("問題集名「%1」はファイル名に使えません！\n"
                              "「/」を含む名前や「.」「..」は使えません。")
                   .arg(text));
        return;
    }
    if (!IsPlainFileName(FileNameFor(FSiteName, *name))) {
        Refuse(QStringLiteral("サイト名「%1」に「/」があるため、問題集のファイルを作れません！\n"
                              "サイト名を変更してください。")
                   .arg(SjisToQString(FSiteName)));
        return;
    }
    FBookName = *name;
    accept();
}

void TBookDialog::PlaceBeside(const QRect& bookListOnScreen) {
    const QSize framed = FramedSize(*this, parentWidget());
    move(KeptOnScreen(QPoint(bookListOnScreen.left() - framed.width(), bookListOnScreen.top()),
                      framed, bookListOnScreen.topLeft()));
}

void TBookDialog::Prepare() {
    FBookName.clear();
    BookNameEdit->setFocus();
}

} // namespace ravelo
