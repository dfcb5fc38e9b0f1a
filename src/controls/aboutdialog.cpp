#include "aboutdialog.h"

#include "bevellabel.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace ravelo {

namespace {

// Panel1's docking area starts inside its one-pixel bevel and its ten-pixel border.
constexpr int PanelInset = 1 + 10;
const QColor Navy(0, 0, 128);

QRect PrimaryScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

} // namespace

QString AboutVersionText(const QString& productName, const QString& fileVersion) {
    QString text = productName + QLatin1Char('\n') + QStringLiteral("Version. ") + fileVersion +
                   QLatin1Char(')');
    // "Version." always holds a dot, so there is one to find.
    const auto dot = text.lastIndexOf(QLatin1Char('.'));
    text.replace(dot, 1, QLatin1Char(' '));
    text.insert(dot, QStringLiteral(" (Build"));
    return text;
}

QPoint AboutWindowPos(TScreenPosition position, const QRect& screen, const QSize& window,
                      const QRect& mainWindow) {
    const int sw = screen.width(), sh = screen.height();
    const int ww = window.width(), wh = window.height();
    QPoint pos;
    switch (position) {
    case TScreenPosition::spFormCenter:
        if (!mainWindow.isEmpty())
            return {mainWindow.left() + (mainWindow.width() - ww) / 2,
                    mainWindow.top() + (mainWindow.height() - wh) / 2};
        [[fallthrough]];
    case TScreenPosition::spDefault:
    case TScreenPosition::spScreenCenter:
        pos = {(sw - ww) / 2, (sh - wh) / 2};
        break;
    case TScreenPosition::spTopLeft:
        pos = {0, 0};
        break;
    case TScreenPosition::spTopRight:
        pos = {sw - ww - 2, 0};
        break;
    case TScreenPosition::spBottomLeft:
        pos = {0, sh - wh - 2};
        break;
    case TScreenPosition::spBottomRight:
        pos = {sw - ww - 2, sh - wh - 2};
        break;
    }
    return pos + screen.topLeft();
}

std::optional<QUrl> WebAddressUrl(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return std::nullopt;
    return url;
}

std::optional<QUrl> MailAddressUrl(const QString& address) {
    const QString mail = address.trimmed();
    const auto at = mail.indexOf(QLatin1Char('@'));
    if (at <= 0 || at == mail.size() - 1 || mail.count(QLatin1Char('@')) != 1) return std::nullopt;
    for (const QChar c : mail) {
        if (c.isSpace() || c.category() == QChar::Other_Control ||
            QStringLiteral("?#&/\\:;,<>\"'()[]%").contains(c))
            return std::nullopt;
    }
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(mail, QUrl::DecodedMode);
    if (!url.isValid()) return std::nullopt;
    return url;
}

TAboutForm::TAboutForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    QFont formFont(QStringLiteral("ＭＳ Ｐゴシック"));
    formFont.setPixelSize(12);
    setFont(formFont);
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    setFixedSize(312, 207);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    Panel1->setGeometry(8, 5, 294, 167);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(10, 10, 32, 32);
    ProgramIcon->setScaledContents(true);

    auto label = [&](const char* name, const QPoint& at) {
        auto* item = new QLabel(Panel1);
        item->setObjectName(QLatin1String(name));
        item->setTextFormat(Qt::PlainText);
        item->move(at);
        return item;
    };
    ProductName = label("ProductName", {60, 10});
    Version = label("Version", {60, 30});
    QFont bold = font();
    bold.setBold(true);
    Version->setFont(bold);
    Copyright = label("Copyright", {PanelInset, 0});
    Copyright->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1 = label("Label1", {PanelInset, 0});

    Comments = new TBevelLabel(Panel1);
    Comments->setObjectName(QStringLiteral("Comments"));
    Comments->SetBevelInner(TBevelCut::bvNone);
    Comments->SetBevelOuter(TBevelCut::bvLowered);
    Comments->SetTextBorder(4);
    Comments->SetWordWrap(true);

    auto linkButton = [&](const char* name, const QString& caption, const QRect& at) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setText(caption);
        button->setGeometry(at);
        QPalette navy = button->palette();
        navy.setColor(QPalette::ButtonText, Navy);
        button->setPalette(navy);
        button->hide();
        return button;
    };
    OpenWeb = linkButton("OpenWeb", QStringLiteral("作者HPを開く"), {5, 179, 105, 22});
    MailTo = linkButton("MailTo", QStringLiteral("ﾒｰﾙ送信"), {115, 179, 94, 22});

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(227, 177, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    ArrangeLabels();
}

