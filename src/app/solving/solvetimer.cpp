#include "solving/solvetimer.h"

#include <QElapsedTimer>
#include <QTimer>
#include <memory>

namespace ravelo {

TSolveTimer::TSolveTimer(TMilliClock clock) : Clock(std::move(clock)) {}

void TSolveTimer::Bank() {
    if (!Ticking()) return;
    const int64_t now = Clock();
    FBanked += now - FSince;
    FSince = now;
}

void TSolveTimer::Start() {
    FState = TState::Running;
    FAssisted = false;
    FBanked = 0;
    FSince = Clock();
}

void TSolveTimer::Reset() {
    FState = TState::Idle;
    FAssisted = false;
    FBanked = 0;
}

void TSolveTimer::DigitTyped() {
    if (FState == TState::Idle) Start();
}

void TSolveTimer::MarkAssisted() {
    if (FState == TState::Running) FAssisted = true;
}

void TSolveTimer::BoardSolved(bool byHand) {
    if (FState != TState::Running) return;
    Bank();
    FState = TState::Finished;
    if (!byHand) FAssisted = true;
}

void TSolveTimer::SetPaused(bool paused) {
    if (paused == FPaused) return;
    Bank();
    FPaused = paused;
    FSince = Clock();
}

int64_t TSolveTimer::ElapsedMs() const {
    return FBanked + (Ticking() ? Clock() - FSince : 0);
}

QString FormatSolveTime(int64_t ms) {
    const int64_t seconds = ms < 0 ? 0 : ms / 1000;
    const auto two = [](int64_t v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (seconds < 3600) return QString::number(seconds / 60) + QLatin1Char(':') + two(seconds % 60);
    return QString::number(seconds / 3600) + QLatin1Char(':') + two(seconds / 60 % 60) +
           QLatin1Char(':') + two(seconds % 60);
}

QString SolveTimerText(const TSolveTimer& timer) {
    const QString time = FormatSolveTime(timer.ElapsedMs());
    if (timer.State() == TSolveTimer::TState::Finished && !timer.Assisted())
        return QStringLiteral("解けました ") + time;
    if (timer.Assisted()) return time + QStringLiteral(" (補助あり)");
    return time;
}

QString SolveTimerShortText(const TSolveTimer& timer) {
    const QString time = FormatSolveTime(timer.ElapsedMs());
    // Past an hour the time alone fills the room; the words stay in the tool tip.
    if (timer.ElapsedMs() >= 3'600'000) return time;
    if (timer.Assisted()) return QStringLiteral("補 ") + time;
    if (timer.State() == TSolveTimer::TState::Finished) return QStringLiteral("済 ") + time;
    return time;
}

namespace {
TMilliClock SteadyClock() {
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return static_cast<int64_t>(timer->elapsed()); };
}
} // namespace

TSolveTimerLabel::TSolveTimerLabel(QWidget* parent)
    : QLabel(parent), FTimer(SteadyClock()), FTick(new QTimer(this)) {
    FTick->setObjectName(QStringLiteral("SolveTimerTick"));
    FTick->setSingleShot(true);
    connect(FTick, &QTimer::timeout, this, &TSolveTimerLabel::UpdateDisplay);
    UpdateDisplay();
}

void TSolveTimerLabel::SetClock(TMilliClock clock) {
    FTimer = TSolveTimer(std::move(clock));
    UpdateDisplay();
}

void TSolveTimerLabel::Start() {
    FTimer.Start();
    UpdateDisplay();
}

void TSolveTimerLabel::Reset() {
    FTimer.Reset();
    UpdateDisplay();
}

void TSolveTimerLabel::DigitTyped() {
    FTimer.DigitTyped();
    UpdateDisplay();
}

void TSolveTimerLabel::MarkAssisted() {
    FTimer.MarkAssisted();
    UpdateDisplay();
}

void TSolveTimerLabel::BoardSolved(bool byHand) {
    FTimer.BoardSolved(byHand);
    UpdateDisplay();
}

void TSolveTimerLabel::SetPaused(bool paused) {
    FTimer.SetPaused(paused);
    UpdateDisplay();
}

void TSolveTimerLabel::UpdateDisplay() {
    setText(SolveTimerShortText(FTimer));
    setToolTip(SolveTimerText(FTimer));
    // A hidden or stopped display needs no wake-ups; a moving one wakes when the second turns.
    if (FTimer.Ticking() && FShown)
        FTick->start(static_cast<int>(1000 - FTimer.ElapsedMs() % 1000));
    else
        FTick->stop();
}

void TSolveTimerLabel::setVisible(bool visible) {
    QLabel::setVisible(visible);
    FShown = visible;
    UpdateDisplay();
}

} // namespace ravelo
