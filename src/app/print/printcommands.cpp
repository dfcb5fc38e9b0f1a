#include "print/printcommands.h"
#include "board/nummatrix.h"
#include "files/atomicfile.h"
#include "files/messages.h"
#include "files/sjis.h"
#include "frame/formhost.h"
#include "frame/numgrid.h"
#include "frame/programfonts.h"
#include "print/boardprint.h"
#include "print/printmodule.h"
#include "shell/dialogtext.h"
#include "shell/usermessages.h"

#include <QAction>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <string>

namespace ravelo {

TPrintCommands::TPrintCommands(TFormHost& host, const TNumMatrix& board, const TNumGrid& grid,
                               const TCellNames& names)
    : QObject(host.DialogParent()), Host(host), Board(board), Grid(grid), Names(names) {
    AddCommand("PrintBoardAction", QStringLiteral("盤面を印刷..."),
               &TPrintCommands::PrintBoardExecute);
    AddCommand("SaveBoardPdfAction", QStringLiteral("盤面をPDFで保存..."),
               &TPrintCommands::SaveBoardPdfExecute);
    AddCommand("SaveBoardPngAction", QStringLiteral("盤面をPNGで保存..."),
               &TPrintCommands::SaveBoardPngExecute);
    FBookCommands[0] = AddCommand("PrintBookAction", QStringLiteral("問題集を印刷..."),
                                  &TPrintCommands::PrintBookExecute);
    FBookCommands[1] = AddCommand("SaveBookPdfAction", QStringLiteral("問題集をPDFで保存..."),
                                  &TPrintCommands::SaveBookPdfExecute);
    FCandidates = AddOption("PrintCandidatesAction", QStringLiteral("候補数字も印刷"), true);
    FSolutions = AddOption("PrintSolutionsAction", QStringLiteral("問題集に解答を付ける"), false);
}

QMenu* TPrintCommands::MakeMenu(QWidget* parent) {
    auto* menu = new QMenu(QStringLiteral("印刷"), parent);
    menu->setObjectName(QStringLiteral("PrintMenu"));
    menu->addActions(FCommands.mid(0, 3));
    menu->addSeparator();
    menu->addActions(FCommands.mid(3));
    menu->addSeparator();
    menu->addAction(FCandidates);
    menu->addAction(FSolutions);
    // The open book changes behind our back; its commands follow it when the menu opens.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        for (QAction* a : FBookCommands) a->setEnabled(FEnabled && Board.Count() > 0);
    });
    return menu;
}

QAction* TPrintCommands::AddCommand(const char* name, const QString& caption,
                                    void (TPrintCommands::*handler)()) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    FCommands << action;
    return action;
}

QAction* TPrintCommands::AddOption(const char* name, const QString& caption, bool checked) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

void TPrintCommands::SetEnabled(bool enabled) {
    FEnabled = enabled;
    for (QAction* a : FCommands) a->setEnabled(enabled);
}

TBoardLook TPrintCommands::Look() const {
    TBoardLook look;
    look.Names = &Names;
    look.DigitFont = Grid.font();
    look.CandidateFont = CandidateFont();
    look.Candidates = FCandidates->isChecked();
    return look;
}

QString TPrintCommands::BookTitle() const {
    return QFileInfo(QString::fromStdString(Board.Path)).completeBaseName();
}

bool TPrintCommands::BookReady() {
    if (Board.Count() > 0) return true;
    Host.Messages().Show(TMessageKind::Plain,
                         QStringLiteral("開いている問題集に問題がありません。"));
    return false;
}

QString TPrintCommands::AskFile(const QString& caption, const QString& filter,
                                const QString& suffix) {
    return Host.Messages().SaveFileName(caption, filter, suffix);
}

void TPrintCommands::Save(const QString& path, const QByteArray& content) {
    std::string error;
    if (WriteFileAtomically(path.toStdString(), content.toStdString(), error)) return;
    Host.Messages().Show(
        TMessageKind::Warning,
        SjisToQString(FileMessage(Sjis("ファイルを保存できません。"), path.toStdString(), error)));
}

bool TPrintCommands::Print(const QString& title,
                           const std::function<void(QPagedPaintDevice&)>& paint) {
    const TPrintModule* printing = PrintModule();
    if (!printing) {
        Host.Messages().Show(TMessageKind::Warning,
                             QStringLiteral("印刷できません。\n印刷の部品 %1 を読み込めません。")
                                 .arg(QLatin1String(kPrintModuleFile)));
        return false;
    }
    const TPrintOutcome outcome = printing->Print(
        title, [this](QPrinter& printer) { return Host.Messages().ChoosePrinter(printer); }, paint);
    if (outcome != TPrintOutcome::Failed) return outcome == TPrintOutcome::Printed;
    Host.Messages().Show(TMessageKind::Warning, QStringLiteral("印刷できません。"));
    return false;
}

void TPrintCommands::PrintBoardExecute() {
    if (Host.RunActive()) return;
    const TBoardLook look = Look();
    Print(QStringLiteral("Ravelo"),
          [&](QPagedPaintDevice& device) { PaintBoardPages(device, Board, look); });
}

void TPrintCommands::SaveBoardPdfExecute() {
    if (Host.RunActive()) return;
    const QString path = AskFile(QStringLiteral("盤面をPDFで保存"), QStringLiteral("PDF (*.pdf)"),
                                 QStringLiteral("pdf"));
    if (path.isEmpty()) return;
    Save(path, BoardPdf(Board, Look()));
}

void TPrintCommands::SaveBoardPngExecute() {
    if (Host.RunActive()) return;
    const QString path = AskFile(QStringLiteral("盤面をPNGで保存"), QStringLiteral("PNG (*.png)"),
                                 QStringLiteral("png"));
    if (path.isEmpty()) return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    BoardImage(Board, Look()).save(&buffer, "PNG");
    Save(path, png);
}

void TPrintCommands::PrintBookExecute() {
    if (Host.RunActive() || !BookReady()) return;
    const TBoardLook look = Look();
    TBookOptions options;
    options.Title = BookTitle();
    options.Solutions = FSolutions->isChecked();
    Print(options.Title,
          [&](QPagedPaintDevice& device) { PaintQuizBookPages(device, Board, look, options); });
}

void TPrintCommands::SaveBookPdfExecute() {
    if (Host.RunActive() || !BookReady()) return;
    const QString path = AskFile(QStringLiteral("問題集をPDFで保存"), QStringLiteral("PDF (*.pdf)"),
                                 QStringLiteral("pdf"));
    if (path.isEmpty()) return;
    TBookOptions options;
    options.Title = BookTitle();
    options.Solutions = FSolutions->isChecked();
    Save(path, QuizBookPdf(Board, Look(), options));
}

} // namespace ravelo
