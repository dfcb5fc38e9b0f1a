#include <QApplication>
#include <gmock/gmock.h>

// Widget tests need one QApplication for the whole run, created before any test. They run
// offscreen unless a wrapper (the real X server) chose the platform already.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
