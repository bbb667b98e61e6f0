#pragma once

// TFORM_DLG_Einstellungen ("Einstellungen", settings): the settings dialog.

#include <QDialog>

#include <memory>

class TFrame_Einstellungen_Allgemein;
class TFrame_Einstellungen_Cardreader;
class TFrame_Einstellungen_CheckIn;
class TFrame_Einstellungen_Default;

namespace Ui {
class TFORM_DLG_Einstellungen;
}

// "Movanta [ Einstellungen ]": the general options and card terminals of the workstation and
// the check-in options of the location (administrators only). Nothing is written before
// "Übernehmen" or "Schließen", and then only what changed since the dialog opened.
class TFORM_DLG_Einstellungen : public QDialog {
    Q_OBJECT
public:
    // The check-in page belongs to the location; it is read-only unless `administrator`.
    TFORM_DLG_Einstellungen(int standortId, bool administrator, QWidget* parent = nullptr);
    ~TFORM_DLG_Einstellungen() override;

    static QString StaticClassName() { return QStringLiteral("TFORM_DLG_Einstellungen"); }

    // Saves the pages in their order; the first that fails stops the others. True when all saved.
    bool SaveAll();
    void TabSet_EinstellungenChange(int index);

    TFrame_Einstellungen_Allgemein* GeneralPage() const { return m_general; }
    TFrame_Einstellungen_Cardreader* CardreaderPage() const { return m_cardreader; }
    TFrame_Einstellungen_CheckIn* CheckInPage() const { return m_checkIn; }

private:
    void fillPage(int index, TFrame_Einstellungen_Default* page);

    std::unique_ptr<Ui::TFORM_DLG_Einstellungen> m_ui;
    TFrame_Einstellungen_Allgemein* m_general = nullptr;
    TFrame_Einstellungen_Cardreader* m_cardreader = nullptr;
    TFrame_Einstellungen_CheckIn* m_checkIn = nullptr;
};
