#include "books/quizbookpanel.h"
#include "bevellabel.h"
#include "board/nummatrix.h"
#include "books/bookdialog.h"
#include "books/loginassist.h"
#include "books/webdlg.h"
#include "files/atomicfile.h"
#include "files/datalist.h"
#include "files/sjis.h"
#include "frame/formhost.h"
#include "frame/programicon.h"
#include "mactionlist.h"
#include "shell/application.h"
#include "shell/dialogtext.h"
#include "shell/usermessages.h"
#include "valuespin.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <optional>

namespace ravelo {

namespace {

constexpr int PanelWidth = 161;
constexpr int TitleHeight = 20;
constexpr int BarTop = TitleHeight + 1;
constexpr int BarHeight = 20;
constexpr int SiteRowTop = BarTop + BarHeight + 2;
constexpr int SiteRowHeight = 22;
constexpr int BookListTop = SiteRowTop + SiteRowHeight + 2;
constexpr int BookListHeight = 96;
constexpr int QuizListTop = BookListTop + BookListHeight;
constexpr int QuizEntryHeight = 18;
const QColor PanelColor(0xDD, 0xDD, 0xDD);
const QColor QuizListColor(0xEE, 0xFF, 0xEE);
const QString Tree = QStringLiteral("Tree");
const QString SiteCategory = QStringLiteral("Site");

// Every quiz entry has the same height, so the list never measures 16,000 rows one by one.
class TFixedRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), QuizEntryHeight};
    }
};

// Messages of the model during one write, noted and passed on.
class TNotingSink : public TMessageSink {
public:
    explicit TNotingSink(TMessageSink* next) : Next(next) {}
    void ShowMessage(TMessageKind kind, const std::string& text) override {
        Noted = true;
        if (Next) Next->ShowMessage(kind, text);
    }
    TMessageSink* Next;
    bool Noted = false;
};

int SelectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.first());
}

void SelectRow(QListWidget* list, int row) {
    if (row < 0) {
        list->clearSelection();
        list->setCurrentRow(-1, QItemSelectionModel::Clear);
        return;
    }
    list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

// Says why the catalogue refused a book's name or file, in the panel's words; book is the
// one being renamed.
void TellRefusal(TUserMessages& messages, const TBookChange& change, const std::string& name,
                 const TDataInfo* book) {
    switch (change.Outcome) {
    case TBookOutcome::Done:
    case TBookOutcome::NoSite:
        return;
    case TBookOutcome::EmptyName:
        messages.Show(TMessageKind::Error, QStringLiteral("問題集名が入力されていません！"));
        return;
    case TBookOutcome::NameTaken:
        messages.Show(TMessageKind::Warning, ShortForMessage(SjisToQString(name)) +
                                                 QStringLiteral(" は既に登録済みです！"));
        return;
    case TBookOutcome::FileTaken:
        messages.Show(TMessageKind::Warning, ShortForMessage(SjisToQString(change.FileName)) +
                                                 QStringLiteral(" は既に登録済みです！"));
        return;
    case TBookOutcome::NameTooLong:
        messages.Show(TMessageKind::Error,
                      QStringLiteral("問題集名「%1」は長すぎて、ファイル名にできません！\n"
                                     "ファイル名（サイト名-問題集名.npm）は UTF-8 で %2 "
                                     "バイトまでですが、%3 バイトになります。\n"
                                     "問題集名かサイト名を短くしてください。")
                          .arg(ShortForMessage(SjisToQString(name)))
                          .arg(MaxFileNameBytes)
                          .arg(SjisToQString(change.FileName).toUtf8().size()));
        return;
    case TBookOutcome::RenameFailed:
        messages.Show(TMessageKind::Error,
                      QStringLiteral("問題集「") +
                          ShortForMessage(SjisToQString(book ? book->Text : name)) +
                          QStringLiteral("」のファイル名を変更できませんでした！\n") +
                          SjisToQString(PathForMessage(change.NewPath)) + QLatin1Char('\n') +
                          SjisToQString(change.Error));
        return;
    }
}

} // namespace

