#pragma once
#include <QPointer>
#include <QWidget>
#include <vector>

namespace ravelo {

// The program's shown top-level windows, hidden until the object goes, so that the window
// below them can be typed into or seen; shown again, the first one activated and the focus
// given back whatever happens meanwhile.
class THiddenWindows {
public:
    THiddenWindows();
    ~THiddenWindows();
    THiddenWindows(const THiddenWindows&) = delete;
    THiddenWindows& operator=(const THiddenWindows&) = delete;

private:
    std::vector<QPointer<QWidget>> FWindows;
    QPointer<QWidget> FFocus;
};

} // namespace ravelo
