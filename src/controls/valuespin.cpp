#include "valuespin.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QToolButton>
#include <algorithm>
#include <limits>

namespace ravelo {

namespace {

bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

constexpr int ArrowWidth = 16;
constexpr int ArrowGap = 2;

} // namespace

TValueEdit::TValueEdit(QWidget* parent) : QLineEdit(QStringLiteral("0"), parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    resize(40, sizeHint().height());
    FLastGood = text();
    connect(this, &QLineEdit::textChanged, this, &TValueEdit::TextChanged);
}

QString TValueEdit::Tidy(QString text) {
    while (text.size() >= 2 && text.startsWith(QLatin1Char('0'))) text.remove(0, 1);
    if (text.startsWith(QLatin1Char('.'))) text.prepend(QLatin1Char('0'));
    return text;
}

bool TValueEdit::IsNumberText(const QString& text) {
    if (text.isEmpty()) return true;
    int digits = 0, points = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (IsAsciiDigit(c))
            ++digits;
        else if (c == QLatin1Char('.'))
            ++points;
        else if (!(c == QLatin1Char('-') && i == 0))
            return false;
    }
    return digits > 0 && points <= 1;
}

int32_t TValueEdit::Value() const {
    QString t = text();
    if (t.isEmpty() || !IsNumberText(t)) return 0;
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    if (point >= 0) t.remove(point, 1);
    const bool negative = t.startsWith(QLatin1Char('-'));
    // Digit by digit, so that a long run of digits reads as the bound instead of wrapping.
    int64_t n = 0;
    for (const QChar c : t) {
        if (!IsAsciiDigit(c)) continue;
        n = n * 10 + (c.unicode() - '0');
        if (n > int64_t(std::numeric_limits<int32_t>::max()) + 1) break;
    }
    if (negative) n = -n;
    if (n > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (n < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(n);
}

void TValueEdit::SetValue(int32_t value) {
    setText(QString::number(value));
}

void TValueEdit::SetBase(int value) {
    if (value <= 1) return;
    FBase = value;
    QString t = text().isEmpty() ? QStringLiteral("0") : text();
    if (!IsNumberText(t)) return;
    int decimals = 0;
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        decimals = int(t.size() - point - 1);
        t.remove(point, 1);
    }
    for (; decimals < FScale; ++decimals) t += QLatin1Char('0');
    const qint64 scaled = t.toLongLong() * FBase;
    QString out = QString::number(scaled / FBase);
    if (FScale > 0) {
        while (out.size() <= FScale) out.prepend(QLatin1Char('0'));
        out.insert(out.size() - FScale, QLatin1Char('.'));
    }
    setText(out);
}

void TValueEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // Navigation, deletion and shortcuts (copy, paste, undo) go their usual way.
    if (typed.size() != 1 ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar c = typed[0];
    const QString current = text();
    const qsizetype point = current.indexOf(QLatin1Char('.'));
    if (point >= 0 && c == QLatin1Char('.')) return;
    if (point >= 0 && cursorPosition() > point && FScale > 0 &&
        current.size() - point - 1 >= FScale && c.unicode() >= 32)
        return;
    if (c.unicode() < 32) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (c != QLatin1Char('.') && !IsAsciiDigit(c)) return;
    // Leading zeros go before the new character does, so "0" and a typed 3 give "3", not "03".
    QString tidied = Tidy(current + c);
    tidied.chop(1);
    if (tidied != current) setText(tidied);
    QLineEdit::keyPressEvent(event);
}

void TValueEdit::TextChanged() {
    if (FTidying) return;
    FTidying = true;
    const QString changed = text();
    if (!IsNumberText(changed)) {
        const int caret = cursorPosition();
        setText(FLastGood);
        setCursorPosition(std::min<int>(caret, int(FLastGood.size())));
        FTidying = false;
        QApplication::beep();
        emit TextRefused(changed);
        return;
    }
    QString t = Tidy(changed);
    if (t != changed) setText(t);
    if (FMaxColumn > 0 && t.size() > FMaxColumn) {
        setText(Tidy(t.right(FMaxColumn)));
        setCursorPosition(int(text().size()));
    }
    FLastGood = text();
    FTidying = false;
    emit OnChange();
}

TValueSpin::TValueSpin(QWidget* parent)
    : QWidget(parent), FEdit(new TValueEdit(this)), FUp(new QToolButton(this)),
      FDown(new QToolButton(this)) {
    setFocusPolicy(Qt::NoFocus);
    FEdit->setFocusPolicy(Qt::ClickFocus);
    FEdit->installEventFilter(this);
    for (QToolButton* arrow : {FUp, FDown}) {
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setAutoRepeat(true);
    }
    FUp->setArrowType(Qt::UpArrow);
    FDown->setArrowType(Qt::DownArrow);
    connect(FEdit, &TValueEdit::OnChange, this, &TValueSpin::EditChanged);
    connect(FUp, &QToolButton::clicked, this, [this] { Step(FIncrement); });
    connect(FDown, &QToolButton::clicked, this, [this] { Step(-FIncrement); });
    resize(sizeHint());
}

QSize TValueSpin::sizeHint() const {
    return {FEdit->width() + ArrowWidth + ArrowGap, FEdit->sizeHint().height()};
}

int16_t TValueSpin::Clamped(int v) const {
    return int16_t(std::clamp<int>(v, FMin, std::max(FMin, FMax)));
}

void TValueSpin::SetValue(int v) {
    if (v == FEdit->Value() && v == FPosition) return;
    const int16_t old = FPosition;
    FPosition = Clamped(v);
    // The edit box's change report comes back through EditChanged and stops at the test
    // above, so each change is reported once, here.
    FEdit->SetValue(FPosition);
    if (FPosition != old) emit OnChange();
}

void TValueSpin::SetMin(int16_t value) {
    FMin = value;
    ApplyRange();
}

void TValueSpin::SetMax(int16_t value) {
    FMax = value;
    ApplyRange();
}

void TValueSpin::ApplyRange() {
    const int16_t old = FPosition;
    FPosition = Clamped(FPosition);
    const int32_t shown = FEdit->Value();
    if (shown != Clamped(shown)) FEdit->SetValue(FPosition);
    if (FPosition != old) emit OnChange();
}

QColor TValueSpin::EditColor() const {
    return FEdit->palette().color(QPalette::Base);
}

void TValueSpin::SetEditColor(const QColor& color) {
    QPalette pal = FEdit->palette();
    pal.setColor(QPalette::Base, color);
    FEdit->setPalette(pal);
}

void TValueSpin::SetBoxName(const QString& name) {
    setAccessibleName(name);
    FEdit->setAccessibleName(name);
}

void TValueSpin::SetTabStop(bool value) {
    FTabStop = value;
    setFocusPolicy(value ? Qt::TabFocus : Qt::NoFocus);
}

void TValueSpin::EditChanged() {
    SetValue(FEdit->Value());
}

void TValueSpin::Step(int delta) {
    SetValue(Clamped(FPosition + delta));
}

void TValueSpin::resizeEvent(QResizeEvent*) {
    const int w = width(), h = height();
    FEdit->setGeometry(0, 0, std::max(0, w - ArrowWidth - ArrowGap), h);
    FUp->setGeometry(w - ArrowWidth, 0, ArrowWidth, h / 2);
    FDown->setGeometry(w - ArrowWidth, h / 2, ArrowWidth, h - h / 2);
}

void TValueSpin::focusInEvent(QFocusEvent* event) {
    // Coming back from the own edit box (a backward move) the container keeps the focus, so the
    // next backward move reaches the previous control; from anywhere else it goes on to the
    // edit box.
    if (FKeepFocus) {
        FKeepFocus = false;
        QWidget::focusInEvent(event);
        return;
    }
    FEdit->setFocus(event->reason());
}

bool TValueSpin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FEdit && event->type() == QEvent::FocusOut)
        FKeepFocus = QApplication::focusWidget() == this;
    return QWidget::eventFilter(watched, event);
}

void TValueSpin::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up && event->modifiers() == Qt::NoModifier) {
        SetValue(FPosition + 1);
        return;
    }
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier) {
        SetValue(FPosition - 1);
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace ravelo
