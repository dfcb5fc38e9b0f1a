#pragma once
#include "frame/boardcellpainter.h"
#include "names/namelist.h"

#include <QChar>
#include <QFont>
#include <QList>
#include <QObject>
#include <QRect>
#include <functional>
#include <string>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QWidget;

namespace ravelo {

class TFormHost;
class TMActionList;
class TNumGrid;
struct TNameRequest;

// The relay names' share of the main window: the answer bar and the name bar under the grid,
// the grid's name menu, the naming commands and the transfer of values between quizzes, naming
// a cell by a capital letter, and what names add to the drawing of cells and to the refresh.
// Owned by the window; shares its board and grid. Its widgets and actions are children of the
// parent panel, so they go with it; the actions are kept in an action list under the
// categories "Exec" and "Name".
class TRelayBars : public QObject, public TCellNames {
    Q_OBJECT
public:
    // Builds the two bars on parent, one under the other, in bounds, and the grid's menu.
    TRelayBars(TFormHost& host, TNumMatrix& board, TNumGrid& grid, QWidget* parent,
               const QRect& bounds);

    // The bars' controls in the order Tab visits them.
    QList<QWidget*> TabStops() const;
    // The grid's context menu, made when first asked for (menus cost start-up memory);
    // `addTail` then adds other parts' commands below the naming ones.
    QMenu* GridMenu();
    void SetGridMenuTail(std::function<void(QMenu&)> addTail) { FMenuTail = std::move(addTail); }

    // A capital letter typed on the grid, at the grid's current cell.
    void NameCellByLetter(QChar letter, int row, int col);
    // The window's refresh: the relay state after the board changed, then the commands.
    void RefreshRelayState(bool solved);
    void RefreshRelayCommands();
    // Another quiz was chosen: its answer is not known yet.
    void QuizSelected();

    bool BoxBearsName(int row, int col) const override;
    bool IsAnswerCell(int row, int col) const override;
    void DrawCellName(QPainter& painter, int row, int col, const QRect& rect,
                      const QColor& fill) const override;
    QString DescribeCellName(int row, int col) const override;

    // The handlers of the commands.
    void N_CopyClick();
    void N_PasteClick();
    void CopyBtnClick();
    void N_NameClick();
    void N_DeleteClick();
    void N_ClearClick();
    void ConnectActionExecute();
    void SaveCopyNameExecute();
    void SavePasteNameExecute();
    void PasteNameExecute();

private:
    void BuildAnswerBar();
    void BuildNameBar();
    void ConnectGridMenu();
    // The save and restore commands follow what the list holds.
    void EnableNameCommands();
    // After a naming command: the enabling that follows the list and the current cell.
    void NamesChanged();
    void ShowTaken(const std::string& name);
    TNameRequest RequestAt(int row, int col) const;
    // A record of the name with an attribute in set stands anywhere but on this cell.
    bool TakenElsewhere(const std::string& name, TAttrSet set, int row, int col) const;
    void RedrawCell(int row, int col);

    TFormHost& Host;
    TNumMatrix& Board;
    TNameList& Names;
    TNumGrid& Grid;
    QFont FNameFont;
    std::string FHeldCopyText;
    int FLastAttrIndex = 0;

    TMActionList* FActions = nullptr;
    QAction* FCopyAction = nullptr;
    QAction* FPasteAction = nullptr;
    QAction* FNameAction = nullptr;
    QAction* FDeleteAction = nullptr;
    QAction* FClearAction = nullptr;
    QAction* FConnectAction = nullptr;
    QAction* FSaveCopyName = nullptr;
    QAction* FSavePasteName = nullptr;
    QAction* FPasteName = nullptr;
    QAction* FCopyBtn = nullptr;

    QToolBar* FAnswerBar = nullptr;
    QToolBar* FNameBar = nullptr;
    QLabel* FAnswerCaption = nullptr;
    QLineEdit* FAnswer = nullptr;
    QMenu* FNamePopup = nullptr;
    std::function<void(QMenu&)> FMenuTail;
};

} // namespace ravelo
