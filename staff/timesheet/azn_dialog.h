#pragma once

#include <QDialog>

#include <functional>
#include <initializer_list>

class Dataset;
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

// The master-data dialogs that browse and edit (devices, defaults): their buttons, and F5 reading
// their lists again.
class AznStammDialog : public AznDialog {
    Q_OBJECT
public:
    using AznDialog::AznDialog;

    // The lists read again (F5 and when the dialog is made).
    virtual void Laden() = 0;

    QPushButton* Button_Bearbeiten() const { return m_bearbeiten; }
    QPushButton* Button_Speichern() const { return m_speichern; }
    QPushButton* Button_Abbrechen() const { return m_abbrechen; }
    QPushButton* Button_Schliessen() const { return m_schliessen; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

    QPushButton* m_bearbeiten = nullptr;
    QPushButton* m_speichern = nullptr;
    QPushButton* m_abbrechen = nullptr;
    QPushButton* m_schliessen = nullptr;
};

// The record navigator of a dialog's list: its buttons move to the first, prior, next and last row.
void AznNavigator(QPushButton* erster, QPushButton* voriger, QPushButton* naechster, QPushButton* letzter,
                  Dataset& dataset);
// Stores a row of a master-data list: a new row first takes a reserved id (prefix + 8 digits, shared
// numbering) into its key field; the reservation is given back once `speichern` stored the row or
// failed, and a new row that was not stored forgets the id.
void AznMitReservierterId(Dataset& liste, const QString& tabelle, const QString& praefix, const char* schluessel,
                          const std::function<void()>& speichern);
// True when every field of the row being edited holds the value it was read with.
bool AznUnveraendert(const Dataset& dataset, std::initializer_list<const char*> fields);
