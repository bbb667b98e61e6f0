#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <memory>

#include "prescriptions/services/billing_check.h"

class TForm_Errors;

// The row the pre-billing check reads (empty values when the prescription was not found).
struct PreBillingCheckData {
    int cKV = 0;
    QString KKNR;
    QString KassenNrKarte; // the card's insurer number (the eDl file's "KVK-IK")
    QDate GebuDate;
    QString Strasse, Ortsname, PLZ, Vorname, Familienname;
    QString VersichertenNr, Versichertenstatus, Statusergaenzung, Gueltigkeit;
    QString BSNR, VertragsarztNr, IK, RehaPosNr, GKZ;
    QString Leistungstexte; // the descriptions of the fees valid on the visits' days
    int RehaKatNr = 0;
    int EinheitenUndLaufzeit = 0;
    int Anzahl = 0;
    QDate Ausstellungsdatum, GueltigAb;
    int DPW = 0;
    int TNNG = 0;
    int TNall = 0;
    QDate ts1TN;
    QDateTime ServerNow; // read with the row
};

// The check of a rehabilitation-sport or functional-training prescription before it is provided
// for billing: every failed rule adds one error to the list (created by the first), rules whose
// inputs already failed are skipped. The editor runs it through the installed interface.
class TPreBillingCheck : public PrescriptionBillingCheck {
public:
    TPreBillingCheck();
    ~TPreBillingCheck() override;

    // One row for the checker's prescription; a failing statement leaves it empty.
    bool OpenCheckData(TCheckAr& checker) override;
    bool CheckPrescription(TCheckAr& checker) override;
    bool HasErrorList() const override { return m_errors != nullptr; }
    void SetGridCaption(const QString& caption) override;
    bool ExecuteErrorList(QWidget* parent) override;
    void FreeErrorList() override;

    // Creates the list on the first error.
    void AddError(int category, int code, const QString& argument = {});
    // The list of the last run (nullptr: nothing found).
    TForm_Errors* Form_Errors() const { return m_errors.get(); }
    const PreBillingCheckData& CheckData() const { return m_data; }

private:
    bool HasError(int code) const;
    void CheckInsured(const QDate& today, const QDateTime& now);
    void CheckIssueDate();
    void CheckBirthDate(const QDate& today);
    void CheckDoubledDays(TCheckAr& checker);
    void CheckWeeks(TCheckAr& checker);
    void CheckDateOrder(bool insured);
    void CheckFileTexts();

    PreBillingCheckData m_data;
    std::unique_ptr<TForm_Errors> m_errors;
    bool m_issueDateRaised = false;
    bool m_birthDateRaised = false;
    int m_added = 0; // errors added since the list was freed
};

// The program's instance, installed by the billing library.
TPreBillingCheck& PreBillingCheck();
