#pragma once

// TFORM_AZN_CONFIG_USER ("Arbeitszeitnachweis: Benutzereinstellungen", the user's defaults): the
// defaults dialog.

#include <memory>

#include "staff/timesheet/azn_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDM_AZN;
namespace Ui {
class TFORM_AZN_CONFIG_USER;
}

// "Benutzereinstellungen": the user's default area and default customer for new entries (the
// user's row of tab_azn_configuser). The default customer belongs to the location in use when the
// row is saved, and new entries take it only there.
class TFORM_AZN_CONFIG_USER : public AznStammDialog {
    Q_OBJECT
public:
    explicit TFORM_AZN_CONFIG_USER(TDM_AZN& dm, QWidget* parent = nullptr);
    ~TFORM_AZN_CONFIG_USER() override;

    // Areas, customers and the user's row read again (F5 and when shown).
    void Laden() override;
    void Bearbeiten();
    void Speichern();
    void Abbrechen();
    bool Bearbeitung() const { return m_bearbeitung; }

    QLabel* Label_Benutzer() const;
    QLabel* Label_Bereich() const;
    QLabel* Label_Kunde() const;
    QComboBox* ComboBox_Bereich() const;
    QComboBox* ComboBox_Kunde() const;
    QLineEdit* Edit_BereichSuchen() const;
    QLineEdit* Edit_KundeSuchen() const;

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void zustand(bool bearbeitung);
    void anzeigen();
    void setzen(const char* field, const QString& value);
    void kundenAufStandort();
    void bereichSuchen(const QString& text);
    void kundeSuchen(const QString& text);

    std::unique_ptr<Ui::TFORM_AZN_CONFIG_USER> m_ui;
    TDM_AZN& m_dm;
    bool m_bearbeitung = false;
    bool m_laedt = false;
};
