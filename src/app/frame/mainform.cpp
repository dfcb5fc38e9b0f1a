// The main window's frame, the number grid's input, and the window refresh.
#include "frame/mainform.h"
#include "board/nummatrix.h"
#include "books/quizbookpanel.h"
#include "files/datalist.h"
#include "fontbridge.h"
#include "frame/boardcellpainter.h"
#include "frame/numgrid.h"
#include "frame/programfonts.h"
#include "frame/toolbars.h"
#include "modulesecretstore.h"
#include "print/printcommands.h"
#include "relay/relaybars.h"
#include "selectgrid.h"
#include "shell/application.h"
#include "shell/helpwindow.h"
#include "solving/solvercommands.h"
#include "solving/solvetimer.h"
#include "tabchain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTimer>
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
} // namespace

TMainForm::TMainForm(TInitParam& settings, const TDataPaths& paths,
                     std::unique_ptr<TSecretStore> secrets, TUserMessages* messages, TBuild build)
    : Settings(settings), FPaths(paths), FMessages(messages ? messages : &FMessageBoxes),
      FSecrets(std::move(secrets)) {
    if (!FSecrets) FSecrets = std::make_unique<TModuleSecretStore>();
    InstallFontSubstitutions();
    BuildFrame();
    FormCreate();
    if (build == TBuild::Complete) CompleteStartup();
}

TMainForm::~TMainForm() {
    // The grid is a child widget and outlives the members.
    FNumGrid->SetCellPainter(nullptr);
    FNumGrid->SetCellDescriber(nullptr);
}

uint16_t TMainForm::HighlightMask() const {
    return FCellPainter ? FCellPainter->Highlight() : 0;
}

void TMainForm::BuildFrame() {
    setWindowTitle(QStringLiteral("Ravelo（9×9）"));
    // Task bars that show the icon name show the application title.
    setWindowIconText(ApplicationTitle());
    setFont(FormFont());
    setFixedSize(ClientWidth, ClientHeight);

    FLeftPanel = new QWidget(this);
    FLeftPanel->setObjectName(QStringLiteral("LeftPanel"));
    FLeftPanel->setGeometry(0, 0, LeftWidth, ClientHeight);
    FRightPanel = new QWidget(this);
    FRightPanel->setObjectName(QStringLiteral("RightPanel"));
    FRightPanel->setGeometry(LeftWidth, 0, ClientWidth - LeftWidth, ClientHeight);

    BuildToolBar();
    BuildSelectorRow();

    FNumGrid = new TNumGrid(FLeftPanel);
    FNumGrid->setObjectName(QStringLiteral("NumGrid"));
    FNumGrid->setFont(GridFont());
    FNumGrid->move(0, ToolBarHeight + SelectorHeight);
    connect(FNumGrid, &TNumGrid::CharTyped, this, &TMainForm::NumGridKeyPress);
    connect(FNumGrid, &TNumGrid::KeyDown, this, &TMainForm::NumGridKeyDown);

    FNumGrid->setFocus();
    setFocusProxy(FNumGrid);
}

void TMainForm::BuildToolBar() {
    FToolBar = MakeFlatBar(FLeftPanel, QRect(0, 0, LeftWidth, ToolBarHeight));
    FToolBar->setObjectName(QStringLiteral("ToolBar"));
    auto addButton = [this](const char* name, const QString& caption,
                            void (TMainForm::*handler)()) {
        QAction* a = FToolBar->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        if (auto* b = qobject_cast<QToolButton*>(FToolBar->widgetForAction(a))) {
            b->setAutoRaise(true);
            // Reached by Tab; a click leaves the focus where typing goes on.
            b->setFocusPolicy(Qt::TabFocus);
        }
        return a;
    };
    FExitBtn = addButton("ExitBtn", QStringLiteral("終了"), &TMainForm::ExitBtnClick);
    FToolBar->addSeparator();
    FStopBtn = addButton("StopBtn", QStringLiteral("中止"), &TMainForm::StopBtnClick);
    FStopBtn->setEnabled(false);
    FToolBar->addSeparator();
    FRunBtn = addButton("RunBtn", QStringLiteral("解析"), &TMainForm::RunBtnClick);
    FCheckBtn = addButton("CheckBtn", QStringLiteral("検査"), &TMainForm::CheckBtnClick);
    FToolBar->addSeparator();
    FUndoBtn = addButton("UndoBtn", QStringLiteral("戻す"), &TMainForm::UndoBtnClick);
    FUndoBtn->setEnabled(false);
    FResetBtn = addButton("ResetBtn", QStringLiteral("初期化"), &TMainForm::ResetBtnClick);
    FClearBtn = addButton("ClearBtn", QStringLiteral("消去"), &TMainForm::ClearBtnClick);
    FToolBar->addSeparator();
    FVersionBtn =
        addButton("VersionBtn", QStringLiteral("バージョン"), &TMainForm::VersionBtnClick);
}

