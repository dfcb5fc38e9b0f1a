#include "relay/relaybars.h"
#include "board/nummatrix.h"
#include "files/commafile.h"
#include "fontbridge.h"
#include "frame/formhost.h"
#include "frame/numgrid.h"
#include "frame/toolbars.h"
#include "mactionlist.h"
#include "relay/charform.h"
#include "relay/namedialog.h"
#include "shell/application.h"
#include "shell/dialogtext.h"

#include <QAction>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

namespace ravelo {

namespace {

const QColor AnswerColour(255, 221, 170);
const QColor AnswerText(0, 0, 128);
const QColor FrameGrey(128, 128, 128);
const QColor CopyPasteFrame(160, 48, 48);
const QColor NameText(128, 128, 128);

const QString ExecCategory = QStringLiteral("Exec");
const QString NameCategory = QStringLiteral("Name");

// The answer box keeps the caret where the user puts it: entering it by Tab selects nothing,
// so a stray key cannot be mistaken for a selection of the answer.
class TAnswerBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        deselect();
    }
};

// Sized to its caption: with the style's wider padding the bar's last buttons would move
// into its overflow menu.
void FlattenButton(QToolBar* bar, QAction* action) {
    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(action))) {
        b->setAutoRaise(true);
        // Reached by Tab; a click leaves the focus where typing goes on.
        b->setFocusPolicy(Qt::TabFocus);
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(action->text()) + 8);
    }
}

