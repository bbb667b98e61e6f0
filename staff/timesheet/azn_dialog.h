#pragma once

#include <QDialog>

#include <initializer_list>

class Dataset;
class QHBoxLayout;
class QKeyEvent;
class QPushButton;

// The keys the small dialogs of the working-time records share: Esc asks "Formular schließen?"
// and closes on Yes, Enter moves to the next control.
class AznDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A button of a dialog's bar that Enter does not press.
QPushButton* AznDialogButton(QWidget* parent, QHBoxLayout* bar, const char* name, const char* caption);
// True when every field of the row being edited holds the value it was read with.
bool AznUnveraendert(const Dataset& dataset, std::initializer_list<const char*> fields);
