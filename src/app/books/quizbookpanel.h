#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QListWidget;
class QToolBar;
class QToolButton;
class QWidget;

namespace ravelo {

class TBookDialog;
class TDataList;
struct TDataInfo;
class TFormHost;
class TMActionList;
class TNumMatrix;
class TQuizList;
class TValueSpin;
class TWebDlg;
struct TNodeInfo;

// Writes the open book if it changed. False when the write failed: the book then counts as
// changed again, so that its quizzes are neither dropped nor forgotten.
bool WriteOpenBook(TQuizList& book);

// True for an address the browser may be asked to open: http or https with a host.
bool IsBrowsableUrl(const QString& address);

// The quiz-book panel on the right of the main window: the site list with the browser and
// login buttons, the book list, the quiz list, the command bar with the site, book and quiz
// commands, and the quiz and sub number boxes in the selector row. Owned by the window;
// shares its board (also the open book's quiz list) and its catalogue. Its widgets are
// children of the window's (the right-hand area it fills and the selector row), found by
// object name.
class TQuizBookPanel : public QObject {
    Q_OBJECT
public:
    TQuizBookPanel(TFormHost& host, TNumMatrix& board, TDataList& catalogue, QWidget* area,
                   QWidget* selectorRow);
    ~TQuizBookPanel() override;

    // The last steps of the window's creation: the site at siteIndex (none when out of range)
    // is selected and its books listed.
    void Start(int siteIndex);
    // The selected site's place in the catalogue's order, which the file is written in and the
    // list has at the next start; -1 when none. Asked after the catalogue was saved.
    int SelectedSite() const;
    // The quiz and sub number boxes, and the panel's controls, in the order Tab visits them.
    QList<QWidget*> NumberBoxes() const;
    QList<QWidget*> TabStops() const;
    // The analysis run switches the quiz commands off while it works on the board.
    void SetRunning(bool running);
    // Closing stopped once because the open book could not be written: says so, and what the
    // next close does.
    void TellCloseKeptOpen();
    // The open book still cannot be written as the window closes: its quizzes go to a
    // recovery copy in folder, and the user is told the book, the reason and the copy's path.
    // False, with a message saying so, when even the copy fails.
    bool SaveRecoveryCopy(const QString& folder);

signals:
    // A quiz of the open book was loaded into the board; the window is refreshed after it.
    void QuizChosen();
    // A double click on a quiz: the board is to be checked.
    void CheckWanted();
    // The user is done choosing a quiz: the next keys belong to the grid.
    void GridWanted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    // Handlers.
    void SiteListChange();
    void BookListClick();
    void ListBox1Click();
    void ListBox1DblClick();
    void QNumChange();
    void SubNumChange();
    void AddBookClick();
    void BookPropsClick();
    void DelBookClick();
    void QuizAddActionExecute();
    void QuizDelActionExecute();
    void ListBook(TDataInfo* book);
    void RefillQuizList();
    void SiteAddActionExecute();
    void SitePropExecute();
    void SiteDelActionExecute();
    void WebBtnClick();
    void LoginBtnClick();

private:
    void BuildPanel(QWidget* parent);
    // The site, book and quiz commands, as icon buttons under the title.
    void BuildCommandBar();
    // The site list with the browser and login buttons.
    void BuildSiteRow();
    // The book list and, down to the panel's bottom at height, the quiz list.
    void BuildLists(int height);
    void BuildSpins(QWidget* row);
    void FillSiteList();
    TNodeInfo* SiteAt(int index) const;
    TDataInfo* SelectedBook() const;
    int BookIndexOf(const TDataInfo* book) const;
    // The catalogue's record of the open book, if it has one, and the name to tell the user.
    TDataInfo* OpenBookRecord() const;
    QString OpenBookName() const;
    // Highlights the open book's row, or none when it is not listed.
    void SelectOpenBook();
    int SelectedQuiz() const;
    bool BookSelected() const;
    void UpdateQuizCommands();
    QRect BookListOnScreen() const;
    void PlaceSiteDialog(TWebDlg& dialog) const;

    TFormHost& Host;
    TNumMatrix& Board;
    TDataList& Catalogue;
    bool FRunning = false;
    bool FFilling = false;

    TMActionList* FActions = nullptr;
    QWidget* FPanel = nullptr;
    QToolBar* FCommandBar = nullptr;
    QList<QWidget*> FCommandButtons;
    QComboBox* FSiteList = nullptr;
    QToolButton* FWebBtn = nullptr;
    QToolButton* FLoginBtn = nullptr;
    QListWidget* FBookList = nullptr;
    // The list's entries stand for these records, row by row.
    std::vector<TNodeInfo*> FListedSites;
    std::vector<TDataInfo*> FListedBooks;
    QListWidget* FQuizList = nullptr;
    TValueSpin* FQNum = nullptr;
    TValueSpin* FSubNum = nullptr;
    QAction* FSiteAddAction = nullptr;
    QAction* FSiteDelAction = nullptr;
    QAction* FSiteProp = nullptr;
    QAction* FBookAddAction = nullptr;
    QAction* FBookProp = nullptr;
    QAction* FBookDelAction = nullptr;
    QAction* FQuizAddAction = nullptr;
    QAction* FQuizDelAction = nullptr;
};

} // namespace ravelo