// A one-pixel frame on the edge of r, inside it.
void Frame(QPainter& p, const QRect& r, const QColor& colour) {
    p.setPen(QPen(colour, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

} // namespace

TRelayBars::TRelayBars(TFormHost& host, TNumMatrix& board, TNumGrid& grid, QWidget* parent,
                       const QRect& bounds)
    : QObject(host.DialogParent()), Host(host), Board(board), Names(board.Names), Grid(grid),
      FNameFont(PointFont(QStringLiteral("ＭＳ Ｐゴシック"), 9, QFont::Bold)) {
    FActions = new TMActionList(parent);
    FActions->setObjectName(QStringLiteral("RelayActions"));
    auto add = [this](const char* name, const QString& category, const QString& caption,
                      bool enabled, void (TRelayBars::*handler)()) {
        QAction* a =
            FActions->AddAction(QLatin1String(name), category, caption, QString(), enabled);
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    FCopyAction = add("CopyAction", ExecCategory, QStringLiteral("値のコピー"), false,
                      &TRelayBars::N_CopyClick);
    FPasteAction = add("PasteAction", ExecCategory, QStringLiteral("コピー元からの値を貼付け"),
                       false, &TRelayBars::N_PasteClick);
    FNameAction =
        add("NameAction", NameCategory, QStringLiteral("定義"), true, &TRelayBars::N_NameClick);
    FDeleteAction = add("DeleteAction", NameCategory, QStringLiteral("削除"), false,
                        &TRelayBars::N_DeleteClick);
    FClearAction = add("ClearAction", NameCategory, QStringLiteral("全消去"), false,
                       &TRelayBars::N_ClearClick);
    FConnectAction = add("ConnectAction", NameCategory, QStringLiteral("連結ブロック名"), true,
                         &TRelayBars::ConnectActionExecute);
    FSaveCopyName = add("SaveCopyName", NameCategory, QStringLiteral("コピー元保存"), false,
                        &TRelayBars::SaveCopyNameExecute);
    FSavePasteName = add("SavePasteName", NameCategory, QStringLiteral("貼付先保存"), false,
                         &TRelayBars::SavePasteNameExecute);
    FPasteName = add("PasteName", NameCategory, QStringLiteral("保存名を復元"), false,
                     &TRelayBars::PasteNameExecute);

    const int height = bounds.height() / 2;
    FAnswerBar = MakeFlatBar(parent, QRect(bounds.left(), bounds.top(), bounds.width(), height));
    FAnswerBar->setObjectName(QStringLiteral("AnswerBar"));
    FNameBar =
        MakeFlatBar(parent, QRect(bounds.left(), bounds.top() + height, bounds.width(), height));
    FNameBar->setObjectName(QStringLiteral("NameBar"));
    BuildAnswerBar();
    BuildNameBar();
    ConnectGridMenu();
}

void TRelayBars::BuildAnswerBar() {
    FAnswerBar->addAction(FPasteAction);
    FlattenButton(FAnswerBar, FPasteAction);

    FAnswerCaption = new QLabel(QStringLiteral("解答欄：　"), FAnswerBar);
    FAnswerCaption->setObjectName(QStringLiteral("Label2"));
    FAnswerCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FAnswerCaption->setFixedWidth(144);
    FAnswerBar->addWidget(FAnswerCaption);

    FAnswer = new TAnswerBox(FAnswerBar);
    FAnswer->setObjectName(QStringLiteral("Answer"));
    FAnswer->setReadOnly(true);
    FAnswerCaption->setBuddy(FAnswer);
    FAnswer->setAccessibleName(QStringLiteral("解答欄"));
    FAnswer->setFrame(false);
    FAnswer->setFixedWidth(80);
    FAnswer->setFont(PixelFont(QStringLiteral("Arial"), 21, QFont::Bold));
    QPalette palette = FAnswer->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, AnswerColour);
        palette.setColor(group, QPalette::Text, AnswerText);
    }
    FAnswer->setPalette(palette);
    FAnswer->setAutoFillBackground(true);
    FAnswerBar->addWidget(FAnswer);

    FCopyBtn = new QAction(QStringLiteral("コピー"), FAnswerBar);
    FCopyBtn->setObjectName(QStringLiteral("CopyBtn"));
    FCopyBtn->setEnabled(false);
    connect(FCopyBtn, &QAction::triggered, this, [this] { CopyBtnClick(); });
    FAnswerBar->addAction(FCopyBtn);
    FlattenButton(FAnswerBar, FCopyBtn);
}

void TRelayBars::BuildNameBar() {
    auto* label = new QLabel(QStringLiteral("名前操作："), FNameBar);
    label->setObjectName(QStringLiteral("NameBarLabel"));
    FNameBar->addWidget(label);
    for (QAction* a : {FNameAction, FDeleteAction, FClearAction}) {
        FNameBar->addAction(a);
        FlattenButton(FNameBar, a);
    }
    FNameBar->addSeparator();
    for (QAction* a : {FSaveCopyName, FSavePasteName, FPasteName}) {
        FNameBar->addAction(a);
        FlattenButton(FNameBar, a);
    }
}

QMenu* TRelayBars::GridMenu() {
    if (FNamePopup) return FNamePopup;
    FNamePopup = new QMenu(&Grid);
    FNamePopup->setObjectName(QStringLiteral("NamePopup"));
    FNamePopup->addAction(FNameAction);
    FNamePopup->addAction(FDeleteAction);
    FNamePopup->addSeparator();
    FNamePopup->addAction(FClearAction);
    FNamePopup->addAction(FConnectAction);
    if (FMenuTail) FMenuTail(*FNamePopup);
    return FNamePopup;
}

void TRelayBars::ConnectGridMenu() {
    // The grid moves its cursor on the left button only, so the menu's commands act on the
    // cell that has the focus frame, not on the one under the mouse.
    Grid.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&Grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { GridMenu()->popup(Grid.mapToGlobal(at)); });
    connect(&Grid, &TNumGrid::SelectCell, this, [this](int col, int row) {
        FDeleteAction->setEnabled(!Names.NameAt(row, col).empty());
    });
}

QList<QWidget*> TRelayBars::TabStops() const {
    QList<QWidget*> stops;
    for (QAction* a : FAnswerBar->actions())
        if (QWidget* w = FAnswerBar->widgetForAction(a); w && w->focusPolicy() != Qt::NoFocus)
            stops << w;
    for (QAction* a : FNameBar->actions())
        if (QWidget* w = FNameBar->widgetForAction(a); w && w->focusPolicy() != Qt::NoFocus)
            stops << w;
    return stops;
}

// --- refresh ------------------------------------------------------------------------------

void TRelayBars::RefreshRelayState(bool solved) {
    FCopyBtn->setEnabled(solved && Names.HasAttr(AttrSet::Answers));
    FCopyAction->setEnabled(solved && Names.HasAttr(AttrSet::CopyCapable));
    if (solved) {
        // A disabled action does not run: only a board with copy sources replaces the copy.
        FCopyAction->trigger();
        if (FCopyBtn->isEnabled()) FAnswer->setText(SjisToQString(Board.GetAnswerText()));
    } else {
        FAnswer->clear();
        FCopyBtn->setEnabled(false);
    }
}