bool WriteOpenBook(TQuizList& book) {
    if (!book.Changed) return true;
    TNotingSink sink(book.MessageSink);
    book.MessageSink = &sink;
    book.WriteBook();
    book.MessageSink = sink.Next;
    // A message during the write means the file on disk is not this list.
    if (sink.Noted) book.Changed = true;
    return !sink.Noted;
}

bool IsBrowsableUrl(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid()) return false;
    const QString scheme = url.scheme();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

TQuizBookPanel::TQuizBookPanel(TFormHost& host, TNumMatrix& board, TDataList& catalogue,
                               QWidget* area, QWidget* selectorRow)
    : QObject(host.DialogParent()), Host(host), Board(board), Catalogue(catalogue) {
    setObjectName(QStringLiteral("QuizBookPanel"));
    BuildPanel(area);
    BuildSpins(selectorRow);
    FillSiteList();
}

TQuizBookPanel::~TQuizBookPanel() = default;

void TQuizBookPanel::BuildPanel(QWidget* parent) {
    FPanel = new QWidget(parent);
    FPanel->setObjectName(QStringLiteral("BookPanel"));
    const int height = parent->height();
    FPanel->setGeometry(0, 0, PanelWidth, height);
    QPalette grey = FPanel->palette();
    grey.setColor(QPalette::Window, PanelColor);
    FPanel->setPalette(grey);
    FPanel->setAutoFillBackground(true);
    FActions = new TMActionList(FPanel);
    FActions->setObjectName(QStringLiteral("ActionList"));

    auto* title = new TBevelLabel(QStringLiteral("クイズブック管理"), FPanel);
    title->setObjectName(QStringLiteral("BookPanelTitle"));
    title->SetAlignment(TAlignment::taCenter);
    title->SetLayout(TTextLayout::tlCenter);
    title->setGeometry(0, 0, PanelWidth, TitleHeight);
    title->setAccessibleName(QStringLiteral("クイズブック管理"));

    BuildCommandBar();
    BuildSiteRow();
    BuildLists(height);
}

void TQuizBookPanel::BuildCommandBar() {
    FCommandBar = new QToolBar(FPanel);
    FCommandBar->setObjectName(QStringLiteral("BookCommandBar"));
    FCommandBar->setMovable(false);
    FCommandBar->setFloatable(false);
    FCommandBar->setIconSize(QSize(12, 12));
    FCommandBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    FCommandBar->setContentsMargins(0, 0, 0, 0);
    FCommandBar->layout()->setContentsMargins(0, 0, 0, 0);
    FCommandBar->layout()->setSpacing(0);
    FCommandBar->setGeometry(0, BarTop, PanelWidth, BarHeight);

    auto add = [this](const char* name, const QString& category, const QString& caption,
                      const QString& hint, bool enabled, const char* icon,
                      void (TQuizBookPanel::*handler)()) {
        QAction* a = FActions->AddAction(QLatin1String(name), category, caption, hint, enabled);
        a->setIcon(PngIcon({QStringLiteral(":/icons/") + QLatin1String(icon)}));
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        FCommandBar->addAction(a);
        if (auto* b = qobject_cast<QToolButton*>(FCommandBar->widgetForAction(a))) {
            b->setAutoRaise(true);
            b->setFocusPolicy(Qt::TabFocus);
            FCommandButtons << b;
            // Qt's default padding would push the last buttons into the overflow menu.
            b->setFixedSize(BarHeight - 2, BarHeight - 2);
            b->setObjectName(QLatin1String(name) + QStringLiteral("Button"));
        }
        return a;
    };
    FSiteAddAction = add("SiteAddAction", SiteCategory, QStringLiteral("サイト追加"),
                         QStringLiteral("サイトの追加"), true, "site-add.png",
                         &TQuizBookPanel::SiteAddActionExecute);
    FSiteDelAction = add("SiteDelAction", SiteCategory, QStringLiteral("サイト削除"),
                         QStringLiteral("サイトを削除"), false, "site-delete.png",
                         &TQuizBookPanel::SiteDelActionExecute);
    FSiteProp = add("SiteProp", SiteCategory, QStringLiteral("サイトプロパティ"),
                    QStringLiteral("サイト属性"), false, "site-properties.png",
                    &TQuizBookPanel::SitePropExecute);
    FCommandBar->addSeparator();
    FBookAddAction =
        add("BookAddAction", Tree, QStringLiteral("ブック追加"), QStringLiteral("ブックを追加"),
            false, "book-add.png", &TQuizBookPanel::AddBookClick);
    FBookProp = add("BookProp", Tree, QStringLiteral("ブック属性"), QStringLiteral("ブック属性"),
                    false, "book-rename.png", &TQuizBookPanel::BookPropsClick);
    FBookDelAction =
        add("BookDelAction", Tree, QStringLiteral("ブック削除"), QStringLiteral("ブックの削除"),
            false, "book-delete.png", &TQuizBookPanel::DelBookClick);
    FQuizAddAction = add("QuizAddAction", Tree, QString(), QStringLiteral("現在のボードを登録"),
                         false, "quiz-add.png", &TQuizBookPanel::QuizAddActionExecute);
    FQuizDelAction = add("QuizDelAction", Tree, QString(), QStringLiteral("クイズ番号を削除"),
                         false, "quiz-delete.png", &TQuizBookPanel::QuizDelActionExecute);
    // These two buttons say it their own way; the action keeps its hint as status text.
    FBookProp->setIconText(QStringLiteral("ブック名変更"));
    FBookProp->setToolTip(QStringLiteral("ブック名変更"));
    FQuizAddAction->setToolTip(QStringLiteral("現在のクイズを登録"));
    // Icon buttons have no text for a screen reader to speak; their hint says what they do.
    for (QWidget* b : FCommandButtons) b->setAccessibleName(b->toolTip());
}

