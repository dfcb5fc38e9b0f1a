#include "shell/testhook.h"
#include "board/puzzleline.h"
#include "frame/mainform.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QToolBar>
#include <cstdio>

namespace ravelo {

namespace {
void Say(const QString& line) {
    std::fputs((QStringLiteral("ravelo-test: ") + line + QLatin1Char('\n')).toUtf8().constData(),
               stdout);
    std::fflush(stdout);
}
} // namespace

void TTestHook::Report(const QString& line) {
    if (!qEnvironmentVariable("RAVELO_TEST_HOOK").isEmpty()) Say(line);
}

std::unique_ptr<TTestHook> TTestHook::InstallIfRequested(TMainForm& form,
                                                         const QElapsedTimer& started) {
    const QString folder = qEnvironmentVariable("RAVELO_TEST_HOOK");
    if (folder.isEmpty()) return nullptr;
    QDir().mkpath(folder);
    return std::unique_ptr<TTestHook>(new TTestHook(form, folder, started));
}

TTestHook::TTestHook(TMainForm& form, const QString& folder, const QElapsedTimer& started)
    : Form(form), Folder(folder), Started(started) {
    form.installEventFilter(this);
    connect(&form, &TMainForm::RunFinished, this, [this] { WriteState("run-finished"); });
    connect(&form, &TMainForm::Closing, this, [this] { WriteState("closed"); });
}

bool TTestHook::eventFilter(QObject* watched, QEvent* event) {
    if (!Painted && watched == &Form && event->type() == QEvent::Paint) {
        Painted = true;
        // Reported once the paint is done and on its way to the screen.
        QTimer::singleShot(0, this, &TTestHook::ReportFirstPaint);
    }
    return QObject::eventFilter(watched, event);
}

void TTestHook::ReportFirstPaint() {
    Say(QStringLiteral("first-paint ms=%1 window=%2").arg(Started.elapsed()).arg(Form.winId()));
    // The places follow once the window is complete: a test acts on them after that only.
    if (Form.StartupComplete())
        ReportPlaces();
    else
        connect(&Form, &TMainForm::StartupCompleted, this, &TTestHook::ReportPlaces,
                Qt::SingleShotConnection);
}

void TTestHook::ReportPlaces() {
    const auto* toolBar = Form.findChild<QToolBar*>(QStringLiteral("ToolBar"));
    for (QAction* a : toolBar->actions()) {
        if (a->isSeparator()) continue;
        const QWidget* w = toolBar->widgetForAction(a);
        const QPoint c = w->mapTo(&Form, w->rect().center());
        Say(QStringLiteral("button %1 %2 %3").arg(a->text()).arg(c.x()).arg(c.y()));
    }
    // The relay bars' buttons under their own word, so the count of the upper bar's stays.
    for (const char* name : {"AnswerBar", "NameBar"}) {
        const auto* bar = Form.findChild<QToolBar*>(QLatin1String(name));
        if (!bar) continue;
        for (QAction* a : bar->actions()) {
            const QWidget* w = bar->widgetForAction(a);
            if (a->isSeparator() || a->text().isEmpty() || !w) continue;
            const QPoint c = w->mapTo(&Form, w->rect().center());
            Say(QStringLiteral("bar-button %1 %2 %3").arg(a->text()).arg(c.x()).arg(c.y()));
        }
    }
    // The panel's lists and the answer box: a test clicks into a list once and goes on with
    // keys, and reads the answer box from the window's picture.
    for (const char* name : {"SiteList", "BookList", "ListBox1", "Answer"}) {
        const auto* w = Form.findChild<QWidget*>(QLatin1String(name));
        if (!w) continue;
        const QPoint p = w->mapTo(&Form, QPoint(0, 0));
        Say(QStringLiteral("place %1 %2 %3 %4 %5")
                .arg(QLatin1String(name))
                .arg(p.x())
                .arg(p.y())
                .arg(w->width())
                .arg(w->height()));
    }
    const QRect f = Form.frameGeometry();
    Say(QStringLiteral("frame %1 %2 %3 %4").arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height()));
}

void TTestHook::WriteState(const char* what) {
    const std::string line = ResultLine(Form.Board());
    QFile board(Folder + QStringLiteral("/board.txt"));
    if (board.open(QIODevice::WriteOnly | QIODevice::Truncate)) board.write((line + "\n").c_str());
    board.close();
    Form.grab().save(Folder + QStringLiteral("/window.png"));
    const QRect f = Form.frameGeometry();
    Say(QStringLiteral("%1 %2 frame=%3,%4,%5,%6")
            .arg(QLatin1String(what), QString::fromStdString(line))
            .arg(f.x())
            .arg(f.y())
            .arg(f.width())
            .arg(f.height()));
}

} // namespace ravelo
