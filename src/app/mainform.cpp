// The main window's frame, the number grid's input and drawing, and the window refresh.
#include "mainform.h"
#include "application.h"
#include "beep.h"
#include "board/nummatrix.h"
#include "cellstyle.h"
#include "fontbridge.h"
#include "numgrid.h"
#include "selectgrid.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

namespace ravelo {

namespace {
constexpr int ClientWidth = 579;
constexpr int ClientHeight = 505;
constexpr int LeftWidth = 418;
constexpr int ToolBarHeight = 18;
constexpr int SelectorHeight = 43;
constexpr int CommandBarHeight = 22;

QColor ToQColor(TRgb c) {
    return QColor(c.R, c.G, c.B);
}

QToolBar* MakeBar(QWidget* parent, const QRect& geometry) {
    auto* bar = new QToolBar(parent);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->layout()->setContentsMargins(0, 0, 0, 0);
    bar->layout()->setSpacing(0);
    bar->setGeometry(geometry);
    return bar;
}
} // namespace

TMainForm::TMainForm(TInitParam& settings, const TDataPaths& paths, QWidget* parent)
    : QWidget(parent), Settings(settings), FPaths(paths) {
    InstallFontSubstitutions();
    BuildFrame();
    FormCreate();
}

TMainForm::~TMainForm() = default;

void TMainForm::BuildFrame() {
    setWindowTitle(QStringLiteral("Ravelo（9×9）"));
    // Task bars that show the icon name show the application title.
    setWindowIconText(ApplicationTitle());
    setFont(FormFont());
    setFixedSize(ClientWidth, ClientHeight);

    LeftPanel = new QWidget(this);
    LeftPanel->setGeometry(0, 0, LeftWidth, ClientHeight);
    RightPanel = new QWidget(this);
    RightPanel->setGeometry(LeftWidth, 0, ClientWidth - LeftWidth, ClientHeight);

    ToolBar = MakeBar(LeftPanel, QRect(0, 0, LeftWidth, ToolBarHeight));
    auto addButton = [this](const QString& caption, void (TMainForm::*handler)()) {
        QAction* a = ToolBar->addAction(caption);
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        if (auto* b = qobject_cast<QToolButton*>(ToolBar->widgetForAction(a))) {
            b->setAutoRaise(true);
            b->setFocusPolicy(Qt::NoFocus);
        }
        return a;
    };
    ExitBtn = addButton(QStringLiteral("終了"), &TMainForm::ExitBtnClick);
    ToolBar->addSeparator();
    StopBtn = addButton(QStringLiteral("中止"), &TMainForm::StopBtnClick);
    StopBtn->setEnabled(false);
    ToolBar->addSeparator();
    RunBtn = addButton(QStringLiteral("解析"), &TMainForm::RunBtnClick);
    CheckBtn = addButton(QStringLiteral("検査"), &TMainForm::CheckBtnClick);
    ToolBar->addSeparator();
    UndoBtn = addButton(QStringLiteral("戻す"), &TMainForm::UndoBtnClick);
    UndoBtn->setEnabled(false);
    ResetBtn = addButton(QStringLiteral("初期化"), &TMainForm::ResetBtnClick);
    ClearBtn = addButton(QStringLiteral("消去"), &TMainForm::ClearBtnClick);
    ToolBar->addSeparator();
    VersionBtn = addButton(QStringLiteral("バージョン"), &TMainForm::VersionBtnClick);

    SelectorRow = new QGroupBox(LeftPanel);
    SelectorRow->setGeometry(0, ToolBarHeight, LeftWidth, SelectorHeight);

    CheckListLabel = new QLabel(SelectorRow);
    CheckListLabel->setGeometry(2, 8, 49, 30);
    CheckListLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = font();
    bold.setBold(true);
    CheckListLabel->setFont(bold);

    DigitSelector = new TSelectGrid(SelectorRow);
    DigitSelector->setFont(PixelFont(QStringLiteral("Arial"), 16, true));
    DigitSelector->SetCtl3D(false);
    DigitSelector->setFocusPolicy(Qt::NoFocus);
    DigitSelector->SetItems(QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"});
    DigitSelector->setGeometry(56, 10, 201, 27);
    connect(DigitSelector, &TSelectGrid::OnClick, this, &TMainForm::DigitSelectorClick);

    CrossCheck = new QCheckBox(QStringLiteral("クロス"), SelectorRow);
    CrossCheck->setToolTip(QStringLiteral("交差ナンプレ"));
    CrossCheck->setGeometry(266, 14, 60, 18);
    connect(CrossCheck, &QCheckBox::toggled, this, &TMainForm::CrossCheckClick);

    NumGrid = new TNumGrid(LeftPanel);
    NumGrid->setFont(GridFont());
    // Kept resolved: the analysis run draws hundreds of cells one by one.
    FDigitFont = NumGrid->font();
    FCandidateFont = CandidateFont();
    NumGrid->move(0, ToolBarHeight + SelectorHeight);
    connect(NumGrid, &TNumGrid::CharTyped, this, &TMainForm::NumGridKeyPress);
    connect(NumGrid, &TNumGrid::KeyDown, this, &TMainForm::NumGridKeyDown);
    connect(NumGrid, &TNumGrid::SelectCell, this, &TMainForm::NumGridSelectCell);
    connect(NumGrid, &TNumGrid::DrawCell, this, &TMainForm::NumGridDrawCell);

    const int barsTop = ToolBarHeight + SelectorHeight + NumGrid->height();
    AnswerBar = MakeBar(LeftPanel, QRect(0, barsTop, LeftWidth, CommandBarHeight));
    NameBar = MakeBar(LeftPanel, QRect(0, barsTop + CommandBarHeight, LeftWidth, CommandBarHeight));

    NumGrid->setFocus();
    setFocusProxy(NumGrid);
}

// --- number grid --------------------------------------------------------------------------

void TMainForm::NumGridKeyPress(QChar key) {
    const int row = NumGrid->Row();
    const int col = NumGrid->Col();
    const char16_t k = key.unicode();
    if (k >= u'1' && k <= u'9') {
        if (!FBoard->CanEnter(row, col, k - u'0')) {
            Beep();
            return;
        }
        FBoard->EnterDigit(row, col, std::string(1, char(k)));
        RefreshWindow();
    }
    if (k == u' ' || (k >= u'0' && k <= u'9')) {
        AdvanceCursor();
        return;
    }
    if (k >= u'A' && k <= u'Z') {
        NameCellByLetter(key);
        return;
    }
    if (k == 8 || k == u'.' || k == 127) {
        FBoard->EnterDigit(row, col, "");
        RefreshWindow();
    }
}

void TMainForm::AdvanceCursor() {
    const TGridPos next = NextCursor({NumGrid->Row(), NumGrid->Col()});
    NumGrid->SetCol(next.Col);
    NumGrid->SetRow(next.Row);
}

void TMainForm::NumGridKeyDown(int key, Qt::KeyboardModifiers) {
    if (key != Qt::Key_Delete) return;
    // Only this cell changes; the other displays catch up at the next refresh.
    const int row = NumGrid->Row();
    const int col = NumGrid->Col();
    NumGrid->SetCell(col, row, QString());
    FBoard->EnterDigit(row, col, "");
}

void TMainForm::NumGridSelectCell(int, int) {}

void TMainForm::NumGridDrawCell(QPainter* painter, int col, int row, const QRect& rect,
                                bool focused) {
    QPainter& p = *painter;
    QRect r = rect;
    if (BoxBearsName(row, col)) {
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    TCellFacts facts;
    facts.Row = row;
    facts.Col = col;
    facts.Kind = FBoard->CellKind(row, col);
    facts.Candidates = FBoard->Candidates(row, col);
    facts.Consistent = FBoard->CellConsistent(row, col);
    facts.AnswerCell = IsAnswerCell(row, col);
    facts.HighlightMask = FHighlightMask;
    const TCellStyle style = CellStyle(facts);
    p.fillRect(r, ToQColor(style.Background));
    DrawCellName(p, row, col, r);

    const QString text = NumGrid->Cell(col, row);
    if (!text.isEmpty()) {
        p.setFont(style.SmallFont ? FCandidateFont : FDigitFont);
        p.setPen(ToQColor(style.TextColour));
        const QFontMetrics fm = p.fontMetrics();
        const TCellRect cr{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        const TCellLines lines = SplitCellText(text.toStdString(), style.SmallFont);
        const QString first = QString::fromStdString(lines.First);
        if (lines.Second.empty()) {
            const TTextOrigin o = CentredText(cr, fm.horizontalAdvance(first), fm.height());
            p.drawText(o.X, o.Y + fm.ascent(), first);
        } else {
            const TTextOrigin o = CentredText(cr, fm.horizontalAdvance(first), 2 * fm.height());
            p.drawText(o.X, o.Y + fm.ascent(), first);
            p.drawText(o.X, o.Y + fm.height() + fm.ascent(), QString::fromStdString(lines.Second));
        }
    }
    if (focused) {
        QPen pen(Qt::black, 1, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

// --- refresh ------------------------------------------------------------------------------

void TMainForm::RefreshWindow() {
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 9; ++col)
            NumGrid->SetCell(col, row, QString::fromStdString(FBoard->CandidateText(row, col)));
    DigitSelector->SetSelectedMask(FBoard->CompleteDigits());
    DigitSelector->update();
    FSolved = DigitSelector->SelectedMask() == 511 && FBoard->BoardConsistent();
    RefreshRelayState(FSolved);
    UndoBtn->setEnabled(FBoard->CanUndo());
    RefreshRelayCommands();
    FHighlightMask = 0;
    NumGrid->update();
}

void TMainForm::ShowFixedCells() {
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 9; ++col)
            if (FBoard->IsFixed(row, col))
                NumGrid->SetCell(col, row, QString::fromStdString(FBoard->CandidateText(row, col)));
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (FRun.IsRunning()) {
        // The run still works on the board: stop it first; its end closes the window.
        FRun.StopRequested = true;
        FCloseAfterRun = true;
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TMainForm::ExitBtnClick() {
    close();
}

} // namespace ravelo