void TQuizBookPanel::BuildSiteRow() {
    FSiteList = new QComboBox(FPanel);
    FSiteList->setObjectName(QStringLiteral("SiteList"));
    FSiteList->setEditable(false);
    FSiteList->setToolTip(QStringLiteral("サイト名"));
    FSiteList->setAccessibleName(QStringLiteral("サイト"));
    FSiteList->setGeometry(2, SiteRowTop, 111, SiteRowHeight);
    connect(FSiteList, &QComboBox::activated, this, [this] { SiteListChange(); });

    auto siteButton = [this](const char* name, const QString& hint, const char* icon, int left,
                             void (TQuizBookPanel::*handler)()) {
        auto* b = new QToolButton(FPanel);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setAccessibleName(hint);
        b->setIcon(PngIcon({QStringLiteral(":/icons/") + QLatin1String(icon)}));
        b->setIconSize(QSize(12, 12));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::TabFocus);
        b->setEnabled(false);
        b->setGeometry(left, SiteRowTop, SiteRowHeight, SiteRowHeight);
        connect(b, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    FWebBtn = siteButton("WebBtn", QStringLiteral("ブラウザで開く"), "open-browser.png", 115,
                         &TQuizBookPanel::WebBtnClick);
    FLoginBtn = siteButton("LoginBtn", QStringLiteral("ログイン自動入力"), "login-fill.png", 138,
                           &TQuizBookPanel::LoginBtnClick);
}

void TQuizBookPanel::BuildLists(int height) {
    // A click, or a move with the keys, chooses; a press that drags the selection along
    // chooses only when the button comes up.
    auto chooseOnClick = [this](QListWidget* list, void (TQuizBookPanel::*handler)()) {
        connect(list, &QListWidget::itemClicked, this, [this, handler] { (this->*handler)(); });
        connect(list, &QListWidget::currentRowChanged, this, [this, handler] {
            if (FFilling || (QApplication::mouseButtons() & Qt::LeftButton)) return;
            (this->*handler)();
        });
    };
    FBookList = new QListWidget(FPanel);
    FBookList->setObjectName(QStringLiteral("BookList"));
    FBookList->setAccessibleName(QStringLiteral("問題集"));
    FBookList->setSelectionMode(QAbstractItemView::SingleSelection);
    FBookList->setGeometry(0, BookListTop, PanelWidth, BookListHeight);
    chooseOnClick(FBookList, &TQuizBookPanel::BookListClick);

    FQuizList = new QListWidget(FPanel);
    FQuizList->setObjectName(QStringLiteral("ListBox1"));
    FQuizList->setAccessibleName(QStringLiteral("クイズ"));
    FQuizList->setSelectionMode(QAbstractItemView::SingleSelection);
    FQuizList->setUniformItemSizes(true);
    FQuizList->setItemDelegate(new TFixedRowDelegate(FQuizList));
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(16);
    FQuizList->setFont(arial);
    QPalette green = FQuizList->palette();
    green.setColor(QPalette::Base, QuizListColor);
    FQuizList->setPalette(green);
    FQuizList->setGeometry(0, QuizListTop, PanelWidth, height - QuizListTop);
    chooseOnClick(FQuizList, &TQuizBookPanel::ListBox1Click);
    // A quiz chosen with the mouse, or Return on the list, hands the keys to the grid; the
    // arrow keys leave them in the list to go on choosing.
    connect(FQuizList, &QListWidget::itemClicked, this, [this] {
        if (SelectedQuiz() >= 0) emit GridWanted();
    });
    FQuizList->installEventFilter(this);
    connect(FQuizList, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });
}

