#pragma once
#include <QDialog>
#include <QPointer>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <string>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace ravelo {

class TCharForm;
class TUserMessages;

// The first character of a name that the name list could not store and read back as it is
// (a separator of the names text, a blank or control character, or a character Shift-JIS
// cannot hold), described for the user; empty when the whole name can be kept.
QString RefusedNameCharacter(const QString& name);

// The modal dialog that asks for a name and, for a cell, one of the four cell attributes.
// The name button, or the name box taking the focus from another control, opens the character
// picker under the name box. OK is refused, with a message that names the character, while
// the name holds one the name list cannot keep. Owns its controls and an open picker.
class TNameDialog : public QDialog {
    Q_OBJECT
public:
    // Tells the user why a name is refused through `messages`.
    explicit TNameDialog(TUserMessages& messages, QWidget* parent = nullptr);

    QString NameText() const;
    // Presets the name box; this text, as long as it stands unchanged, passes OK unchecked.
    void SetPresetName(const QString& text);
    // Replaces the whole text of the name box; the picker calls it.
    void SetNameText(const QString& text);
    // The attribute minus one; -1 when no item is selected.
    int AttrIndex() const;
    void SetAttrIndex(int index);
    void SetAttrEnabled(bool enabled);

    // Opens a new picker under the name box (above it near the screen's bottom).
    void NameBoxBtnClick();
    // The picker while it is open, else null.
    TCharForm* Picker() const { return FPicker; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TUserMessages& Messages;
    QToolButton* NameBtn;
    QLineEdit* NameBox;
    QGroupBox* AttrBox;
    QButtonGroup* AttrButtons;
    std::array<QRadioButton*, 4> AttrItems{};
    QPushButton* OkButton;
    QPushButton* CancelButton;
    QPointer<TCharForm> FPicker;
    QString PresetName;
    bool HasPreset = false;
};

// What a naming command hands to the dialog, and gets back after OK. Names are CP932.
struct TNameRequest {
    std::string Name;
    int AttrIndex = 0; // -1 for none
    bool AttrEnabled = true;
    QRect CellRect; // the grid cell, in screen coordinates
    int GridLineWidth = 1;
};
struct TNameAnswer {
    std::string Name;
    int AttrIndex = -1;
};

// Presets, places and shows the dialog modally; nothing on Cancel. A preset name that is no
// CP932 text comes back unchanged unless the user changed the text.
std::optional<TNameAnswer> AskName(TUserMessages& messages, QWidget* parent,
                                   const TNameRequest& request);

} // namespace ravelo
