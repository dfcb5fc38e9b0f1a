#pragma once
#include <QObject>
#include <QString>
#include <memory>

class QLockFile;
class QSocketNotifier;
class QWidget;

namespace ravelo {

// One running program per data folder. Two on one folder each wrote their own catalogue,
// settings and books over the other's, and each took the other's keyring entries for
// orphans. The lock is a file in the folder; one that a crashed program left behind is taken
// over. The holder also listens for a later start that asks it to show its window.
class TInstanceLock : public QObject {
    Q_OBJECT
public:
    enum class TState {
        Held,          // this program holds the folder
        HeldElsewhere, // another running program does
        Unavailable,   // no lock can be made there (a folder we may not write): not locked
    };

    explicit TInstanceLock(const QString& folder, QObject* parent = nullptr);
    ~TInstanceLock() override;

    TState State() const { return FState; }
    // Asks the program that holds the folder to show its window; false when it cannot be
    // reached.
    bool AskHolderToShow() const;

    static QString LockFileName(const QString& folder);

signals:
    // In the holder: a later start on the same folder asked for the window.
    void ShowWanted();

private:
    std::unique_ptr<QLockFile> FLock;
    int FServer = -1; // the listening socket
    QSocketNotifier* FNotifier = nullptr;
    QString FServerName;
    TState FState = TState::Unavailable;
};

// What a second start on the folder tells the user before it ends.
QString AlreadyOpenText(const QString& folder);

// Brings the window (and a dialog open over it) to the front, out of the minimized state,
// as far as the desktop allows a program to.
void BringToFront(QWidget& window);

} // namespace ravelo
