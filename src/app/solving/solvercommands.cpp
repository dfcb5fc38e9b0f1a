#include "solving/solvercommands.h"
#include "board/hint.h"
#include "board/nummatrix.h"
#include "board/puzzletext.h"
#include "board/solver.h"
#include "frame/formhost.h"
#include "frame/numgrid.h"
#include "shell/usermessages.h"
#include "solving/screencapture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QSpinBox>
#include <QTextEdit>
#include <QUrl>

#include <random>

namespace ravelo {

TSolverCommands::TSolverCommands(TFormHost& host, TNumMatrix& board, TNumGrid& grid)
    : QObject(host.DialogParent()), Host(host), Board(board), Grid(grid),
      FGenerator(std::random_device{}()) {
    AddCommand("CopyPuzzleAction", QStringLiteral("問題をコピー"), QKeySequence::Copy,
               &TSolverCommands::CopyPuzzleExecute);
    AddCommand("CopyGivensAction", QStringLiteral("初期配置をコピー"),
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &TSolverCommands::CopyGivensExecute);
    AddCommand("PastePuzzleAction", QStringLiteral("問題を貼付け"), QKeySequence::Paste,
               &TSolverCommands::PastePuzzleExecute);
    AddCommand("ReadScreenAction", QStringLiteral("画面から読取"),
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), &TSolverCommands::ReadScreenExecute)
        ->setToolTip(QStringLiteral("すぐ下のウィンドウに見えている問題を読み取る"));
    AddCommand("CountSolutionsAction", QStringLiteral("解の個数"),
               QKeySequence(Qt::CTRL | Qt::Key_K), &TSolverCommands::CountSolutionsExecute);
    AddCommand("ShowSolutionAction", QStringLiteral("解答を表示"),
               QKeySequence(Qt::CTRL | Qt::Key_L), &TSolverCommands::ShowSolutionExecute);
    AddCommand("HintAction", QStringLiteral("ヒント"), QKeySequence(Qt::CTRL | Qt::Key_H),
               &TSolverCommands::HintExecute);
    AddCommand("NewPuzzleAction", QStringLiteral("新規問題"), QKeySequence(Qt::CTRL | Qt::Key_N),
               &TSolverCommands::NewPuzzleClick);
    FRatingsAction = AddCommand("NewPuzzleRatingAction", QStringLiteral("難易度を選んで新規問題"),
                                QKeySequence(), nullptr);
    for (const auto& [rating, name, caption] :
         {std::tuple{TRating::ByCheck, "NewPuzzle1Action",
                     QStringLiteral("易しい（検査で解ける）")},
          std::tuple{TRating::ByRun, "NewPuzzle2Action", QStringLiteral("普通（解析で解ける）")},
          std::tuple{TRating::BySearch, "NewPuzzle3Action",
                     QStringLiteral("難しい（解析で解けない）")}}) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, [this, r = rating] { NewPuzzleExecute(r); });
        FRatings << action;
    }
    AddCommand("RatingAction", QStringLiteral("難易度"), QKeySequence(),
               &TSolverCommands::RatingExecute);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { FocusMoved(now); });
    Grid.setAcceptDrops(true);
    Grid.installEventFilter(this);
}

namespace {
// The first local file of a drag, or an empty text.
QString DraggedFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return {};
}
} // namespace

bool TSolverCommands::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &Grid) return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        const bool wanted = !Host.RunActive() && !DraggedFile(drag->mimeData()).isEmpty();
        if (wanted)
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = DraggedFile(drop->mimeData());
        if (path.isEmpty()) return false;
        drop->acceptProposedAction();
        // After the drag has ended: the message box must not open inside the drop.
        QMetaObject::invokeMethod(
            this, [this, path] { DropFileExecute(path); }, Qt::QueuedConnection);
        return true;
    }
    default:
        return false;
    }
}

