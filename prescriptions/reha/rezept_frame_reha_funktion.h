#pragma once

// TFRAME_Rezept_REHA_FUNKTION ("Rezept Rehasport/Funktionstraining", the form up to 30.06.2011):
// the editor of that prescription.

#include <QStringList>

#include <memory>
#include <utility>

#include "prescriptions/editor/rezept_frame_default.h"

class QCheckBox;
class TRehaBilledService;
class TRezeptHeartGroup;
namespace Ui {
class Panel_Rezept_REHA_FUNKTION;
}

// The editor of a rehabilitation-sport (kind 1) or functional-training (kind 2) prescription on
// the form valid up to 30.06.2011 (form version 1): the insured person's first participation,
// the doctor's part (diagnoses, weekly events, recommended sports and units, illnesses, for
// heart groups extra data on "Koronarsport"), the insurer's approval with "längstens bis" and
// the free count of units, the billed service and the break-off.
class TFRAME_Rezept_REHA_FUNKTION : public TFRAME_Rezept_DEFAULT {
    Q_OBJECT
public:
    explicit TFRAME_Rezept_REHA_FUNKTION(QWidget* parent = nullptr);
    ~TFRAME_Rezept_REHA_FUNKTION() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_Rezept_REHA_FUNKTION"); }
    QString ClassName() const override { return StaticClassName(); }
    int FormVersion() const override { return 1; }
    std::vector<PrescriptionReportText> BuiltInReports() const override;
    // After the base: Anzahl 50 (Rehasport) or 52 (Funktionstraining), posted.
    void ApplyNewRezeptDefaults() override;

    // The user ticked or unticked a box (also by the space key).
    void LaengstensBisClicked(bool checked);
    void FirstParticipationClicked(bool alreadyTakingPart);
    void AbbruchClicked(bool checked);
    // "abweichende Anzahl Übungseinheiten": code 5 and the free count dialog; Cancel restores.
    void FreeCountClicked(bool checked);
    // "genehmigte Verordnungsmenge", "Anzahl bisheriger Teilnahmen", "verbleibene Teilnahmen".
    void RefreshCounters();
    // The visits with a unit and the billed ones (TN, TNAR); 0 and 0 when they cannot be read.
    std::pair<int, int> VisitsMadeAndBilled() const;

    // The heart-group data of "Koronarsport" (read on the page's first showing).
    void LoadHeartGroupData();
    Dataset& ClientDataSet_Herzgruppe() const;
    bool HeartGroupDataLoaded() const;
    // The control that takes the focus for a finding of the data check.
    QWidget* FocusTargetOf(int finding) const;

protected:
    void InitRezeptFrame(PrescriptionFrameOwner& owner, int rezeptArtId) override;
    void RezeptLoaded() override;
    void SaveRezeptDetails() override;
    bool Check_DataComplete() override;
    bool RezeptDetailsModified() const override;
    void CancelRezeptDetails() override;
    void RezeptDetailsCommitted() override;
    int NewVisitLeistung() const override { return 2; }
    void PageShown(QWidget* page) override;

private:
    void SetupBindings();
    void BindKind();
    void RezeptFieldChanged(Field* field);
    void RezeptStateChanged();
    void ShowRowState();
    void RebindBitBoxes();
    void ShowFirstParticipation();
    void ShowAbbruch();
    void ShowFreeCount();
    void ShowCounters();
    bool EditableField(const QString& name);
    QDate LastVisit();

    std::unique_ptr<Ui::Panel_Rezept_REHA_FUNKTION> m_ui;
    TRehaBilledService* m_billedService = nullptr;
    TRezeptHeartGroup* m_heartGroup = nullptr;
    QStringList m_sportBoxes;
    QStringList m_illnessBoxes;
    bool m_applying = false;
    int m_visitsMade = 0;
};