void TMainForm::BuildSelectorRow() {
    FSelectorRow = new QGroupBox(FLeftPanel);
    FSelectorRow->setObjectName(QStringLiteral("SelectorRow"));
    FSelectorRow->setGeometry(0, ToolBarHeight, LeftWidth, SelectorHeight);

    FCheckListLabel = new QLabel(FSelectorRow);
    FCheckListLabel->setObjectName(QStringLiteral("CheckListLabel"));
    FCheckListLabel->setGeometry(2, 8, 49, 30);
    FCheckListLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = font();
    bold.setBold(true);
    FCheckListLabel->setFont(bold);

    FDigitSelector = new TSelectGrid(FSelectorRow);
    FDigitSelector->setObjectName(QStringLiteral("DigitSelector"));
    FDigitSelector->setFont(SelectorFont());
    FDigitSelector->SetCtl3D(false);
    FDigitSelector->setFocusPolicy(Qt::NoFocus);
    FDigitSelector->SetSelectedWord(QStringLiteral("完成"));
    FDigitSelector->SetItems(
        QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                    QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                    QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")});
    FDigitSelector->setGeometry(56, 10, 201, 27);
    connect(FDigitSelector, &TSelectGrid::OnClick, this, &TMainForm::DigitSelectorClick);

    FCrossCheck = new QCheckBox(QStringLiteral("クロス"), FSelectorRow);
    FCrossCheck->setObjectName(QStringLiteral("CrossCheck"));
    FCrossCheck->setToolTip(QStringLiteral("交差ナンプレ"));
    FCrossCheck->setGeometry(266, 14, 60, 18);
    connect(FCrossCheck, &QCheckBox::toggled, this, &TMainForm::CrossCheckClick);
}

void TMainForm::BuildParts() {
    const int barsTop = ToolBarHeight + SelectorHeight + GridGeometry::Height;
    FRelay = std::make_unique<TRelayBars>(*this, *FBoard, *FNumGrid, FLeftPanel,
                                          QRect(0, barsTop, LeftWidth, 2 * CommandBarHeight));
    FCellPainter =
        std::make_unique<TBoardCellPainter>(*FBoard, *FRelay, FNumGrid->font(), CandidateFont());
    FNumGrid->SetCellPainter(FCellPainter.get());
    FNumGrid->SetCellDescriber(FCellPainter.get());
    FSolver = std::make_unique<TSolverCommands>(*this, *FBoard, *FNumGrid);
    FPrint = std::make_unique<TPrintCommands>(*this, *FBoard, *FNumGrid, *FRelay);
    FHelpAction = new QAction(QStringLiteral("ヘルプ"), this);
    FHelpAction->setObjectName(QStringLiteral("HelpAction"));
    FHelpAction->setShortcut(QKeySequence::HelpContents);
    FHelpAction->setShortcutContext(Qt::WindowShortcut);
    FHelpAction->setToolTip(QStringLiteral("使い方を表示 (F1)"));
    connect(FHelpAction, &QAction::triggered, this, [this] {
        // Made when first asked for: the manual costs start-up time and memory.
        if (!FHelp) FHelp = new THelpWindow(this);
        FHelp->ShowAt();
    });
    addAction(FHelpAction);
    FRelay->SetGridMenuTail([this](QMenu& menu) {
        menu.addSeparator();
        FSolver->AddTo(menu);
        menu.addMenu(FPrint->MakeMenu(&menu));
        menu.addSeparator();
        menu.addAction(FHelpAction);
    });
    BuildSolveTimer();
}

void TMainForm::SetTabOrder() {
    QList<QWidget*> chain{FNumGrid};
    chain << FRelay->TabStops() << FPanel->TabStops();
    for (QAction* a : FToolBar->actions())
        if (QWidget* w = FToolBar->widgetForAction(a); w && !a->isSeparator()) chain << w;
    chain << FCrossCheck << FPanel->NumberBoxes() << FNumGrid;
    SetTabChain(chain);
}

QRect TMainForm::GridOnScreen() const {
    return QRect(FNumGrid->mapToGlobal(QPoint(0, 0)), FNumGrid->size());
}

void TMainForm::QuizChosen() {
    FCrossCheck->setChecked(FBoard->Cross);
    FRelay->QuizSelected();
    FNumGrid->SetCol(0);
    FNumGrid->SetRow(0);
}

// --- number grid --------------------------------------------------------------------------

void TMainForm::NumGridKeyPress(QChar key) {
    const int row = FNumGrid->Row();
    const int col = FNumGrid->Col();
    const char16_t k = key.unicode();
    if (k >= u'1' && k <= u'9') {
        if (!FBoard->CanEnter(row, col, k - u'0')) {
            Messages().Beep();
            return;
        }
        FBoard->EnterDigit(row, col, std::string(1, char(k)));
        FSolveTimer->DigitTyped();
        FTypingDigit = true;
        RefreshWindow();
        FTypingDigit = false;
    }
    if (k == u' ' || (k >= u'0' && k <= u'9')) {
        AdvanceCursor();
        return;
    }
    if (k >= u'A' && k <= u'Z') {
        FRelay->NameCellByLetter(key, row, col);
        return;
    }
    if (k == BackspaceChar || k == u'.' || k == DeleteChar) {
        FBoard->EnterDigit(row, col, "");
        RefreshWindow();
    }
}

void TMainForm::AdvanceCursor() {
    const TGridPos next = NextCursor({FNumGrid->Row(), FNumGrid->Col()});
    FNumGrid->SetCol(next.Col);
    FNumGrid->SetRow(next.Row);
}

void TMainForm::NumGridKeyDown(int key, Qt::KeyboardModifiers) {
    if (key != Qt::Key_Delete) return;
    // Only this cell changes; the other displays catch up at the next refresh.
    const int row = FNumGrid->Row();
    const int col = FNumGrid->Col();
    FNumGrid->SetCell(col, row, QString());
    FBoard->EnterDigit(row, col, "");
}

// --- refresh ------------------------------------------------------------------------------

void TMainForm::RefreshWindow() {
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 9; ++col)
            FNumGrid->SetCell(col, row, QString::fromStdString(FBoard->CandidateText(row, col)));
    FDigitSelector->SetSelectedMask(FBoard->CompleteDigits());
    FDigitSelector->update();
    FSolved = FBoard->IsSolved();
    AnnounceBoard(FSolved ? QStringLiteral("解けました") : QString());
    FRelay->RefreshRelayState(FSolved);
    FUndoBtn->setEnabled(FBoard->CanUndo());
    FRelay->RefreshRelayCommands();
    FCellPainter->SetHighlightMask(0);
    FNumGrid->update();
    SolveTimerBoardRefreshed();
}

