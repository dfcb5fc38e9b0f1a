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
        b->setFocusPolicy(Qt::NoFocus);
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
    : Host(host), Board(board), Names(board.Names), Grid(grid),
      NameFont(PointFont(QStringLiteral("ＭＳ Ｐゴシック"), 9, QFont::Bold)) {
    FActions = new TMActionList(parent);
    FActions->setObjectName(QStringLiteral("RelayActions"));
    auto add = [this](const char* name, const QString& category, const QString& caption,
                      bool enabled, void (TRelayBars::*handler)()) {
        QAction* a =
            FActions->AddAction(QLatin1String(name), category, caption, QString(), enabled);
        QObject::connect(a, &QAction::triggered, FActions, [this, handler] { (this->*handler)(); });
        return a;
    };
    CopyAction = add("CopyAction", ExecCategory, QStringLiteral("値のコピー"), false,
                     &TRelayBars::N_CopyClick);
    PasteAction = add("PasteAction", ExecCategory, QStringLiteral("コピー元からの値を貼付け"),
                      false, &TRelayBars::N_PasteClick);
    NameAction =
        add("NameAction", NameCategory, QStringLiteral("定義"), true, &TRelayBars::N_NameClick);
    DeleteAction = add("DeleteAction", NameCategory, QStringLiteral("削除"), false,
                       &TRelayBars::N_DeleteClick);
    ClearAction = add("ClearAction", NameCategory, QStringLiteral("全消去"), false,
                      &TRelayBars::N_ClearClick);
    ConnectAction = add("ConnectAction", NameCategory, QStringLiteral("連結ブロック名"), true,
                        &TRelayBars::ConnectActionExecute);
    SaveCopyName = add("SaveCopyName", NameCategory, QStringLiteral("コピー元保存"), false,
                       &TRelayBars::SaveCopyNameExecute);
    SavePasteName = add("SavePasteName", NameCategory, QStringLiteral("貼付先保存"), false,
                        &TRelayBars::SavePasteNameExecute);
    PasteName = add("PasteName", NameCategory, QStringLiteral("保存名を復元"), false,
                    &TRelayBars::PasteNameExecute);

    const int height = bounds.height() / 2;
    AnswerBar = MakeFlatBar(parent, QRect(bounds.left(), bounds.top(), bounds.width(), height));
    AnswerBar->setObjectName(QStringLiteral("AnswerBar"));
    NameBar =
        MakeFlatBar(parent, QRect(bounds.left(), bounds.top() + height, bounds.width(), height));
    NameBar->setObjectName(QStringLiteral("NameBar"));
    BuildAnswerBar();
    BuildNameBar();
    BuildNamePopup();
}

TRelayBars::~TRelayBars() {
    delete NamePopup;
    delete AnswerBar;
    delete NameBar;
    delete FActions;
    Grid.setContextMenuPolicy(Qt::DefaultContextMenu);
}

void TRelayBars::BuildAnswerBar() {
    AnswerBar->addAction(PasteAction);
    FlattenButton(AnswerBar, PasteAction);

    Label2 = new QLabel(QStringLiteral("解答欄：　"), AnswerBar);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2->setFixedWidth(144);
    AnswerBar->addWidget(Label2);

    Answer = new TAnswerBox(AnswerBar);
    Answer->setObjectName(QStringLiteral("Answer"));
    Answer->setReadOnly(true);
    Answer->setFrame(false);
    Answer->setFixedWidth(80);
    Answer->setFont(PixelFont(QStringLiteral("Arial"), 21, QFont::Bold));
    QPalette palette = Answer->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, AnswerColour);
        palette.setColor(group, QPalette::Text, AnswerText);
    }
    Answer->setPalette(palette);
    Answer->setAutoFillBackground(true);
    AnswerBar->addWidget(Answer);

    CopyBtn = new QAction(QStringLiteral("コピー"), AnswerBar);
    CopyBtn->setObjectName(QStringLiteral("CopyBtn"));
    CopyBtn->setEnabled(false);
    QObject::connect(CopyBtn, &QAction::triggered, AnswerBar, [this] { CopyBtnClick(); });
    AnswerBar->addAction(CopyBtn);
    FlattenButton(AnswerBar, CopyBtn);
}