QAction* TSolverCommands::AddCommand(const char* name, const QString& caption,
                                     const QKeySequence& keys, void (TSolverCommands::*handler)()) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(keys);
    // The keys belong to the grid: in a dialog's edit box Ctrl+C copies the box's text.
    action->setShortcutContext(Qt::WidgetShortcut);
    if (!keys.isEmpty())
        action->setToolTip(caption + QStringLiteral(" (") +
                           keys.toString(QKeySequence::NativeText) + QLatin1Char(')'));
    if (handler)
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    Grid.addAction(action);
    FCommands << action;
    if (!keys.isEmpty()) {
        // The same keys elsewhere in the window, so that the grid need not have the focus;
        // only while the grid has it the grid's own shortcut answers, and in a text box the
        // keys edit the text.
        auto* shortcut = new QShortcut(keys, Host.DialogParent());
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setEnabled(false);
        connect(shortcut, &QShortcut::activated, action, &QAction::trigger);
        FWindowKeys << shortcut;
    }
    return action;
}

namespace {
// A widget whose keys edit text, or a part of one.
bool IsTextBox(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
            qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
            return true;
    return false;
}
} // namespace

void TSolverCommands::FocusMoved(QWidget* now) {
    const bool windowWide = now && now != &Grid && !IsTextBox(now);
    for (QShortcut* s : FWindowKeys) s->setEnabled(windowWide);
}

void TSolverCommands::AddTo(QMenu& menu) {
    menu.addActions(FCommands);
    auto* ratings = new QMenu(&menu);
    ratings->addActions(FRatings);
    FRatingsAction->setMenu(ratings);
}

void TSolverCommands::SetEnabled(bool enabled) {
    for (QAction* a : FCommands) a->setEnabled(enabled);
    for (QAction* a : FRatings) a->setEnabled(enabled);
}

void TSolverCommands::Tell(const QString& text, bool warning) {
    Host.Messages().Show(warning ? TMessageKind::Warning : TMessageKind::Plain, text);
}

void TSolverCommands::CopyPuzzleExecute() {
    QGuiApplication::clipboard()->setText(QString::fromLatin1(BoardLine(Board, false)));
}

void TSolverCommands::CopyGivensExecute() {
    QGuiApplication::clipboard()->setText(QString::fromLatin1(BoardLine(Board, true)));
}

void TSolverCommands::PastePuzzleExecute() {
    if (Host.RunActive()) return;
    std::array<uint8_t, 81> digits{};
    std::string error;
    // A table copied from a web page comes as html and as text; each may be the better one.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QString html = data && data->hasHtml() ? data->html() : QString();
    const QString text = data ? data->text() : QString();
    if (ReadPastedPuzzle(html.toStdString(), text.toStdString(), Board.Cross, digits, error)) {
        EnterDigits(digits);
        return;
    }
    // A picture is read only when the text is no puzzle: a page copied whole may hold both.
    if (data && data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull()) {
            EnterRead(QStringLiteral("クリップボードの画像から問題を読めません。"),
                      [&] { return ReadPicture(image, FReader); });
            return;
        }
    }
    Tell(QStringLiteral("クリップボードの内容は問題として読めません。\n") +
             QString::fromStdString(error),
         true);
}

void TSolverCommands::ReadScreenExecute() {
    if (Host.RunActive()) return;
    const TScreenShot shot = CaptureWindowBelow(*Host.DialogParent());
    if (shot.Image.isNull()) {
        Tell(shot.Error, true);
        return;
    }
    EnterRead(QStringLiteral("画面から問題を読めません。"),
              [&] { return ReadPicture(shot.Image, FReader); });
}

void TSolverCommands::DropFileExecute(const QString& path) {
    if (Host.RunActive()) return;
    EnterRead(
        QStringLiteral("ファイル「%1」から問題を読めません。").arg(QFileInfo(path).fileName()),
        [&] { return ReadPictureFile(path, FReader); });
}

