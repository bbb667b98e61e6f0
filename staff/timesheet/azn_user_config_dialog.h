#pragma once

#include "staff/timesheet/azn_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDM_AZN;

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

    QLabel* Label_Benutzer() const { return m_benutzer; }
    QLabel* Label_Bereich() const { return m_bereichName; }
    QLabel* Label_Kunde() const { return m_kundeName; }
    QComboBox* ComboBox_Bereich() const { return m_bereich; }
    QComboBox* ComboBox_Kunde() const { return m_kunde; }
    QLineEdit* Edit_BereichSuchen() const { return m_bereichSuchen; }
    QLineEdit* Edit_KundeSuchen() const { return m_kundeSuchen; }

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

    TDM_AZN& m_dm;
    QLabel* m_benutzer;
    QLabel* m_bereichName;
    QLabel* m_kundeName;
    QComboBox* m_bereich;
    QComboBox* m_kunde;
    QLineEdit* m_bereichSuchen;
    QLineEdit* m_kundeSuchen;
    bool m_bearbeitung = false;
    bool m_laedt = false;
};
