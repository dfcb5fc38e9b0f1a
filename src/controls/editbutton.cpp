#include "editbutton.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QIcon>
#include <QMimeData>
#include <QPainter>
#include <QPolygon>
#include <QToolButton>
#include <algorithm>

namespace ravelo {

namespace {

constexpr int DefaultEditWidth = 121;
constexpr int DefaultButtonSize = 22;

} // namespace

TEditButton::TEditButton(QWidget* parent)
    : QWidget(parent), FEdit(new QLineEdit(this)), FButton(new QToolButton(this)) {
    setFocusPolicy(Qt::NoFocus);
    FEdit->setFocusPolicy(Qt::ClickFocus);
    FEdit->installEventFilter(this);
    FButton->setFocusPolicy(Qt::NoFocus);
    FButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(FEdit, &QLineEdit::textChanged, this, &TEditButton::OnChange);
    connect(FButton, &QToolButton::clicked, this, &TEditButton::ButtonClick);
    resize(sizeHint());
}

void TEditButton::SetBoxName(const QString& name) {
    setAccessibleName(name);
    FEdit->setAccessibleName(name);
}

QSize TEditButton::sizeHint() const {
    return {DefaultEditWidth + DefaultButtonSize + FBevelWidth, DefaultButtonSize};
}

QString TEditButton::Text() const {
    return FEdit->text();
}

void TEditButton::SetText(const QString& text) {
    FEdit->setText(text);
}

bool TEditButton::ReadOnly() const {
    return FEdit->isReadOnly();
}

void TEditButton::SetReadOnly(bool value) {
    FEdit->setReadOnly(value);
}

void TEditButton::SetPasswordChar(QChar c) {
    FPasswordChar = c;
    FEdit->setEchoMode(c.isNull() ? QLineEdit::Normal : QLineEdit::Password);
}

QColor TEditButton::EditColor() const {
    return FEdit->palette().color(QPalette::Base);
}

void TEditButton::SetEditColor(const QColor& color) {
    QPalette pal = FEdit->palette();
    pal.setColor(QPalette::Base, color);
    FEdit->setPalette(pal);
}

void TEditButton::SetValidButton(bool value) {
    FValidButton = value;
    UpdateParts();
}

bool TEditButton::FlatButton() const {
    return FButton->autoRaise();
}

void TEditButton::SetFlatButton(bool value) {
    FButton->setAutoRaise(value);
}

void TEditButton::SetGlyph(const QPixmap& glyph) {
    FGlyph = glyph;
    UpdateIcon();
    update();
}

void TEditButton::SetNumGlyphs(int value) {
    FNumGlyphs = std::clamp(value, 1, 4);
    UpdateIcon();
}

void TEditButton::SetBevelWidth(int value) {
    FBevelWidth = std::max(1, value);
    PlaceParts();
}

void TEditButton::SetTabStop(bool value) {
    FTabStop = value;
    UpdateParts();
}

void TEditButton::SetEnabled(bool value) {
    FEnabled = value;
    UpdateParts();
}

void TEditButton::UpdateParts() {
    FEdit->setEnabled(FEnabled);
    FButton->setEnabled(FValidButton || FEnabled);
    // A disabled box is no tab stop: the focus could not go on to it.
    setFocusPolicy(FTabStop && FEnabled ? Qt::TabFocus : Qt::NoFocus);
}

void TEditButton::UpdateIcon() {
    if (FGlyph.isNull()) {
        FButton->setIcon(QIcon());
        return;
    }
    // The images stand side by side: normal, disabled, (clicked, down: Qt draws those itself).
    const int w = FGlyph.width() / FNumGlyphs;
    QIcon icon;
    icon.addPixmap(FGlyph.copy(0, 0, w, FGlyph.height()), QIcon::Normal);
    if (FNumGlyphs >= 2) icon.addPixmap(FGlyph.copy(w, 0, w, FGlyph.height()), QIcon::Disabled);
    FButton->setIcon(icon);
    FButton->setIconSize(QSize(w, FGlyph.height()));
}

void TEditButton::ButtonClick() {
    if (FAutoCopy) {
        auto* data = new QMimeData;
        data->setText(FEdit->text());
        // A masked text is a secret the user copies on purpose; clipboard managers that honour
        // this hint keep it out of their history.
        if (FEdit->echoMode() != QLineEdit::Normal)
            data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
        QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    }
    emit OnBtnClick(this);
}

void TEditButton::resizeEvent(QResizeEvent*) {
    PlaceParts();
}

void TEditButton::PlaceParts() {
    const int w = width(), h = height(), b = FBevelWidth;
    FButton->setGeometry(w - h, 0, h, h);
    FEdit->setGeometry(b, b, std::max(0, w - h - b), std::max(0, h - 2 * b));
}

void TEditButton::focusInEvent(QFocusEvent* event) {
    // Coming back from the own edit box (a backward move) the container keeps the focus, so the
    // next backward move reaches the previous control; from anywhere else it goes on.
    if (FKeepFocus) {
        FKeepFocus = false;
        QWidget::focusInEvent(event);
        return;
    }
    FEdit->setFocus(event->reason());
}

bool TEditButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FEdit && event->type() == QEvent::FocusOut)
        FKeepFocus = QApplication::focusWidget() == this;
    return QWidget::eventFilter(watched, event);
}

QPixmap ClipboardGlyph() {
    QPixmap glyph(32, 16);
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    auto draw = [&p](int x, const QColor& board, const QColor& ink, const QColor& arrow) {
        p.fillRect(x + 2, 3, 10, 12, board);
        p.setPen(ink);
        p.drawRect(x + 2, 3, 9, 11);
        p.fillRect(x + 5, 1, 4, 3, ink); // the clip
        p.setPen(Qt::NoPen);
        p.setBrush(arrow);
        // An arrow from the right, pointing down into the board.
        p.drawPolygon(
            QPolygon({QPoint(x + 12, 5), QPoint(x + 15, 5), QPoint(x + 15, 9), QPoint(x + 16, 9),
                      QPoint(x + 13, 13), QPoint(x + 10, 9), QPoint(x + 12, 9)}));
        p.setBrush(Qt::NoBrush);
    };
    draw(0, QColor(0xF0, 0xD8, 0xA0), QColor(0x60, 0x40, 0x20), QColor(0x20, 0x60, 0xC0));
    draw(16, QColor(0xE0, 0xE0, 0xE0), QColor(0x90, 0x90, 0x90), QColor(0xA0, 0xA0, 0xA0));
    return glyph;
}

} // namespace ravelo