void TQuizBookPanel::BuildSpins(QWidget* row) {
    auto spin = [row](const char* name, const QString& hint, int max, const QRect& geometry) {
        auto* s = new TValueSpin(row);
        s->setObjectName(QLatin1String(name));
        s->setToolTip(hint);
        s->SetBoxName(hint);
        s->SetMin(0);
        s->SetMax(int16_t(max));
        s->SetIncrement(1);
        s->SetTabStop(true);
        s->setGeometry(geometry);
        return s;
    };
    FQNum = spin("QNum", QStringLiteral("クイズ番号"), MaxQuizNumber, QRect(330, 13, 46, 21));
    FSubNum = spin("SubNum", QStringLiteral("枝番"), MaxSubNumber, QRect(378, 13, 36, 21));
    FQNum->SetValue(Board.QuizNumber);
    connect(FQNum, &TValueSpin::OnChange, this, &TQuizBookPanel::QNumChange);
    connect(FSubNum, &TValueSpin::OnChange, this, &TQuizBookPanel::SubNumChange);
}

QList<QWidget*> TQuizBookPanel::NumberBoxes() const {
    return {FQNum, FSubNum};
}

QList<QWidget*> TQuizBookPanel::TabStops() const {
    QList<QWidget*> stops{FSiteList, FWebBtn, FLoginBtn};
    stops << FCommandButtons << FBookList << FQuizList;
    return stops;
}

// --- selection ------------------------------------------------------------------------------

void TQuizBookPanel::FillSiteList() {
    FSiteList->clear();
    FListedSites.clear();
    for (std::size_t i = 0; i < Catalogue.Sites().Count(); ++i) {
        TNodeInfo* site = Catalogue.Sites().Items(i);
        FListedSites.push_back(site);
        FSiteList->addItem(SjisToQString(site->SiteName));
    }
    FSiteList->setCurrentIndex(-1);
}

void TQuizBookPanel::Start(int siteIndex) {
    FSiteList->setCurrentIndex(siteIndex >= 0 && siteIndex < FSiteList->count() ? siteIndex : -1);
    SiteListChange();
}

int TQuizBookPanel::SelectedSite() const {
    // The list keeps a new site last; the catalogue is saved in id order.
    return Catalogue.Sites().IndexOf(SiteAt(FSiteList->currentIndex()));
}

