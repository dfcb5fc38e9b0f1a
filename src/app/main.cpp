#include "application.h"
#include "datapaths.h"
#include "files/initparam.h"
#include "mainform.h"
#include "testhook.h"

#include <QElapsedTimer>

int main(int argc, char** argv) {
    QElapsedTimer started;
    started.start();
    // The settings outlive the window: destroying them at the very end writes the file.
    ravelo::TInitParam InitParam;
    {
        ravelo::TApplication app(argc, argv);
        ravelo::SetApplicationTitle(QStringLiteral("Ravelo 9×9"));
        ravelo::TMainForm form(InitParam, ravelo::TDataPaths::ForThisProgram());
        ravelo::TTestHook::InstallIfRequested(form, started);
        form.show();
        app.exec();
    }
    return 0;
}
