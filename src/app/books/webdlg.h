#pragma once
#include "files/nodelist.h"

#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QPushButton;

namespace ravelo {

class TUserMessages;

class TEditButton;

// The dialog in which a site's five values are entered: name, web address, user name,
// password and mail address. Picking a name from the drop-down copies that site's values into
// the boxes; a typed name, also one the completion finished, copies nothing. It works on the site
// lines handed in and hands the values back; it closes with OK only when every value can be stored
// (CP932) and the name leaves room for book file names.
class TWebDlg : public QDialog {
    Q_OBJECT
public:
    // Tells the user why a value is refused through `messages`.
    explicit TWebDlg(TUserMessages& messages, QWidget* parent = nullptr);
    ~TWebDlg() override;

    // One comma text per site, in catalogue order (TNodeList::SiteLine, CP932): items 2 to 6
    // are the name, the address, the user name, the password and the mail address.
    std::vector<std::string> SiteLines;
    void FillSiteLines(const TNodeList& sites);

    // Fills the drop-down lists, selects the site at index (-1: none) and copies its values.
    void Prepare(int index);
    // The five values accepted with OK (CP932), in a site record without ids.
    const TNodeInfo& Values() const { return FValues; }

    // The right edge level with the grid's right edge, the top with its top (the grid's client
    // area in screen coordinates), kept on the grid's screen.
    void PlaceAt(const QRect& gridOnScreen);

    QGroupBox* SiteBox = nullptr;
    QGroupBox* LoginBox = nullptr;
    QComboBox* Name = nullptr;
    QComboBox* URL = nullptr;
    TEditButton* UserName = nullptr;
    TEditButton* Passwd = nullptr;
    TEditButton* Mailto = nullptr;
    QPushButton* ClearBtn = nullptr;
    QPushButton* EnterBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void NameChange();
    void ClearBtnClick();
    void EnterBtnClick();

private:
    TUserMessages& Messages;
    TNodeInfo FValues;
    bool FEditingEnds = false; // while the name box matches a finished text to its list
    QString FEditedName;       // the name of the site being edited; empty for a new one
};

} // namespace ravelo