TNodeInfo* TQuizBookPanel::SiteAt(int index) const {
    if (index < 0 || std::size_t(index) >= FListedSites.size()) return nullptr;
    TNodeInfo* site = FListedSites[std::size_t(index)];
    // An entry outlives its record only by a mistake; it then stands for no site.
    return Catalogue.Sites().IndexOf(site) >= 0 ? site : nullptr;
}

TDataInfo* TQuizBookPanel::SelectedBook() const {
    const int row = SelectedRow(FBookList);
    if (row < 0 || std::size_t(row) >= FListedBooks.size()) return nullptr;
    TDataInfo* book = FListedBooks[std::size_t(row)];
    return Catalogue.IndexOf(book) >= 0 ? book : nullptr;
}

bool TQuizBookPanel::BookSelected() const {
    return SelectedBook() != nullptr;
}

int TQuizBookPanel::SelectedQuiz() const {
    return SelectedRow(FQuizList);
}

void TQuizBookPanel::UpdateQuizCommands() {
    FQuizAddAction->setEnabled(!FRunning && BookSelected());
    FQuizDelAction->setEnabled(!FRunning && BookSelected() && SelectedQuiz() >= 0);
}

void TQuizBookPanel::SetRunning(bool running) {
    FRunning = running;
    // Choosing a quiz would load it into the board under the run.
    FQuizList->setEnabled(!running);
    UpdateQuizCommands();
}

void TQuizBookPanel::SiteListChange() {
    FFilling = true;
    FBookList->clear();
    FListedBooks.clear();
    FQuizList->clear();
    FFilling = false;
    TNodeInfo* site = SiteAt(FSiteList->currentIndex());
    FSiteProp->setEnabled(site);
    FSiteDelAction->setEnabled(site);
    FBookAddAction->setEnabled(site);
    FBookProp->setEnabled(false);
    FBookDelAction->setEnabled(false);
    FQuizAddAction->setEnabled(false);
    Catalogue.SelectSite(site);
    if (!site) {
        FWebBtn->setEnabled(false);
        FLoginBtn->setEnabled(false);
        return;
    }
    FFilling = true;
    for (TDataInfo* book : Catalogue.BooksOf(site)) ListBook(book);
    FFilling = false;
    SelectRow(FBookList, -1);
    const bool web = site->SiteUrl.compare(0, 4, "http") == 0;
    FWebBtn->setEnabled(web);
    FLoginBtn->setEnabled(web && !site->LoginName.empty() && !site->Password.empty());
}

void TQuizBookPanel::ListBook(TDataInfo* book) {
    FListedBooks.push_back(book);
    FBookList->addItem(SjisToQString(book->Text));
}

void TQuizBookPanel::BookListClick() {
    TDataInfo* book = SelectedBook();
    if (!book) return;
    const std::string path = Catalogue.BookPath(std::size_t(Catalogue.IndexOf(book)));
    // A book that cannot be written stays open with its quizzes rather than being dropped,
    // and the list shows it, not the one clicked.
    if (!WriteOpenBook(Board)) {
        SelectOpenBook();
        return;
    }
    Board.QuizNumber = -1;
    Board.SubNumber = 0;
    Board.OpenBook(path);
    FQuizAddAction->setEnabled(!FRunning);
    FBookDelAction->setEnabled(true);
    FBookProp->setEnabled(true);
    RefillQuizList();
}

TDataInfo* TQuizBookPanel::OpenBookRecord() const {
    if (Board.Path.empty()) return nullptr;
    for (std::size_t i = 0; i < Catalogue.Count(); ++i) {
        try {
            if (Catalogue.BookPath(i) == Board.Path) return Catalogue.Items(i);
        } catch (const TBookNameError&) {
        }
    }
    return nullptr;
}

QString TQuizBookPanel::OpenBookName() const {
    if (const TDataInfo* book = OpenBookRecord()) return SjisToQString(book->Text);
    return QFileInfo(QFile::decodeName(QByteArray::fromStdString(Board.Path))).fileName();
}

void TQuizBookPanel::SelectOpenBook() {
    const int row = BookIndexOf(OpenBookRecord());
    FFilling = true;
    SelectRow(FBookList, row);
    FFilling = false;
    FBookProp->setEnabled(row >= 0);
    FBookDelAction->setEnabled(row >= 0);
    UpdateQuizCommands();
}