// A reader speaks the grid's description when it changes: the one way Qt 6.4 announces.
void TMainForm::AnnounceBoard(const QString& words) {
    if (FNumGrid->accessibleDescription() != words) FNumGrid->setAccessibleDescription(words);
}

void TMainForm::ShowFixedCells() {
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 9; ++col)
            if (FBoard->IsFixed(row, col))
                FNumGrid->SetCell(col, row,
                                  QString::fromStdString(FBoard->CandidateText(row, col)));
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // What closing saves must have been loaded first.
    CompleteStartup();
    if (FRun.IsRunning()) {
        // The run still works on the board: stop it first; its end closes the window.
        FRun.StopRequested = true;
        FCloseAfterRun = true;
        event->ignore();
        return;
    }
    if (!FormClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TMainForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!FRestPending) {
        // After the first paint, so that the messages stand over the window.
        QTimer::singleShot(0, this, [this] { FStartupMessages.Release(); });
        return;
    }
    // A window that is not painted soon (minimized, on another desktop) is completed anyway.
    QTimer::singleShot(isMinimized() ? 0 : 500, this, &TMainForm::CompleteStartup);
}

bool TMainForm::event(QEvent* event) {
    if (event->type() == QEvent::Paint && FRestPending)
        // Once this paint is done and on its way to the screen.
        QTimer::singleShot(0, this, &TMainForm::CompleteStartup);
    return QWidget::event(event);
}

void TMainForm::ExitBtnClick() {
    close();
}

} // namespace ravelo