void TAboutForm::ArrangeLabels() {
    ProductName->adjustSize();
    Version->adjustSize();
    const int width = Panel1->width() - 2 * PanelInset;
    int bottom = Panel1->height() - PanelInset;
    Comments->setGeometry(PanelInset, bottom - 60, width, 60);
    bottom -= 60;
    auto dock = [&](QLabel* item) {
        const QFontMetrics metrics(item->font());
        const int height = std::max(
            metrics.height(),
            metrics.boundingRect(QRect(0, 0, width, 0), Qt::AlignHCenter, item->text()).height());
        item->setGeometry(PanelInset, bottom - height, width, height);
        bottom -= height;
    };
    dock(Label1);
    dock(Copyright);
}

void TAboutForm::SetPlacement(TScreenPosition position, const QRect& screen,
                              const QRect& mainWindow) {
    FPosition = position;
    FScreen = screen;
    FMainWindow = mainWindow;
    Place();
}

void TAboutForm::Place() {
    if (FScreen.isEmpty()) return;
    move(AboutWindowPos(FPosition, FScreen, frameGeometry().size(), FMainWindow));
}

void TAboutForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The frame may be known only now; the placement counts the whole window.
    Place();
}

TAboutDialog::TAboutDialog(const TVersionInfo& version, QObject* owner)
    : QObject(owner), FCaption(QGuiApplication::applicationDisplayName()),
      FCompanyName(version.CompanyName), FCopyright(version.LegalCopyright),
      FTradeMarks(version.LegalTradeMarks), FProductName(version.ProductName),
      FComments(version.Comments), FFileDescription(version.FileDescription),
      FFileVersion(version.FileVersion), FInternalName(version.InternalName),
      FOriginalFilename(version.OriginalFilename), FProductVersion(version.ProductVersion) {
    FComments.replace(QLatin1String("\\n"), QLatin1String("\r\n"));
}

std::unique_ptr<TAboutForm> TAboutDialog::CreateForm(QWidget* mainWindow) const {
    QWidget* main = mainWindow ? mainWindow->window() : QApplication::activeWindow();
    // Owned by the main window's stack, so the box stays above it; freed by the caller.
    auto form = std::make_unique<TAboutForm>(main);
    form->MailTo->setVisible(!FMailAddr.isEmpty());
    form->OpenWeb->setVisible(!FHomePage.isEmpty());
    if (!FMailAddr.isEmpty())
        connect(form->MailTo, &QToolButton::clicked, this, [this] { MailToClick(); });
    if (!FHomePage.isEmpty())
        connect(form->OpenWeb, &QToolButton::clicked, this, [this] { OpenWebClick(); });
    form->MailTo->setToolTip(FMailAddr);
    form->OpenWeb->setToolTip(FHomePage);
    if (!FButtonCaption.isEmpty()) form->OpenWeb->setText(FButtonCaption);

    form->ProductName->setText(FFileDescription);
    form->Version->setText(AboutVersionText(FProductName, FFileVersion));
    form->Copyright->setText(FCopyright);
    form->Comments->SetCaption(FComments);
    form->setWindowTitle(FCaption + QStringLiteral(" の情報"));
    form->ArrangeLabels();

    form->SetPlacement(FPosition, PrimaryScreen(), main ? main->frameGeometry() : QRect());
    form->ProgramIcon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    return form;
}

void TAboutDialog::Execute(QWidget* mainWindow) const {
    const std::unique_ptr<TAboutForm> form = CreateForm(mainWindow);
    form->exec();
}

bool TAboutDialog::MailToClick() const {
    const std::optional<QUrl> url = MailAddressUrl(FMailAddr);
    return url && QDesktopServices::openUrl(*url);
}

bool TAboutDialog::OpenWebClick() const {
    const std::optional<QUrl> url = WebAddressUrl(FHomePage);
    return url && QDesktopServices::openUrl(*url);
}

} // namespace ravelo