void TQuizBookPanel::TellCloseKeptOpen() {
    Host.Messages().Show(
        TMessageKind::Warning,
        QStringLiteral("問題集「%1」を保存できなかったため、終了を取りやめました。\n"
                       "問題はまだウィンドウにあります。もう一度閉じると、保存できない問題を"
                       "復旧用のファイルに書き出してから終了します。")
            .arg(ShortForMessage(OpenBookName())));
}

bool TQuizBookPanel::SaveRecoveryCopy(const QString& folder) {
    const QString name = ShortForMessage(OpenBookName());
    const QString reason = SjisToQString(Board.WriteError());
    std::string copy, error;
    if (Board.WriteRecoveryCopy(QFile::encodeName(folder).toStdString(), copy, error)) {
        Host.Messages().Show(TMessageKind::Warning,
                             QStringLiteral("問題集「%1」を書込めませんでした。\n理由: %2\n"
                                            "保存できなかった問題を次の復旧用ファイルに"
                                            "書き出しました:\n%3")
                                 .arg(name, reason, SjisToQString(PathForMessage(copy))));
        return true;
    }
    Host.Messages().Show(
        TMessageKind::Error,
        QStringLiteral("問題集「%1」を書込めず、復旧用のファイルにも書き出せ"
                       "ませんでした。\n理由: %2\n%3\n理由: %4\n"
                       "問題を失わないよう、ウィンドウを閉じません。")
            .arg(name, reason, SjisToQString(PathForMessage(copy)), SjisToQString(error)));
    return false;
}

void TQuizBookPanel::RefillQuizList() {
    QStringList texts;
    texts.reserve(Board.Count());
    int selected = -1;
    const int32_t key = Board.QuizKey();
    for (int i = 0; i < Board.Count(); ++i) {
        const TDataInfo record = Board.GetRecord(i);
        texts.append(QString::fromStdString(QuizKeyText(record.Key)));
        if (record.Key == key) selected = i;
    }
    FFilling = true;
    FQuizList->setUpdatesEnabled(false);
    FQuizList->clear();
    FQuizList->addItems(texts);
    SelectRow(FQuizList, selected);
    if (selected >= 0) FQuizList->scrollToItem(FQuizList->item(selected));
    FQuizList->setUpdatesEnabled(true);
    FFilling = false;
    FQuizDelAction->setEnabled(!FRunning && selected >= 0);
}

void TQuizBookPanel::ListBox1Click() {
    if (FRunning) return;
    const int row = SelectedQuiz();
    FQuizDelAction->setEnabled(BookSelected() && row >= 0);
    if (row < 0) return;
    // A damaged quiz still loads the cells before the damage: the window shows them first.
    std::optional<QString> damage;
    try {
        Board.LoadQuiz(row);
    } catch (const TConversionError& e) {
        damage = ErrorText(e);
    }
    FQNum->SetValue(Board.QuizNumber);
    FSubNum->SetValue(Board.SubNumber);
    emit QuizChosen();
    Host.RefreshWindow();
    if (damage) ReportError(Host.Messages(), *damage);
}