void TRelayBars::RefreshRelayCommands() {
    FClearAction->setEnabled(Names.Count() > 0);
    // A board that has just given its own values is not offered them back.
    FPasteAction->setEnabled(!FCopyAction->isEnabled() && Names.HasAttr(AttrSet::PasteCapable) &&
                             !FHeldCopyText.empty());
    EnableNameCommands();
}

void TRelayBars::QuizSelected() {
    FAnswer->clear();
    FCopyBtn->setEnabled(false);
}

void TRelayBars::EnableNameCommands() {
    FSaveCopyName->setEnabled(Names.HasAttr(AttrSet::CopyCapable));
    FSavePasteName->setEnabled(Names.HasAttr(AttrSet::PasteCapable));
    FPasteName->setEnabled(Names.HasSavedNames());
}

void TRelayBars::NamesChanged() {
    RefreshRelayCommands();
    // The current cell may have gained or lost its name without the cursor moving.
    FDeleteAction->setEnabled(!Names.NameAt(Grid.Row(), Grid.Col()).empty());
}

// --- values and answer --------------------------------------------------------------------

void TRelayBars::N_CopyClick() {
    FHeldCopyText = Board.GetCopyText();
    FPasteAction->setEnabled(!FHeldCopyText.empty() && Names.HasAttr(AttrSet::PasteCapable));
}

void TRelayBars::N_PasteClick() {
    if (Host.RunActive()) return;
    Board.PushSnapshot();
    try {
        Board.PasteValues(FHeldCopyText);
    } catch (const TNotIntegerError& e) {
        // The cells written before the bad entry stay written: show them, then say why.
        Host.RefreshWindow();
        ReportError(Host.Messages(), ErrorText(e));
        return;
    }
    Host.RefreshWindow();
}

void TRelayBars::CopyBtnClick() {
    QGuiApplication::clipboard()->setText(FAnswer->text(), QClipboard::Clipboard);
}

// --- naming -------------------------------------------------------------------------------

TNameRequest TRelayBars::RequestAt(int row, int col) const {
    const QRect cell = Grid.CellRect(col, row);
    TNameRequest request;
    request.CellRect = QRect(Grid.mapToGlobal(cell.topLeft()), cell.size());
    request.GridLineWidth = 1;
    return request;
}

bool TRelayBars::TakenElsewhere(const std::string& name, TAttrSet set, int row, int col) const {
    for (int i = 0; i < Names.Count(); ++i) {
        const TNameRec& r = Names.Items(i);
        if (r.Name != name || !InAttrSet(r.Attr, set)) continue;
        if (r.Attr == TNameAttr::Block || r.Row != row || r.Col != col) return true;
    }
    return false;
}

void TRelayBars::ShowTaken(const std::string& name) {
    Host.Messages().Show(TMessageKind::Warning, QStringLiteral("名前[ ") + SjisToQString(name) +
                                                    QStringLiteral(" ]は定義済みです！"));
}

void TRelayBars::RedrawCell(int row, int col) {
    Grid.update(Grid.CellRect(col, row));
}

void TRelayBars::NameCellByLetter(QChar letter, int row, int col) {
    const std::string name(1, static_cast<char>(letter.unicode()));
    if (TakenElsewhere(name, AttrSet::All, row, col)) {
        ShowTaken(name);
        return;
    }
    Names.SetCellName(row, col, TNameAttr::Answer, name);
    NamesChanged();
    RedrawCell(row, col);
}

void TRelayBars::N_NameClick() {
    const int row = Grid.Row();
    const int col = Grid.Col();
    TNameRequest request = RequestAt(row, col);
    request.Name = Names.NameAt(row, col);
    const auto attr = static_cast<int>(Names.AttrAt(row, col));
    request.AttrIndex = attr >= 1 ? attr - 1 : FLastAttrIndex;
    const std::optional<TNameAnswer> answer =
        AskName(Host.Messages(), Host.DialogParent(), request);
    if (!answer) return;
    if (answer->AttrIndex >= 0) FLastAttrIndex = answer->AttrIndex;
    if (TakenElsewhere(answer->Name, AttrSet::CellNames, row, col)) {
        ShowTaken(answer->Name);
        FClearAction->setEnabled(Names.Count() > 0);
        return;
    }
    Names.SetCellName(row, col, static_cast<TNameAttr>(FLastAttrIndex + 1), answer->Name);
    NamesChanged();
    RedrawCell(row, col);
}