void TSolverCommands::EnterRead(const QString& headline,
                                const std::function<TPictureFileRead()>& reading) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TPictureFileRead read = reading();
    QApplication::restoreOverrideCursor();
    if (read.Problem != TPictureProblem::None) {
        Tell(headline + QLatin1Char('\n') + PictureProblemText(read), true);
        return;
    }
    // Clashing givens are refused in the words of a pasted text.
    const std::string clash = FirstClash(read.Read.Digits, Board.Cross);
    if (!clash.empty()) {
        Tell(headline + QLatin1Char('\n') + QString::fromStdString(clash), true);
        return;
    }
    EnterDigits(read.Read.Digits);
}

void TSolverCommands::EnterDigits(const std::array<uint8_t, 81>& digits) {
    EnterPuzzle(Board, digits);
    Grid.SetCol(0);
    Grid.SetRow(0);
    Host.RefreshWindow();
    emit PuzzleEntered();
}

void TSolverCommands::CountSolutionsExecute() {
    switch (SolveBoard(Board).Kind()) {
    case TSolutionCount::None:
        Tell(QStringLiteral("この問題に解はありません。"));
        break;
    case TSolutionCount::One:
        Tell(QStringLiteral("この問題の解はただ一つです。"));
        break;
    case TSolutionCount::Several:
        Tell(QStringLiteral("この問題には解が複数あります。"));
        break;
    }
}

void TSolverCommands::ShowSolutionExecute() {
    if (Host.RunActive()) return;
    const TSolveResult result = SolveBoard(Board);
    if (result.Kind() == TSolutionCount::None) {
        Tell(QStringLiteral("この問題には解がないので、解答を表示できません。"), true);
        return;
    }
    if (result.Kind() == TSolutionCount::Several) {
        Tell(QStringLiteral("この問題には解が複数あるので、解答を一つに決められません。"), true);
        return;
    }
    FillSolution(Board, result.Solution);
    Host.RefreshWindow();
    emit HelpGiven();
}

void TSolverCommands::HintExecute() {
    if (Host.RunActive()) return;
    const TRunStep step = NextRunStep(Board);
    if (!step.Found()) {
        Tell(QStringLiteral("解析で決まる次の数字はありません。"));
        return;
    }
    ApplyRunStep(Board, step);
    Grid.SetCol(step.Col);
    Grid.SetRow(step.Row);
    Host.RefreshWindow();
    emit HelpGiven();
}

void TSolverCommands::NewPuzzleClick() {
    NewPuzzleExecute(FLastRating);
}

void TSolverCommands::NewPuzzleExecute(TRating rating) {
    if (Host.RunActive()) return;
    FLastRating = rating;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto made = FGenerator.Generate(Board.Cross, rating);
    QApplication::restoreOverrideCursor();
    if (!made) {
        Tell(QStringLiteral("難易度 %1 の問題を作れませんでした。もう一度お試しください。")
                 .arg(static_cast<int>(rating)),
             true);
        return;
    }
    EnterPuzzle(Board, made->Digits);
    Grid.SetCol(0);
    Grid.SetRow(0);
    Host.RefreshWindow();
    emit PuzzleEntered();
}

void TSolverCommands::RatingExecute() {
    const TPuzzleRating rated = RatePuzzle(GivenDigits(Board), Board.Cross);
    switch (rated.Solutions) {
    case TSolutionCount::None:
        Tell(QStringLiteral("この問題に解はないので、難易度を決められません。"));
        return;
    case TSolutionCount::Several:
        Tell(QStringLiteral("この問題には解が複数あるので、難易度を決められません。"));
        return;
    case TSolutionCount::One:
        break;
    }
    switch (rated.Rating) {
    case TRating::ByCheck:
        Tell(QStringLiteral("難易度 1（易しい）：検査を繰り返すだけで解けます。"));
        break;
    case TRating::ByRun:
        Tell(QStringLiteral("難易度 2（普通）：検査だけでは解けませんが、解析で解けます。"));
        break;
    case TRating::BySearch:
        Tell(QStringLiteral("難易度 3（難しい）：解析では解けず、推測が要ります。"));
        break;
    }
}

} // namespace ravelo