void TRelayBars::BuildNameBar() {
    auto* label = new QLabel(QStringLiteral("名前操作："), NameBar);
    label->setObjectName(QStringLiteral("NameBarLabel"));
    NameBar->addWidget(label);
    for (QAction* a : {NameAction, DeleteAction, ClearAction}) {
        NameBar->addAction(a);
        FlattenButton(NameBar, a);
    }
    NameBar->addSeparator();
    for (QAction* a : {SaveCopyName, SavePasteName, PasteName}) {
        NameBar->addAction(a);
        FlattenButton(NameBar, a);
    }
}

void TRelayBars::BuildNamePopup() {
    NamePopup = new QMenu(&Grid);
    NamePopup->setObjectName(QStringLiteral("NamePopup"));
    NamePopup->addAction(NameAction);
    NamePopup->addAction(DeleteAction);
    NamePopup->addSeparator();
    NamePopup->addAction(ClearAction);
    NamePopup->addAction(ConnectAction);
    // The grid moves its cursor on the left button only, so the menu's commands act on the
    // cell that has the focus frame, not on the one under the mouse.
    Grid.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&Grid, &QWidget::customContextMenuRequested, NamePopup,
                     [this](const QPoint& at) { NamePopup->popup(Grid.mapToGlobal(at)); });
    QObject::connect(&Grid, &TNumGrid::SelectCell, NamePopup, [this](int col, int row) {
        DeleteAction->setEnabled(!Names.NameAt(row, col).empty());
    });
}

// --- refresh ------------------------------------------------------------------------------

void TRelayBars::RefreshRelayState(bool solved) {
    CopyBtn->setEnabled(solved && Names.HasAttr(AttrSet::Answers));
    CopyAction->setEnabled(solved && Names.HasAttr(AttrSet::CopyCapable));
    if (solved) {
        // A disabled action does not run: only a board with copy sources replaces the copy.
        CopyAction->trigger();
        if (CopyBtn->isEnabled()) Answer->setText(SjisToQString(Board.GetAnswerText()));
    } else {
        Answer->clear();
        CopyBtn->setEnabled(false);
    }
}

void TRelayBars::RefreshRelayCommands() {
    ClearAction->setEnabled(Names.Count() > 0);
    // A board that has just given its own values is not offered them back.
    PasteAction->setEnabled(!CopyAction->isEnabled() && Names.HasAttr(AttrSet::PasteCapable) &&
                            !FHeldCopyText.empty());
    EnableNameCommands();
}

void TRelayBars::QuizSelected() {
    Answer->clear();
    CopyBtn->setEnabled(false);
}

void TRelayBars::EnableNameCommands() {
    SaveCopyName->setEnabled(Names.HasAttr(AttrSet::CopyCapable));
    SavePasteName->setEnabled(Names.HasAttr(AttrSet::PasteCapable));
    PasteName->setEnabled(Names.HasSavedNames());
}

void TRelayBars::NamesChanged() {
    EnableNameCommands();
    ClearAction->setEnabled(Names.Count() > 0);
    // The current cell may have gained or lost its name without the cursor moving.
    DeleteAction->setEnabled(!Names.NameAt(Grid.Row(), Grid.Col()).empty());
}

// --- values and answer --------------------------------------------------------------------

void TRelayBars::N_CopyClick() {
    FHeldCopyText = Board.GetCopyText();
    PasteAction->setEnabled(!FHeldCopyText.empty() && Names.HasAttr(AttrSet::PasteCapable));
}

