#pragma once

// TFRAME_DEFAULT_MITARBEITER_FORM ("Mitarbeiter", staff member, on the older editing base): the
// staff card.

#include <memory>

#include "data/dataset/ado_components.h"
#include "shell/frames/frame_form.h"

class PlaceBox;

namespace Ui {
class TFRAME_DEFAULT_MITARBEITER_FORM;
}

// A staff member ("Frame_Mitarbeiter_" + Mitarbeiter_ID; "_0" for a new member until the first
// save). The main window opens ADOQuery_Mitarbeiter by key and runs InitFrame. Staff members
// are global: ids are numbered in the shared location, new members work at 60000.
class TFRAME_DEFAULT_MITARBEITER_FORM : public TFRAME_DEFAULT_FORM {
    Q_OBJECT
public:
    explicit TFRAME_DEFAULT_MITARBEITER_FORM(QObject* owner = nullptr);
    ~TFRAME_DEFAULT_MITARBEITER_FORM() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_DEFAULT_MITARBEITER_FORM"); }
    QString ClassName() const override { return StaticClassName(); }

    TZorvDevADODataSet& ADOQuery_Mitarbeiter() { return m_mitarbeiter; }
    TZorvDevADODataSet& ADOQuery_Kontakte() { return m_kontakte; }

    bool CanCloseFrame() override;
    // Reports read the member as "Mitarbeiter" and the contacts as "Kontakte"; not while edited.
    bool CanPrint() override;

protected:
    // The inherited InitFrame, then the page "Kontaktdaten" with its contacts.
    void InitFrameExecute() override;
    void ExtSaveExecute() override;
    void ExtRefreshExecute() override;

private:
    void ADOQuery_MitarbeiterAfterScroll();
    void ADOQuery_MitarbeiterBeforeEdit();
    void ADOQuery_MitarbeiterBeforePost();
    void ADOQuery_MitarbeiterAfterPost();
    void ADOQuery_MitarbeiterNewRecord();
    void Edit_PLZKeyUp();
    void PageControl_DetaildatenChange();
    void Action_Passbild_ladenExecute();
    void releaseClaims();
    QString memberId() const;

    std::unique_ptr<Ui::TFRAME_DEFAULT_MITARBEITER_FORM> m_ui;
    TZorvDevADODataSet m_mitarbeiter;
    TZorvDevADODataSet m_kontakte;
    Dataset m_anreden;
    Dataset m_titel;
    PlaceBox* m_places;
    QString m_lockedId;   // the member this frame has locked for editing
    QString m_reservedId; // the new member's id until it is stored
};