bool TQuizBookPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FQuizList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && SelectedQuiz() >= 0) {
            emit GridWanted();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TQuizBookPanel::ListBox1DblClick() {
    if (FRunning || SelectedQuiz() < 0) return;
    emit CheckWanted();
}

void TQuizBookPanel::QNumChange() {
    Board.QuizNumber = FQNum->Value();
}

void TQuizBookPanel::SubNumChange() {
    Board.SubNumber = FSubNum->Value();
}

// --- books ----------------------------------------------------------------------------------

QRect TQuizBookPanel::BookListOnScreen() const {
    return QRect(FBookList->mapToGlobal(QPoint(0, 0)), FBookList->size());
}

int TQuizBookPanel::BookIndexOf(const TDataInfo* book) const {
    const auto at = std::find(FListedBooks.begin(), FListedBooks.end(), book);
    return at == FListedBooks.end() ? -1 : int(at - FListedBooks.begin());
}

void TQuizBookPanel::AddBookClick() {
    TNodeInfo* site = SiteAt(FSiteList->currentIndex());
    if (!site) return;
    TBookDialog dialog(Host.Messages(), Host.DialogParent());
    dialog.setWindowTitle(QStringLiteral("問題集ファイルの追加"));
    dialog.SetSiteName(site->SiteName);
    dialog.PlaceBeside(BookListOnScreen());
    dialog.Prepare();
    if (!Host.Messages().Run(dialog)) return;
    const TBookChange added = Catalogue.AddBook(dialog.BookName());
    if (!added.Book) {
        TellRefusal(Host.Messages(), added, dialog.BookName(), nullptr);
        return;
    }
    SiteListChange();
    if (const int row = BookIndexOf(added.Book); row >= 0) {
        FFilling = true;
        SelectRow(FBookList, row);
        FFilling = false;
        BookListClick();
    }
    RefillQuizList();
}

void TQuizBookPanel::BookPropsClick() {
    TDataInfo* book = SelectedBook();
    TNodeInfo* site = SiteAt(FSiteList->currentIndex());
    if (!book || !site) return;
    TBookDialog dialog(Host.Messages(), Host.DialogParent());
    dialog.setWindowTitle(QStringLiteral("問題集属性の変更"));
    dialog.SetSiteName(site->SiteName);
    dialog.SetBookName(book->Text);
    dialog.SetInfo(QStringLiteral("ファイル名： ") + SjisToQString(book->Data));
    dialog.PlaceBeside(BookListOnScreen());
    dialog.Prepare();
    if (!Host.Messages().Run(dialog)) return;
    const TBookChange renamed = Catalogue.RenameBook(*book, dialog.BookName());
    if (!renamed.Book) {
        TellRefusal(Host.Messages(), renamed, dialog.BookName(), book);
        return;
    }
    FBookList->item(SelectedRow(FBookList))->setText(SjisToQString(book->Text));
    if (Board.Path == renamed.OldPath) {
        Board.Path = renamed.NewPath;
        Board.Changed = true;
    }
}

void TQuizBookPanel::DelBookClick() {
    TDataInfo* book = SelectedBook();
    if (!book) return;
    if (!Host.Messages().Ask(QStringLiteral("問題集「") + SjisToQString(book->Text) +
                             QStringLiteral("」を削除します！\nよろしいですか？")))
        return;
    std::string path;
    try {
        path = Catalogue.BookPath(std::size_t(Catalogue.IndexOf(book)));
    } catch (const TBookNameError&) {
    }
    const int row = SelectedRow(FBookList);
    Catalogue.DeleteBook(book);
    FFilling = true;
    delete FBookList->takeItem(row);
    FListedBooks.erase(FListedBooks.begin() + row);
    SelectRow(FBookList, -1);
    FFilling = false;
    // Only the deleted book is dropped; another open book keeps its unsaved quizzes.
    if (!path.empty() && Board.Path == path) Board.ReleaseBook();
    RefillQuizList();
    if (FBookList->count() > 0) {
        FFilling = true;
        SelectRow(FBookList, 0);
        FFilling = false;
        BookListClick();
    } else {
        FBookProp->setEnabled(false);
        FBookDelAction->setEnabled(false);
        FQuizAddAction->setEnabled(false);
    }
}

// --- quizzes --------------------------------------------------------------------------------

void TQuizBookPanel::QuizAddActionExecute() {
    if (FRunning || !BookSelected()) return;
    Board.QuizNumber = FQNum->Value();
    Board.SubNumber = FSubNum->Value();
    const int before = Board.Count();
    const int index = Board.StoreQuiz();
    if (Board.Count() > before || index != SelectedQuiz()) RefillQuizList();
}

void TQuizBookPanel::QuizDelActionExecute() {
    if (FRunning) return;
    const int row = SelectedQuiz();
    if (row < 0) return;
    if (!Host.Messages().Ask(QStringLiteral("問題「") + FQuizList->item(row)->text() +
                             QStringLiteral("」を削除します！\nよろしいですか？")))
        return;
    Board.RemoveRecord(row);
    RefillQuizList();
}

// --- sites ----------------------------------------------------------------------------------

void TQuizBookPanel::PlaceSiteDialog(TWebDlg& dialog) const {
    dialog.PlaceAt(Host.GridOnScreen());
}

void TQuizBookPanel::SiteAddActionExecute() {
    TWebDlg dialog(Host.Messages(), Host.DialogParent());
    PlaceSiteDialog(dialog);
    dialog.FillSiteLines(Catalogue.Sites());
    dialog.Prepare(-1);
    if (!Host.Messages().Run(dialog)) return;
    TNodeInfo* site = Catalogue.AddSite(dialog.Values());
    FListedSites.push_back(site);
    FSiteList->addItem(SjisToQString(site->SiteName));
    FSiteList->setCurrentIndex(FSiteList->count() - 1);
    SiteListChange();
}

void TQuizBookPanel::SitePropExecute() {
    const int index = FSiteList->currentIndex();
    TNodeInfo* site = SiteAt(index);
    if (!site) return;
    TWebDlg dialog(Host.Messages(), Host.DialogParent());
    PlaceSiteDialog(dialog);
    dialog.FillSiteLines(Catalogue.Sites());
    dialog.Prepare(index);
    if (!Host.Messages().Run(dialog)) return;
    Catalogue.UpdateSite(*site, dialog.Values());
    FSiteList->setItemText(index, SjisToQString(site->SiteName));
    FSiteList->setCurrentIndex(index);
    SiteListChange();
}

void TQuizBookPanel::SiteDelActionExecute() {
    TNodeInfo* site = Catalogue.CurrentSite;
    if (!site) return;
    if (!Host.Messages().Ask(QStringLiteral("サイト「") + SjisToQString(site->SiteName) +
                             QStringLiteral("」を削除します！\nよろしいですか？")))
        return;
    // The books that go are those missing afterwards: the site's and those of sites below it.
    auto paths = [this] {
        std::vector<std::string> all;
        for (std::size_t i = 0; i < Catalogue.Count(); ++i) {
            try {
                all.push_back(Catalogue.BookPath(i));
            } catch (const TBookNameError&) {
            }
        }
        return all;
    };
    const std::vector<std::string> before = paths();
    Catalogue.DeleteCurrentSite();
    const std::vector<std::string> after = paths();
    const bool openWent = !Board.Path.empty() &&
                          std::find(before.begin(), before.end(), Board.Path) != before.end() &&
                          std::find(after.begin(), after.end(), Board.Path) == after.end();
    if (openWent) Board.ReleaseBook();
    FillSiteList();
    SiteListChange();
}

void TQuizBookPanel::WebBtnClick() {
    TNodeInfo* site = SiteAt(FSiteList->currentIndex());
    if (!site) return;
    const QString address = SjisToQString(site->SiteUrl);
    // The address goes to the desktop as a URL only, never to a shell or as a file.
    if (!IsBrowsableUrl(address)) {
        Host.Messages().Show(TMessageKind::Warning,
                             QStringLiteral("アドレス「%1」はブラウザで開けません。\n"
                                            "http:// か https:// で始まるアドレスを"
                                            "サイトのプロパティで登録してください。")
                                 .arg(address));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode)))
        Host.Messages().Show(TMessageKind::Warning,
                             QStringLiteral("ブラウザを起動できませんでした。\n") + address);
}

void TQuizBookPanel::LoginBtnClick() {
    TNodeInfo* site = SiteAt(FSiteList->currentIndex());
    if (!site || !FLoginBtn->isEnabled()) return;
    TModelMessages messages(Host.Messages());
    LoginAssist(site->LoginName, site->Password, *Host.DialogParent(), messages);
}

} // namespace ravelo
