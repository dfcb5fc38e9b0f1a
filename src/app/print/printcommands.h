#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QPagedPaintDevice;
class QWidget;

namespace ravelo {

class TCellNames;
class TFormHost;
class TNumGrid;
class TNumMatrix;
struct TBoardLook;

// The printing commands of the grid's context menu: the board printed, or saved as PDF or
// PNG, as the grid shows it; the open quiz book printed or saved as PDF, several quizzes to
// a page, optionally with their solutions after them. A saved file is written whole or not
// at all. Owned by the window (and its child, so that its commands are found among the
// window's objects); reads its board and the relay names.
class TPrintCommands : public QObject {
    Q_OBJECT
public:
    TPrintCommands(TFormHost& host, const TNumMatrix& board, const TNumGrid& grid,
                   const TCellNames& names);

    // Makes the submenu for the grid's context menu.
    QMenu* MakeMenu(QWidget* parent);
    // Off while the analysis run works on the board.
    void SetEnabled(bool enabled);

    void PrintBoardExecute();
    void SaveBoardPdfExecute();
    void SaveBoardPngExecute();
    void PrintBookExecute();
    void SaveBookPdfExecute();

private:
    QAction* AddCommand(const char* name, const QString& caption,
                        void (TPrintCommands::*handler)());
    QAction* AddOption(const char* name, const QString& caption, bool checked);
    TBoardLook Look() const;
    bool BookReady();
    QString BookTitle() const;
    QString AskFile(const QString& caption, const QString& filter, const QString& suffix);
    bool Print(const QString& title, const std::function<void(QPagedPaintDevice&)>& paint);
    void Save(const QString& path, const QByteArray& content);

    TFormHost& Host;
    const TNumMatrix& Board;
    const TNumGrid& Grid;
    const TCellNames& Names;
    QList<QAction*> FCommands;
    QAction* FBookCommands[2] = {};
    QAction* FCandidates = nullptr;
    QAction* FSolutions = nullptr;
    bool FEnabled = true;
};

} // namespace ravelo
