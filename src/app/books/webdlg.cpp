#include "books/webdlg.h"
#include "editbutton.h"
#include "files/atomicfile.h"
#include "files/datalist.h"
#include "files/stringcsv.h"
#include "fontbridge.h"
#include "frame/programfonts.h"
#include "shell/dialogbutton.h"
#include "shell/dialogframe.h"
#include "shell/dialogtext.h"
#include "shell/usermessages.h"
#include "tabchain.h"

#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <algorithm>

namespace ravelo {

namespace {

QString Item(const std::string& line, std::size_t index) {
    return SjisToQString(TStringCSV(line).FieldText(index));
}

} // namespace

TWebDlg::TWebDlg(TUserMessages& messages, QWidget* parent) : QDialog(parent), Messages(messages) {
    setWindowTitle(QStringLiteral("サイト登録"));
    setFont(FormFont());
    setFixedSize(342, 264);

    SiteBox = new QGroupBox(this);
    SiteBox->setObjectName(QStringLiteral("GroupBox1"));
    SiteBox->setGeometry(8, 4, 326, 76);
    auto* nameLabel = new QLabel(QStringLiteral("ブック名："), SiteBox);
    nameLabel->setGeometry(12, 17, 70, 16);
    Name = new QComboBox(SiteBox);
    Name->setObjectName(QStringLiteral("Name"));
    // When the editing of a name ends (Tab, Return, the focus leaving), the box itself looks
    // the text up in its list and reports a match as a pick. A name the completion finished
    // is no pick: the connections made before the box's own mark that moment.
    auto* nameEdit = new QLineEdit(Name);
    for (auto finished : {&QLineEdit::returnPressed, &QLineEdit::editingFinished})
        connect(nameEdit, finished, this, [this] { FEditingEnds = true; });
    Name->setLineEdit(nameEdit);
    for (auto finished : {&QLineEdit::returnPressed, &QLineEdit::editingFinished})
        connect(nameEdit, finished, this, [this] { FEditingEnds = false; });
    Name->setInsertPolicy(QComboBox::NoInsert);
    Name->setGeometry(82, 14, 236, 22);
    nameLabel->setBuddy(Name);
    Name->setAccessibleName(QStringLiteral("ブック名"));
    nameEdit->setAccessibleName(QStringLiteral("ブック名"));
    auto* urlLabel = new QLabel(QStringLiteral("HP："), SiteBox);
    urlLabel->setGeometry(12, 47, 70, 16);
    URL = new QComboBox(SiteBox);
    URL->setObjectName(QStringLiteral("URL"));
    URL->setEditable(true);
    URL->setInsertPolicy(QComboBox::NoInsert);
    // Completion offers another site's address, but never rewrites the letters the user typed.
    URL->completer()->setCaseSensitivity(Qt::CaseSensitive);
    URL->setGeometry(82, 44, 236, 22);
    urlLabel->setBuddy(URL);
    URL->setAccessibleName(QStringLiteral("HP"));
    URL->lineEdit()->setAccessibleName(QStringLiteral("HP"));

    LoginBox = new QGroupBox(QStringLiteral("ログイン登録"), this);
    LoginBox->setObjectName(QStringLiteral("GroupBox2"));
    LoginBox->setGeometry(8, 86, 326, 130);
    const QPixmap glyph = ClipboardGlyph();
    auto loginBox = [&](const char* name, const QString& caption, int top) {
        auto* label = new QLabel(caption, LoginBox);
        label->setGeometry(14, top + 4, 100, 16);
        auto* box = new TEditButton(LoginBox);
        box->setObjectName(QLatin1String(name));
        box->setGeometry(114, top, 201, 22);
        box->SetAutoCopy(true);
        box->SetFlatButton(true);
        box->SetNumGlyphs(2);
        box->SetGlyph(glyph);
        box->SetValidButton(false);
        box->SetTabStop(true);
        label->setBuddy(box->Edit());
        box->SetBoxName(caption);
        box->Button()->setAccessibleName(caption + QStringLiteral("をコピー"));
        return box;
    };
    UserName = loginBox("UserName", QStringLiteral("ユーザー名"), 26);
    Passwd = loginBox("Passwd", QStringLiteral("パスワード"), 60);
    Passwd->SetPasswordChar(QChar(0x25CF));
    Mailto = loginBox("Mailto", QStringLiteral("メールアドレス"), 94);

    ClearBtn = AddDialogButton(this, QStringLiteral("全消去"), "ClearBtn", QRect(8, 228, 75, 25));
    ClearBtn->setAutoDefault(false);
    EnterBtn = AddDialogButton(this, QStringLiteral("登録"), "EnterBtn", QRect(178, 228, 75, 25));
    EnterBtn->setDefault(true);
    CancelBtn =
        AddDialogButton(this, QStringLiteral("取消し"), "CancelBtn", QRect(259, 228, 75, 25));
    CancelBtn->setAutoDefault(false);

    SetTabChain({Name, URL, UserName, Passwd, Mailto, EnterBtn, CancelBtn, ClearBtn});

    // Only a pick from the list (its drop-down, the arrow keys) copies; a typed or completed
    // name leaves the other boxes as they are.
    connect(Name, &QComboBox::activated, this, [this] {
        if (!FEditingEnds) NameChange();
    });
    connect(ClearBtn, &QPushButton::clicked, this, &TWebDlg::ClearBtnClick);
    connect(EnterBtn, &QPushButton::clicked, this, &TWebDlg::EnterBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TWebDlg::~TWebDlg() {
    // The name box ends its editing as it goes with the dialog's children: by then this is no
    // longer a site dialog to note it in.
    if (QLineEdit* edit = Name->lineEdit()) edit->disconnect(this);
}

void TWebDlg::FillSiteLines(const TNodeList& sites) {
    SiteLines.clear();
    for (std::size_t i = 0; i < sites.Count(); ++i) SiteLines.push_back(sites.SiteLine(i));
}

void TWebDlg::Prepare(int index) {
    Name->clear();
    URL->clear();
    // Every site adds one entry to each list, empty or not, so that the indexes match.
    for (const std::string& line : SiteLines) {
        Name->addItem(Item(line, 2));
        URL->addItem(Item(line, 3));
    }
    FEditedName.clear();
    if (index >= 0 && index < Name->count()) {
        Name->setCurrentIndex(index);
        FEditedName = Name->itemText(index);
    } else {
        Name->setCurrentIndex(-1);
        Name->setEditText(QString());
    }
    URL->setCurrentIndex(-1);
    URL->setEditText(QString());
    NameChange();
    Name->setFocus();
}

void TWebDlg::NameChange() {
    const int index = Name->currentIndex();
    // A typed text that is not the picked entry's means no entry is selected.
    if (index < 0 || std::size_t(index) >= SiteLines.size() ||
        Name->currentText() != Name->itemText(index))
        return;
    const std::string& line = SiteLines[std::size_t(index)];
    URL->setEditText(Item(line, 3));
    UserName->SetText(Item(line, 4));
    Passwd->SetText(Item(line, 5));
    Mailto->SetText(Item(line, 6));
}

void TWebDlg::ClearBtnClick() {
    Name->setCurrentIndex(-1);
    Name->setEditText(QString());
    URL->setCurrentIndex(-1);
    URL->setEditText(QString());
    UserName->SetText(QString());
    Passwd->SetText(QString());
    Mailto->SetText(QString());
}

void TWebDlg::EnterBtnClick() {
    struct TField {
        QString caption;
        QString text;
        QWidget* box;
        std::string* target;
        bool secret;
    };
    TNodeInfo values;
    const TField fields[] = {
        {QStringLiteral("サイト名"), Name->currentText(), Name, &values.SiteName, false},
        {QStringLiteral("HP"), URL->currentText(), URL, &values.SiteUrl, false},
        {QStringLiteral("ユーザー名"), UserName->Text(), UserName->Edit(), &values.LoginName,
         false},
        {QStringLiteral("パスワード"), Passwd->Text(), Passwd->Edit(), &values.Password, true},
        {QStringLiteral("メールアドレス"), Mailto->Text(), Mailto->Edit(), &values.MailAddress,
         false},
    };
    // All five or none: the first value that cannot be stored keeps the dialog open.
    for (const TField& field : fields) {
        const auto text = StorableText(Messages, field.caption, field.text, field.secret);
        if (!text) {
            field.box->setFocus();
            return;
        }
        *field.target = *text;
    }
    // The site's books are named after it; a name that an old catalogue brought stays.
    if (!SiteNameLeavesRoomForBooks(values.SiteName) && Name->currentText() != FEditedName) {
        Messages.Show(TMessageKind::Error,
                      QStringLiteral("サイト名「%1」は長すぎて、問題集のファイル名を作れません！\n"
                                     "ファイル名（サイト名-問題集名.npm）は UTF-8 で %2 "
                                     "バイトまでです。サイト名を短くしてください。")
                          .arg(ShortForMessage(Name->currentText()))
                          .arg(MaxFileNameBytes));
        Name->setFocus();
        return;
    }
    FValues = values;
    accept();
}

void TWebDlg::PlaceAt(const QRect& gridOnScreen) {
    const QSize framed = FramedSize(*this, parentWidget());
    move(KeptOnScreen(
        QPoint(gridOnScreen.left() + gridOnScreen.width() - framed.width(), gridOnScreen.top()),
        framed, gridOnScreen.topLeft()));
}

} // namespace ravelo
