#pragma once

// TFRAME_Rezept_REHA_FUNKTION_2011 ("Rezept Rehasport/Funktionstraining 2011", the form of 2011):
// the editor of that prescription.

#include <QStringList>

#include <memory>

#include "prescriptions/editor/rezept_frame_default.h"

class QCheckBox;
class TRehaBilledService;
class TRezeptConsent;
namespace Ui {
class Panel_Rezept_2011;
}

// The editor of a rehabilitation-sport (kind 1) or functional-training (kind 2) prescription on
// the form valid from 01.07.2011 (form version 2): the doctor's recommendation with ICD-10 codes,
// the illnesses as a grid (kind 1), heart groups, the insurer's approval with its code and date,
// the billed service, and the customer's consent to electronic signatures for this prescription.
class TFRAME_Rezept_REHA_FUNKTION_2011 : public TFRAME_Rezept_DEFAULT {
    Q_OBJECT
public:
    explicit TFRAME_Rezept_REHA_FUNKTION_2011(QWidget* parent = nullptr);
    ~TFRAME_Rezept_REHA_FUNKTION_2011() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_Rezept_REHA_FUNKTION_2011"); }
    QString ClassName() const override { return StaticClassName(); }
    int FormVersion() const override { return 2; }
    std::vector<PrescriptionReportText> BuiltInReports() const override;

    // A recommendation box was clicked while the row is edited: Anzahl by the recommended code.
    void ApplyRecommendedUnits();
    // The insurer's approval changed while the row is edited (code, free count or months):
    // the code, the end of the period when it was empty, Anzahl.
    enum class ApprovalTrigger { Code, FreeCount, Months };
    void ApplyApprovalCode(ApprovalTrigger trigger);
    // The customer's consent (only while digital signatures are on at the location).
    void LoadConsent();
    void SaveConsent();
    // "Einverständniserklärung drucken".
    void PrintConsent();
    // The first participation typed as "MM.YY"; false when the text was refused or ignored.
    bool SetFirstParticipation(const QString& monthYear);
    // A click in the "X" column of the illness grid's current row.
    void ToggleSonderfall();
    // The category and position lists of the billed service.
    void LoadRehaPositions();

    Dataset& ClientDataSet_Sonderfaelle() const { return *m_sonderfaelle; }
    Dataset& ClientDataSet_Einverstaendnis() const;
    bool ConsentEnabled() const;

protected:
    void InitRezeptFrame(PrescriptionFrameOwner& owner, int rezeptArtId) override;
    void RezeptLoaded() override;
    void SaveRezeptDetails() override;
    void ReloadRezeptDetails() override;
    bool Check_DataComplete() override;
    bool RezeptDetailsModified() const override;
    void CancelRezeptDetails() override;
    void RezeptDetailsCommitted() override;
    int NewVisitLeistung() const override { return 2; }
    bool ShowsSignatureColumn() const override { return true; }
    void PageShown(QWidget* page) override;

private:
    void SetupBindings();
    void BindRezeptFields();
    void ConnectRezeptEdits();
    void BindConsent();
    void SetupSonderfallGrid();
    void RezeptFieldChanged(Field* field);
    void RebindBitBoxes();
    void MarkSonderfaelle();
    void ShowFreeCount();
    void ShowFirstParticipation();
    void UpdateDiagnosesEnabled();
    void UpdateWeeklyHint();
    void MoveSharedRecommendationParts(QWidget* page);
    void SetEnabledConsentControls(bool on);
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::unique_ptr<Ui::Panel_Rezept_2011> m_ui;
    TRezeptConsent* m_consent;
    Dataset* m_sonderfaelle;
    QStringList m_sportBoxes;
    QStringList m_illnessBoxes;
    bool m_applying = false;
    // The free count's edit holds text that is no number (until a load or a cancel).
    bool m_freeCountRefused = false;
    TRehaBilledService* m_billedService = nullptr;
};
