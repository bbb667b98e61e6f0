#pragma once

#include <QFlags>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <typeindex>

class QDialog;

// Every message box, input box and file dialog of the program goes through this service;
// tests install one with preset answers.

// Hint: guidance, not a fault; what the user does first or where a step is possible ("erst nach dem
// Speichern möglich"). Its box is titled "Hinweis".
enum class DlgType { Plain, Information, Warning, Error, Confirmation, Hint };

enum class DlgButton {
    None = 0,
    Ok = 0x01,
    Cancel = 0x02,
    Yes = 0x04,
    No = 0x08,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
    YesToAll = 0x80,
};
Q_DECLARE_FLAGS(DlgButtons, DlgButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(DlgButtons)

// Own texts for some buttons of a box ("Diesen Termin" on Yes); the others keep theirs.
using DlgButtonLabels = QHash<DlgButton, QString>;

class DialogService {
public:
    virtual ~DialogService() = default;
    // Answers the button pressed; closing the box answers Cancel (or the only button). Enter
    // presses `defaultButton` when the box has it (None: the box's own choice).
    virtual DlgButton message(DlgType type, const QString& caption, const QString& text, DlgButtons buttons,
                              const DlgButtonLabels& labels = {}, DlgButton defaultButton = DlgButton::None) = 0;
    // A question in a box of the caller's own making (a layout of its own): the box ends with
    // done(int(DlgButton)), and closing it answers Cancel. Tests answer it by clicking the
    // button of the box that shows the answer's label (from `labels` or its own text).
    virtual DlgButton question(QDialog& box, const QString& text, DlgButtons buttons,
                               const DlgButtonLabels& labels) = 0;
    // nullopt when cancelled.
    virtual std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& initial) = 0;
    virtual QString openFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
    // `selectedFilter` (optional): in, the filter to preselect; out, the filter the user chose.
    virtual QString saveFileName(const QString& caption, const QString& folder, const QString& filter,
                                 QString* selectedFilter = nullptr) = 0;
    virtual QString folderName(const QString& caption, const QString& folder) = 0;
};

// The ending a save dialog's name filter gives a typed name without one, as desktop programs do:
// "xml" of "Movanta Exportdatei (xml) (*.xml)", the first of several patterns; none for "*" or "*.*".
QString NameFilterSuffix(const QString& nameFilter);
// The file a save dialog answers for a typed name: a name without any ending takes the filter's.
QString WithNameFilterSuffix(const QString& path, const QString& nameFilter);
// The filter a save dialog shows first: the preselected one when it is among `filter`'s, else the first.
QString ShownNameFilter(const QString& filter, const QString& preselected);

// The service in use: the widget one unless another was installed. Its boxes count as waits for
// the user (data/core/user_waits.h), and so does every RunModal.
DialogService& Dialogs();
// Installs a service (not owned); nullptr restores the widget service.
void SetDialogService(DialogService* service);
// The service that shows the boxes on screen, whichever service is installed.
DialogService& WidgetDialogs();
// A button's own text in the boxes ("&Ja", "Abbrechen"), where no label replaces it.
QString DlgButtonText(DlgButton button);

// Short forms with the usual captions.
void ShowPlain(const QString& text);
void ShowInfo(const QString& text, const QString& caption = {});
void ShowWarning(const QString& text, const QString& caption = {});
void ShowError(const QString& text, const QString& caption = {});
void ShowHint(const QString& text);
// A question whose careless Enter must not confirm passes No as `defaultButton`.
bool AskYesNo(const QString& text, const QString& caption = {}, DlgButton defaultButton = DlgButton::None);

// Every modal dialog of the screens is shown through here. Tests preset what a dialog answers:
// the reply may work the dialog first and answers its result. Without a preset the dialog runs.
int RunModal(QDialog& dialog);

using ModalReply = std::function<int(QDialog& dialog)>;
// The reply for dialogs of exactly that class; an empty reply removes it.
void PresetModal(std::type_index dialogClass, ModalReply reply);
// The reply for every dialog without a reply of its own; an empty reply removes it.
void PresetAnyModal(ModalReply reply);
template <class Dialog> void PresetModal(std::function<int(Dialog& dialog)> reply)
{
    PresetModal(typeid(Dialog),
                reply ? ModalReply([reply](QDialog& d) { return reply(static_cast<Dialog&>(d)); }) : ModalReply());
}
// Forgets every preset (the shared test fixture does so after each test).
void ResetModalPresets();
