#pragma once

#include "versioninfo.h"

#include <QDialog>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace ravelo {

class TBevelLabel;

enum class TScreenPosition {
    spDefault,
    spFormCenter,
    spScreenCenter,
    spTopLeft,
    spTopRight,
    spBottomLeft,
    spBottomRight
};

// The second line of the version label: the product name, a line break and
// "Version. a.b.c (Build d)" for a file version a.b.c.d.
QString AboutVersionText(const QString& productName, const QString& fileVersion);

// Where a window of `window` size opens on `screen`; `mainWindow` (frame geometry) serves
// spFormCenter and may be empty, in which case the screen centre is used.
QPoint AboutWindowPos(TScreenPosition position, const QRect& screen, const QSize& window,
                      const QRect& mainWindow);

// The addresses the two buttons may open: only an http(s) page, and only a plain mail
// address (no query or fragment that could make the mail program attach or add anything).
std::optional<QUrl> WebAddressUrl(const QString& address);
std::optional<QUrl> MailAddressUrl(const QString& address);

// The about window: a fixed 312 × 207 dialog; owns its controls. Built and filled by
// TAboutDialog, which also places it.
class TAboutForm : public QDialog {
    Q_OBJECT

public:
    explicit TAboutForm(QWidget* parent = nullptr);

    QFrame* Panel1;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Copyright;
    QLabel* Label1;
    TBevelLabel* Comments;
    QToolButton* OpenWeb;
    QToolButton* MailTo;
    QPushButton* OKButton;

    // Stacks the bottom-docked labels from the panel's inner bottom edge upwards and sizes
    // the free labels to their texts; called once the texts are in.
    void ArrangeLabels();
    // Placement to redo once the window frame is known.
    void SetPlacement(TScreenPosition position, const QRect& screen, const QRect& mainWindow);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Place();

    TScreenPosition FPosition = TScreenPosition::spDefault;
    QRect FScreen;
    QRect FMainWindow;
};

// The about box: holds the texts of the program's version block, which the owner may
// override, and shows them in a modal TAboutForm on Execute. Owns no window between calls.
class TAboutDialog : public QObject {
    Q_OBJECT

public:
    explicit TAboutDialog(const TVersionInfo& version, QObject* owner = nullptr);

    TScreenPosition Position() const { return FPosition; }
    void SetPosition(TScreenPosition position) { FPosition = position; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& text) { FCaption = text; }
    QString CompanyName() const { return FCompanyName; }
    void SetCompanyName(const QString& text) { FCompanyName = text; }
    QString Copyright() const { return FCopyright; }
    void SetCopyright(const QString& text) { FCopyright = text; }
    QString TradeMarks() const { return FTradeMarks; }
    void SetTradeMarks(const QString& text) { FTradeMarks = text; }
    QString ProductName() const { return FProductName; }
    void SetProductName(const QString& text) { FProductName = text; }
    QString Comments() const { return FComments; }
    void SetComments(const QString& text) { FComments = text; }
    QString HomePage() const { return FHomePage; }
    void SetHomePage(const QString& text) { FHomePage = text; }
    QString MoreWEB() const { return FMoreWEB; }
    void SetMoreWEB(const QString& text) { FMoreWEB = text; }
    QString MailAddr() const { return FMailAddr; }
    void SetMailAddr(const QString& text) { FMailAddr = text; }
    QString ButtonCaption() const { return FButtonCaption; }
    void SetButtonCaption(const QString& text) { FButtonCaption = text; }

    QString FileDescription() const { return FFileDescription; }
    QString FileVersion() const { return FFileVersion; }
    QString InternalName() const { return FInternalName; }
    QString OriginalFilename() const { return FOriginalFilename; }
    QString ProductVersion() const { return FProductVersion; }

    // Builds, fills and places the window without showing it; `mainWindow` is the window
    // spFormCenter centres on (the active window when null).
    std::unique_ptr<TAboutForm> CreateForm(QWidget* mainWindow = nullptr) const;
    // Shows the window modally and frees it when it closes.
    void Execute(QWidget* mainWindow = nullptr) const;

    // Open the mail program and the web page; an address that is not a plain mail address
    // or an http(s) page is not opened. True when the desktop was asked.
    bool MailToClick() const;
    bool OpenWebClick() const;

private:
    TScreenPosition FPosition = TScreenPosition::spDefault;
    QString FCaption;
    QString FCompanyName;
    QString FCopyright;
    QString FTradeMarks;
    QString FProductName;
    QString FComments;
    QString FHomePage;
    QString FMoreWEB;
    QString FMailAddr;
    QString FButtonCaption;
    QString FFileDescription;
    QString FFileVersion;
    QString FInternalName;
    QString FOriginalFilename;
    QString FProductVersion;
};

} // namespace ravelo