void TRelayBars::N_DeleteClick() {
    const int row = Grid.Row();
    const int col = Grid.Col();
    Names.SetCellName(row, col, TNameAttr::None, std::string());
    NamesChanged();
    RedrawCell(row, col);
}

void TRelayBars::N_ClearClick() {
    if (Host.RunActive()) return;
    Names.ClearSaved();
    Names.Clear();
    Host.RefreshWindow();
    NamesChanged();
}

void TRelayBars::ConnectActionExecute() {
    const int row = Grid.Row();
    const int col = Grid.Col();
    TNameRequest request = RequestAt(row, col);
    request.Name = Names.BlockNameAt(row, col);
    request.AttrIndex = -1;
    request.AttrEnabled = false;
    const std::optional<TNameAnswer> answer =
        AskName(Host.Messages(), Host.DialogParent(), request);
    if (!answer) return;
    const int block = (row / 3) * 3 + col / 3;
    // Two blocks may not share a name, but a block may keep its own.
    for (int i = 0; i < Names.Count(); ++i) {
        const TNameRec& r = Names.Items(i);
        if (r.Attr == TNameAttr::Block && r.Col != block && r.Name == answer->Name) {
            ShowTaken(answer->Name);
            return;
        }
    }
    Names.SetBlockName(block, answer->Name);
    NamesChanged();
    Grid.update();
}

void TRelayBars::SaveCopyNameExecute() {
    Names.SaveNames(AttrSet::CopyCapable);
    EnableNameCommands();
}

void TRelayBars::SavePasteNameExecute() {
    Names.SaveNames(AttrSet::PasteCapable);
    EnableNameCommands();
}

void TRelayBars::PasteNameExecute() {
    if (Host.RunActive()) return;
    // The saved text comes only from SaveNames, yet a failed entry must still leave the
    // window showing what was restored before it.
    try {
        Names.RestoreNames();
    } catch (const TConversionError& e) {
        Host.RefreshWindow();
        ReportError(Host.Messages(), ErrorText(e));
        return;
    }
    Host.RefreshWindow();
    NamesChanged();
}

// --- drawing ------------------------------------------------------------------------------

bool TRelayBars::BoxBearsName(int row, int col) const {
    return !Names.BlockNameAt(row, col).empty();
}

bool TRelayBars::IsAnswerCell(int row, int col) const {
    return Names.AttrAt(row, col) == TNameAttr::Answer;
}

QString TRelayBars::DescribeCellName(int row, int col) const {
    const std::string name = Names.NameAt(row, col);
    if (name.empty()) return {};
    QString role;
    switch (Names.AttrAt(row, col)) {
    case TNameAttr::CopySource:
        role = QStringLiteral(" コピー元");
        break;
    case TNameAttr::PasteDest:
        role = QStringLiteral(" 貼付先");
        break;
    case TNameAttr::CopyPaste:
        role = QStringLiteral(" コピー＆貼付");
        break;
    case TNameAttr::Answer:
        role = QStringLiteral(" 解答欄");
        break;
    default:
        break;
    }
    return QStringLiteral("名前 ") + SjisToQString(name) + role;
}

void TRelayBars::DrawCellName(QPainter& p, int row, int col, const QRect& rect,
                              const QColor& fill) const {
    const std::string name = Names.NameAt(row, col);
    if (name.empty()) return;
    const TNameAttr attr = Names.AttrAt(row, col);
    p.save();
    QRect r2 = rect.adjusted(1, 1, -1, -1);
    Frame(p, r2, attr == TNameAttr::CopyPaste ? CopyPasteFrame : FrameGrey);
    if (attr == TNameAttr::PasteDest || attr == TNameAttr::CopyPaste) {
        // A two-pixel frame and, after a one-pixel gap, a one-pixel inner frame.
        const QColor c = attr == TNameAttr::CopyPaste ? CopyPasteFrame : FrameGrey;
        r2.adjust(1, 1, -1, -1);
        Frame(p, r2, c);
        r2.adjust(2, 2, -2, -2);
        Frame(p, r2, c);
    }
    p.setFont(FNameFont);
    const QFontMetrics fm = p.fontMetrics();
    const QString text = SjisToQString(name);
    const QPoint at(rect.left() + 1, rect.top() + 1);
    p.fillRect(QRect(at, QSize(fm.horizontalAdvance(text), fm.height())), fill);
    p.setPen(NameText);
    p.drawText(at.x(), at.y() + fm.ascent(), text);
    p.restore();
}

} // namespace ravelo
