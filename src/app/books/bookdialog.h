#pragma once
#include <QDialog>
#include <QString>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ravelo {

class TUserMessages;

// The small dialog in which a book is named, for adding and for renaming. It works on the
// name handed in and hands the accepted name back (CP932); it closes with OK only for a name
// that can be stored and that gives a plain file name in the quiz folder.
class TBookDialog : public QDialog {
    Q_OBJECT
public:
    // Tells the user why a value is refused through `messages`.
    explicit TBookDialog(TUserMessages& messages, QWidget* parent = nullptr);

    // The name shown when the dialog opens (CP932).
    void SetBookName(const std::string& name);
    // The name accepted with OK (CP932); empty before.
    const std::string& BookName() const { return FBookName; }
    // The grey line under the name box, empty unless set.
    void SetInfo(const QString& text);
    // The site the book belongs to (CP932): its file will be named site-book.npm, which must
    // be a plain file name as well.
    void SetSiteName(const std::string& siteName) { FSiteName = siteName; }

    // The right edge at the left of the book list, the top level with its top (screen
    // coordinates), kept on the list's screen.
    void PlaceBeside(const QRect& bookListOnScreen);
    // Before it is shown: no name accepted yet, the focus in the name box.
    void Prepare();

    // The quiz book file of the book in the site: site + "-" + book + ".npm" (CP932).
    static std::string FileNameFor(const std::string& siteName, const std::string& bookName);

    QLineEdit* BookNameEdit = nullptr;
    QLabel* InfoLabel = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void OkBtnClick();

private:
    void Refuse(const QString& message);

    TUserMessages& Messages;
    std::string FBookName;
    std::string FSiteName;
};

} // namespace ravelo
