#pragma once

// TFRAME_AerzteStammdaten_ZorvDevCtrl ("Ärzte-Stammdaten", doctors' master data): the doctor card.

#include <memory>

#include "data/dataset/ado_components.h"
#include "shell/frames/frame_form_ctrl.h"
#include "shell/navigation/frame_interfaces.h"

class PlaceBox;
class QAction;

namespace Ui {
class TFRAME_AerzteStammdaten_ZorvDevCtrl;
}

// A doctor's master data with the practice sites ("Frame_ArztEx_" + Arzt_ID; "_0" for a new
// doctor until the first save). Doctors are global records; new ones are numbered "MD".
class TFRAME_AerzteStammdaten_ZorvDevCtrl : public TFRAME_DEFAULT_FORM_ZorvDevCtrl, public DoctorFrame {
    Q_OBJECT
    Q_INTERFACES(DoctorFrame)
public:
    explicit TFRAME_AerzteStammdaten_ZorvDevCtrl(QObject* owner = nullptr);
    ~TFRAME_AerzteStammdaten_ZorvDevCtrl() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_AerzteStammdaten_ZorvDevCtrl"); }
    QString ClassName() const override { return StaticClassName(); }

    // Shows the doctor (an empty id or "0": a new one); a frame already showing its doctor keeps it.
    // True when the doctor is shown.
    bool LoadArzt(const QString& arztId) override;
    // Saves pending changes after the LANR warning and the required fields; true when nothing
    // is pending afterwards.
    bool SaveArzt();
    // Drops pending changes; a new doctor's frame closes.
    void CancelArzt();
    // The practice-site dialog for the selected site, or a new one.
    void EditBetriebsstaette(bool newSite);

    bool IsNew() const { return m_isNew; }
    QString ArztID() const;
    TZorvDevADODataSet& ADOQuery_Arzt() { return m_arzt; }
    TZorvDevADODataSet& ADOQuery_BTS() { return m_bts; }
    QAction* Action_NeueBetriebsstaette() const { return m_newSite; }

    bool CanPrint() override;
    bool CanCloseFrame() override;

protected:
    void ExtSaveExecute() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadSites(const QString& selectBetriebsstaetteId = {});
    void updateTitle();
    void setChanged(bool changed);
    void Edit_PLZChange();

    std::unique_ptr<Ui::TFRAME_AerzteStammdaten_ZorvDevCtrl> m_ui;
    TZorvDevADODataSet m_arzt;
    TZorvDevADODataSet m_bts;
    PlaceBox* m_places;
    QAction* m_save;
    QAction* m_cancel;
    QAction* m_newSite;
    bool m_isNew = false;
};
