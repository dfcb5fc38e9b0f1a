#include "relay/namedialog.h"
#include "names/namelist.h"

#include "files/sjis.h"
#include "fontbridge.h"
#include "frame/programfonts.h"
#include "relay/charform.h"
#include "relay/namedialogplacement.h"
#include "shell/dialogbutton.h"
#include "shell/dialogframe.h"
#include "shell/usermessages.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>

namespace ravelo {
namespace {

QRect ScreenAt(const QPoint& point) {
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

} // namespace

QString RefusedNameCharacter(const QString& name) {
    for (char32_t c : name.toUcs4()) {
        const QString ch = QString::fromUcs4(&c, 1);
        if (c == U' ') return QStringLiteral("空白");
        if (QChar::category(c) == QChar::Other_Control)
            return QStringLiteral("U+%1")
                .arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'))
                .toUpper();
        // Some characters fit but read back as another one; those could not be kept either.
        const std::string utf8 = ch.toStdString();
        if (!FitsSjis(utf8) || SjisToUtf8(Utf8ToSjis(utf8)) != utf8) return ch;
        // The names text's own separators.
        if (!NameProblem(Utf8ToSjis(utf8)).empty()) return ch;
    }
    return {};
}

TNameDialog::TNameDialog(TUserMessages& messages, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Messages(messages) {
    setWindowTitle(QStringLiteral("名前を付ける"));
    setFont(FormFont());
    setFixedSize(209, 152);

    NameBtn = new QToolButton(this);
    NameBtn->setObjectName(QStringLiteral("NameBtn"));
    NameBtn->setText(QStringLiteral("名前："));
    NameBtn->setAutoRaise(true);
    NameBtn->setFocusPolicy(Qt::NoFocus);
    NameBtn->setGeometry(10, 10, 46, 21);
    connect(NameBtn, &QToolButton::clicked, this, &TNameDialog::NameBoxBtnClick);

    NameBox = new QLineEdit(this);
    NameBox->setObjectName(QStringLiteral("NameBox"));
    NameBox->setGeometry(55, 10, 116, 20);
    NameBox->setAccessibleName(QStringLiteral("名前"));
    NameBox->installEventFilter(this);

    AttrBox = new QGroupBox(QStringLiteral("属性"), this);
    AttrBox->setObjectName(QStringLiteral("NameAttr"));
    AttrBox->setGeometry(10, 40, 186, 61);
    AttrButtons = new QButtonGroup(this);
    const QString captions[] = {QStringLiteral("コピー元"), QStringLiteral("貼付先"),
                                QStringLiteral("コピー＆貼付"), QStringLiteral("解答欄")};
    // Two columns, filled top to bottom, column after column.
    const int columnWidth = (AttrBox->width() - 16) / 2;
    for (int i = 0; i < 4; ++i) {
        auto* item = new QRadioButton(captions[i], AttrBox);
        item->setObjectName(QStringLiteral("NameAttr%1").arg(i));
        item->setGeometry(8 + (i / 2) * columnWidth, 16 + (i % 2) * 20, columnWidth, 18);
        AttrButtons->addButton(item, i);
        AttrItems[static_cast<size_t>(i)] = item;
    }
    AttrItems[0]->setChecked(true);

    OkButton = AddDialogButton(this, QStringLiteral("確定"), "Button1", QRect(30, 120, 56, 25));
    OkButton->setDefault(true);
    OkButton->setAutoDefault(true);
    connect(OkButton, &QPushButton::clicked, this, &TNameDialog::accept);

    CancelButton =
        AddDialogButton(this, QStringLiteral("取消し"), "Button2", QRect(130, 120, 56, 25));
    CancelButton->setAutoDefault(false);
    connect(CancelButton, &QPushButton::clicked, this, &TNameDialog::reject);

    setTabOrder(AttrItems[0], AttrItems[1]);
    setTabOrder(AttrItems[1], AttrItems[2]);
    setTabOrder(AttrItems[2], AttrItems[3]);
    setTabOrder(AttrItems[3], OkButton);
    setTabOrder(OkButton, CancelButton);
    setTabOrder(CancelButton, NameBox);
}

QString TNameDialog::NameText() const {
    return NameBox->text();
}

void TNameDialog::SetPresetName(const QString& text) {
    PresetName = text;
    HasPreset = true;
    SetNameText(text);
}

void TNameDialog::SetNameText(const QString& text) {
    NameBox->setText(text);
}

int TNameDialog::AttrIndex() const {
    return AttrButtons->checkedId();
}

void TNameDialog::SetAttrIndex(int index) {
    if (index >= 0 && index < 4) {
        AttrItems[static_cast<size_t>(index)]->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; let go of it for a moment.
    AttrButtons->setExclusive(false);
    for (QRadioButton* item : AttrItems) item->setChecked(false);
    AttrButtons->setExclusive(true);
}

void TNameDialog::SetAttrEnabled(bool enabled) {
    AttrBox->setEnabled(enabled);
}

void TNameDialog::NameBoxBtnClick() {
    if (FPicker) FPicker->close();
    auto* picker = new TCharForm(this);
    connect(picker, &TCharForm::TextPicked, this, &TNameDialog::SetNameText);
    const QRect box(NameBox->mapToGlobal(QPoint(0, 0)), NameBox->size());
    picker->move(CharFormPosition(box, picker->size(), ScreenAt(box.bottomLeft())));
    FPicker = picker;
    picker->show();
    picker->activateWindow();
}

void TNameDialog::accept() {
    // A name the list holds already, even one read from a hand-edited file, stays as it is.
    const bool preset = HasPreset && NameText() == PresetName;
    const QString refused = preset ? QString() : RefusedNameCharacter(NameText());
    if (!refused.isEmpty()) {
        Messages.Show(TMessageKind::Warning,
                      QStringLiteral("名前に使えない文字「%1」があります！").arg(refused));
        NameBox->setFocus(Qt::OtherFocusReason);
        NameBox->selectAll();
        return;
    }
    QDialog::accept();
}

bool TNameDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only a move of the focus inside the dialog opens the picker: the focus coming back when
    // the picker or a message box closes does not open it again.
    if (watched == NameBox && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason)
            NameBtn->click();
    }
    return QDialog::eventFilter(watched, event);
}

void TNameDialog::showEvent(QShowEvent* event) {
    // Never the name box: the picker opens only when the user asks for it.
    QWidget* first = OkButton;
    if (AttrBox->isEnabled()) {
        const int index = AttrIndex();
        first = AttrItems[static_cast<size_t>(index >= 0 ? index : 0)];
    }
    first->setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
}

std::optional<TNameAnswer> AskName(TUserMessages& messages, QWidget* parent,
                                   const TNameRequest& request) {
    TNameDialog dialog(messages, parent);
    QString shown;
    try {
        shown = QString::fromStdString(SjisToUtf8(request.Name));
    } catch (const TConversionError&) {
        shown =
            QString::fromLatin1(request.Name.data(), static_cast<qsizetype>(request.Name.size()));
    }
    dialog.SetPresetName(shown);
    dialog.SetAttrIndex(request.AttrIndex);
    dialog.SetAttrEnabled(request.AttrEnabled);
    dialog.move(NameDialogPosition(request.CellRect, request.GridLineWidth,
                                   FramedSize(dialog, parent),
                                   ScreenAt(request.CellRect.topLeft())));
    if (!messages.Run(dialog)) return std::nullopt;
    TNameAnswer answer;
    answer.AttrIndex = dialog.AttrIndex();
    answer.Name =
        dialog.NameText() == shown ? request.Name : Utf8ToSjis(dialog.NameText().toStdString());
    return answer;
}

} // namespace ravelo
