#pragma once
#include <QPointer>
#include <QWidget>
#include <vector>

namespace ravelo {

// The program's shown top-level windows, hidden until the object goes, so that the window
// below them can be typed into or seen; shown again and the first one activated whatever
// happens meanwhile.
class THiddenWindows {
public:
    THiddenWindows();
    ~THiddenWindows();
    THiddenWindows(const THiddenWindows&) = delete;
    THiddenWindows& operator=(const THiddenWindows&) = delete;

private:
    std::vector<QPointer<QWidget>> FWindows;
};

} // namespace ravelo