void TRelayBars::N_PasteClick() {
    if (Host.RunActive()) return;
    Board.PushSnapshot();
    try {
        Board.PasteValues(FHeldCopyText);
    } catch (const TNotIntegerError& e) {
        // The cells written before the bad entry stay written: show them, then say why.
        Host.RefreshWindow();
        ShowErrorReport(ErrorText(e));
        return;
    }
    Host.RefreshWindow();
}

void TRelayBars::CopyBtnClick() {
    QGuiApplication::clipboard()->setText(Answer->text(), QClipboard::Clipboard);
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
        if (r.Attr == NameAttr::Block || r.Row != row || r.Col != col) return true;
    }
    return false;
}

void TRelayBars::ShowTaken(const std::string& name) {
    ShowDialogMessage(Host.DialogParent(), TMessageKind::Warning,
                      QStringLiteral("名前[ ") + SjisToQString(name) +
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
    Names.SetCellName(row, col, NameAttr::Answer, name);
    NamesChanged();
    RedrawCell(row, col);
}

void TRelayBars::N_NameClick() {
    const int row = Grid.Row();
    const int col = Grid.Col();
    TNameRequest request = RequestAt(row, col);
    request.Name = Names.NameAt(row, col);
    const int attr = Names.AttrAt(row, col);
    request.AttrIndex = attr >= 1 ? attr - 1 : FLastAttrIndex;
    const std::optional<TNameAnswer> answer = AskName(Host.DialogParent(), request);
    if (!answer) return;
    if (answer->AttrIndex >= 0) FLastAttrIndex = answer->AttrIndex;
    if (TakenElsewhere(answer->Name, AttrSet::CellNames, row, col)) {
        ShowTaken(answer->Name);
        ClearAction->setEnabled(Names.Count() > 0);
        return;
    }
    Names.SetCellName(row, col, FLastAttrIndex + 1, answer->Name);
    NamesChanged();
    RedrawCell(row, col);
}

void TRelayBars::N_DeleteClick() {
    const int row = Grid.Row();
    const int col = Grid.Col();
    Names.SetCellName(row, col, 0, std::string());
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
    const std::optional<TNameAnswer> answer = AskName(Host.DialogParent(), request);
    if (!answer) return;
    const int block = (row / 3) * 3 + col / 3;
    // Two blocks may not share a name, but a block may keep its own.
    for (int i = 0; i < Names.Count(); ++i) {
        const TNameRec& r = Names.Items(i);
        if (r.Attr == NameAttr::Block && r.Col != block && r.Name == answer->Name) {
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
        ShowErrorReport(ErrorText(e));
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
    return Names.AttrAt(row, col) == NameAttr::Answer;
}

void TRelayBars::DrawCellName(QPainter& p, int row, int col, const QRect& rect,
                              const QColor& fill) const {
    const std::string name = Names.NameAt(row, col);
    if (name.empty()) return;
    const int attr = Names.AttrAt(row, col);
    p.save();
    QRect r2 = rect.adjusted(1, 1, -1, -1);
    Frame(p, r2, attr == NameAttr::CopyPaste ? CopyPasteFrame : FrameGrey);
    if (attr == NameAttr::PasteDest || attr == NameAttr::CopyPaste) {
        // A two-pixel frame and, after a one-pixel gap, a one-pixel inner frame.
        const QColor c = attr == NameAttr::CopyPaste ? CopyPasteFrame : FrameGrey;
        r2.adjust(1, 1, -1, -1);
        Frame(p, r2, c);
        r2.adjust(2, 2, -2, -2);
        Frame(p, r2, c);
    }
    p.setFont(NameFont);
    const QFontMetrics fm = p.fontMetrics();
    const QString text = SjisToQString(name);
    const QPoint at(rect.left() + 1, rect.top() + 1);
    p.fillRect(QRect(at, QSize(fm.horizontalAdvance(text), fm.height())), fill);
    p.setPen(NameText);
    p.drawText(at.x(), at.y() + fm.ascent(), text);
    p.restore();
}

} // namespace ravelo
