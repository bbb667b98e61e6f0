/*
 * Checks one prescription before billing and collects what is wrong for the user to judge.
 * OpenCheckData loads the values into m_data, CheckPrescription runs the rules over them and
 * raises errors by category and code, and ExecuteErrorList shows the result. The order matters,
 * since the rules read only m_data, apart from two further queries for visit days and weeks. The
 * error list outlives a single check until FreeErrorList drops it.
 */
#include "billing/check/prebilling_check.h"

#include "billing/check/check_errors.h"
#include "billing/check/check_rules.h"
#include "billing/check/errors_dialog.h"
#include "billing/check/prebilling_check_sql.h"
#include "data/core/conversions.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/questions.h"
#include "data/domain/check_ar.h"
#include "data/domain/practice_sites.h"
#include "shell/session/session_context.h"

namespace {

// Gives a null date for a missing or unreadable text instead of throwing; CheckBirthDate then
// reports it as error 10.
QDate BirthDate(const QVariant& text)
{
    if (text.isNull() || text.toString().isEmpty())
        return {};
    try {
        return TextToDateDDMMYYYY(text.toString());
    } catch (const DataError&) {
        return {};
    }
}

// Characters as the list shows them: a control character or a lone surrogate by its number.
QString ShownCharacters(const QString& characters)
{
    // A bell character, for instance, comes out as "U+0007". A valid surrogate pair is copied
    // whole, and i++ inside mid() skips its second half.
    QString shown;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const QChar c = characters.at(i);
        if (c.isHighSurrogate() && i + 1 < characters.size() && characters.at(i + 1).isLowSurrogate())
            shown += characters.mid(i++, 2);
        else if (c.isPrint())
            shown += c;
        else
            shown += QStringLiteral("U+") + QString::number(uint(c.unicode()), 16).toUpper().rightJustified(4, u'0');
    }
    return shown;
}

bool InYearFrom(const QDate& date, int year)
{
    return date.isValid() && date.year() >= year;
}

} // namespace

TPreBillingCheck::TPreBillingCheck() = default;
TPreBillingCheck::~TPreBillingCheck() = default;

bool TPreBillingCheck::OpenCheckData(TCheckAr& checker)
{
    // Emptied first, so that no value of the prescription checked before can survive a failed
    // query or an empty result.
    m_data = {};
    SqlRows rows;
    try {
        rows = checker.connection().select(SqlCheckData(checker, checker.RezeptArtID()));
    } catch (const DataError&) {
        // A failed query still answers true: the values stay empty and CheckPrescription reports
        // them as errors. Only the time is set, because the date rules need a today.
        DebugMessage(QStringLiteral("ToDo: exception"));
        m_data.ServerNow = Session().now();
        return true;
    }
    // No row (an inactive customer): every value stays empty and the check says so.
    if (rows.isEmpty()) {
        m_data.ServerNow = Session().now();
        return true;
    }
    // A database NULL reads as an empty text, 0 or a null date here, which the rules then treat
    // like a missing value.
    auto text = [&rows](const char* column) { return rows.value(0, QLatin1String(column)).toString(); };
    auto number = [&rows](const char* column) { return rows.value(0, QLatin1String(column)).toInt(); };
    auto date = [&rows](const char* column) { return rows.value(0, QLatin1String(column)).toDate(); };
    m_data.cKV = number("cKV");
    m_data.KKNR = text("KKNR");
    m_data.KassenNrKarte = text("KassenNrKarte");
    m_data.GebuDate = BirthDate(rows.value(0, QStringLiteral("GebuDate")));
    m_data.Strasse = text("Strasse");
    m_data.Ortsname = text("Ortsname");
    m_data.PLZ = text("PLZ");
    m_data.Vorname = text("Vorname");
    m_data.Familienname = text("Familienname");
    m_data.VersichertenNr = text("VersichertenNr");
    m_data.Versichertenstatus = text("Versichertenstatus");
    m_data.Statusergaenzung = text("Statusergaenzung");
    m_data.Gueltigkeit = text("Gueltigkeit");
    m_data.BSNR = text("BSNR");
    m_data.VertragsarztNr = text("VertragsarztNr");
    m_data.IK = text("IK");
    m_data.RehaPosNr = text("RehaPosNr");
    m_data.GKZ = text("GKZ");
    m_data.Leistungstexte = text("Leistungstexte");
    m_data.RehaKatNr = number("RehaKatNr");
    m_data.EinheitenUndLaufzeit = number("EinheitenUndLaufzeit");
    m_data.Anzahl = number("Anzahl");
    m_data.Ausstellungsdatum = date("Ausstellungsdatum");
    m_data.GueltigAb = date("GueltigAb");
    m_data.DPW = number("DPW");
    m_data.TNNG = number("TNNG");
    m_data.TNall = number("TNall");
    m_data.ts1TN = date("ts1TN");
    // Today is taken from the database server's answer; the session's time stands in only where no
    // row could be read.
    m_data.ServerNow = rows.value(0, QStringLiteral("ServerNow")).toDateTime();
    return true;
}

void TPreBillingCheck::AddError(int category, int code, const QString& argument)
{
    // The list makes the same test, but it is needed here too: otherwise m_added would rise, and
    // the form be created, for an error that is never stored.
    if (category == 0 || code == 0)
        return;
    if (!m_errors)
        m_errors = std::make_unique<TForm_Errors>();
    m_errors->AddError(category, code, argument);
    ++m_added;
}

bool TPreBillingCheck::HasError(int code) const
{
    return m_errors && m_errors->HasError(code);
}

void TPreBillingCheck::SetGridCaption(const QString& caption)
{
    // Works only after an error was raised, since the form does not exist before; set the caption
    // after the check and before the list is shown.
    if (m_errors)
        m_errors->SetGridCaption(caption);
}

bool TPreBillingCheck::ExecuteErrorList(QWidget* parent)
{
    // No form means that no error was raised since the last FreeErrorList, so there is nothing to
    // ask the user.
    if (!m_errors)
        return true;
    // The flags are handed over because setParent without them would clear the window flag and
    // turn the dialog into a child widget inside the parent.
    if (parent)
        m_errors->setParent(parent, m_errors->windowFlags());
    return m_errors->Execute();
}

void TPreBillingCheck::FreeErrorList()
{
    // Destroys the errors together with the form; the next AddError starts an empty list with new
    // rows.
    m_errors.reset();
}

bool TPreBillingCheck::CheckPrescription(TCheckAr& checker)
{
    // Both marks keep an error from being raised twice within one prescription, so they start anew
    // with each.
    m_issueDateRaised = false;
    m_birthDateRaised = false;
    // The result compares this count with the one at the end, so it speaks for this prescription
    // alone, whatever the list held before. Notices and warnings also make it false.
    const int added = m_added;
    const QDateTime now = m_data.ServerNow;
    const QDate today = now.date();

    // Without active insurance data only error 1 is raised for the insured person; the rules in
    // CheckInsured would merely repeat that each value is missing.
    const bool insured = m_data.cKV == 1;
    if (!insured)
        AddError(ccInsured, 1);
    else
        CheckInsured(today, now);
    if (!IsValidBSNR(m_data.BSNR))
        AddError(ccDoctor, 14);
    if (!IsValidDoctorNumber(m_data.VertragsarztNr))
        AddError(ccDoctor, 13);
    if (!IsNDigitNumber(m_data.IK, 9))
        AddError(ccPrescription, 27);
    if (m_data.RehaPosNr.trimmed().isEmpty())
        AddError(ccPrescription, 30);
    if (m_data.RehaKatNr <= 0)
        AddError(ccPrescription, 29);
    CheckIssueDate();
    if (!InYearFrom(m_data.GueltigAb, 2000))
        AddError(ccPrescription, 26);
    CheckDoubledDays(checker);
    if (m_data.TNNG != 0)
        AddError(ccVisits, 20, QString::number(m_data.TNNG));
    // Prescriptions of kind 2 are exempt from the comparison of visits with the approved number.
    if (checker.RezeptArtID() != 2 && m_data.TNall > m_data.Anzahl)
        AddError(ccVisits, 21);
    // The result is kept because the weekly check further down uses DPW as its limit and makes no
    // sense without a valid one.
    const bool perWeek = m_data.DPW >= 1 && m_data.DPW <= 3;
    if (!perWeek)
        AddError(ccPrescription, 23);
    // The same value has different valid ranges: 1 to 6 for kind 1, but only 1, 2, 3 or 5 for kind
    // 2. Other kinds are not tested.
    const int scope = m_data.EinheitenUndLaufzeit;
    if (checker.RezeptArtID() == 1 && (scope < 1 || scope > 6))
        AddError(ccPrescription, 31);
    if (checker.RezeptArtID() == 2 && scope != 1 && scope != 2 && scope != 3 && scope != 5)
        AddError(ccPrescription, 32);
    if (perWeek)
        CheckWeeks(checker);
    // DateNotAfter fails on a missing date, so without a usable issue date the order rules would
    // pile further errors onto error 25.
    if (!HasError(25))
        CheckDateOrder(insured);
    CheckFileTexts();
    return m_added == added;
}

void TPreBillingCheck::CheckInsured(const QDate& today, const QDateTime& now)
{
    if (!IsValidInsurerNumber(m_data.KKNR))
        AddError(ccInsured, 3);
    CheckBirthDate(today);
    if (m_data.Strasse.trimmed().isEmpty() || m_data.Ortsname.trimmed().isEmpty() || m_data.PLZ.trimmed().isEmpty())
        AddError(ccInsured, 11);
    if (m_data.Vorname.trimmed().isEmpty() || m_data.Familienname.trimmed().isEmpty())
        AddError(ccInsured, 8);
    // An empty name passes this rule and is reported by error 8 alone.
    if (!HasValidNameCharacters(m_data.Vorname) || !HasValidNameCharacters(m_data.Familienname))
        AddError(ccInsured, 9);
    // The billing files would stop at such a name only during the run.
    if (const QString foreign = CharactersBillingFilesCannotHold(m_data.Vorname + m_data.Familienname);
        !foreign.isEmpty())
        AddError(ccInsured, 2, foreign);
    if (!IsValidInsuranceNumber(m_data.VersichertenNr))
        AddError(ccInsured, 7);
    // Only whether the status is a whole number matters, so the value is dropped. A faulty
    // supplement is reported under the same code 5.
    bool statusOk = false;
    (void)m_data.Versichertenstatus.toLongLong(&statusOk);
    if (!statusOk || !IsValidStatusSupplement(m_data.Statusergaenzung))
        AddError(ccInsured, 5);
    // The validity counts to the end of its month, so a card that expires this month still passes.
    // Error 4 is a notice and starts out ticked as ignored.
    if (m_data.Gueltigkeit.isEmpty() || !(MonthYearToEndOfMonth(m_data.Gueltigkeit) > now))
        AddError(ccInsured, 4, QString());
}

void TPreBillingCheck::CheckBirthDate(const QDate& today)
{
    const QDate born = m_data.GebuDate;
    // The birth date must lie before today and not before 1900; someone born on 31.12.1899 or
    // today is refused.
    if (!m_birthDateRaised && !(born.isValid() && born < today && born.year() >= 1900)) {
        m_birthDateRaised = true;
        AddError(ccInsured, 10);
    }
}

void TPreBillingCheck::CheckIssueDate()
{
    if (!m_issueDateRaised && !InYearFrom(m_data.Ausstellungsdatum, 2000)) {
        m_issueDateRaised = true;
        AddError(ccPrescription, 25);
    }
}

void TPreBillingCheck::CheckDoubledDays(TCheckAr& checker)
{
    SqlRows rows;
    try {
        // When the query fails the rule is skipped without an error, unlike a failed load of the
        // main data.
        rows = checker.connection().select(SqlDoubledDays(checker));
    } catch (const DataError&) {
        return;
    }
    QStringList days;
    for (const QVariantList& row : rows.rows)
        days << row.value(0).toDate().toString(QStringLiteral("dd.MM.yyyy"));
    // Each group becomes an error of its own, so five doubled days give two rows in the list, with
    // three and two dates.
    for (const QString& argument : GroupedArguments(days))
        AddError(ccVisits, 16, argument);
}

void TPreBillingCheck::CheckWeeks(TCheckAr& checker)
{
    SqlRows rows;
    try {
        rows = checker.connection().select(SqlCrowdedWeeks(checker, m_data.DPW));
    } catch (const DataError&) {
        return;
    }
    QStringList weeks;
    for (const QVariantList& row : rows.rows) {
        // Column 1 holds ISO year and week in one number: 202653 splits into 2026 and 53. With
        // 2027 as the calendar year in column 0 the text becomes "53-2026 (2027)".
        const int yearWeek = row.value(1).toInt();
        weeks << VisitWeekText(yearWeek / 100, yearWeek % 100, row.value(0).toInt());
    }
    for (const QString& argument : GroupedArguments(weeks))
        AddError(ccVisits, 15, argument);
}

void TPreBillingCheck::CheckDateOrder(bool insured)
{
    // Without a first visit the rules that compare with it are left out, as a null date would fail
    // each of them.
    const bool firstVisit = m_data.ts1TN.isValid();
    // An unusable approval date was already reported as error 26; comparing it would only add
    // follow-up errors. Equal days pass, so approval on the day of issue is fine.
    if (!HasError(26)) {
        if (!DateNotAfter(m_data.Ausstellungsdatum, m_data.GueltigAb))
            AddError(ccPrescription, 22);
        if (firstVisit && !DateNotAfter(m_data.GueltigAb, m_data.ts1TN))
            AddError(ccVisits, 17);
    }
    if (firstVisit && !DateNotAfter(m_data.Ausstellungsdatum, m_data.ts1TN))
        AddError(ccVisits, 18);
    if (!insured)
        return;
    // A first visit on the birthday fails as well.
    if (firstVisit && !(m_data.GebuDate.isValid() && m_data.GebuDate < m_data.ts1TN))
        AddError(ccVisits, 19);
    // Skipped when error 10 was raised, because a faulty birth date says nothing about the order.
    // Being born on the day of issue passes.
    if (!HasError(10) && !DateNotAfter(m_data.GebuDate, m_data.Ausstellungsdatum))
        AddError(ccPrescription, 24);
}

// Every other text the DMRZ and eDl files carry of the case, each field named with the case: the
// run would stop at it.
void TPreBillingCheck::CheckFileTexts()
{
    // First name and surname are absent because CheckInsured tests them under code 2. The values
    // are references into m_data, so nothing is copied.
    const struct {
        int category;
        const char* field;
        const QString& value;
    } texts[] = {
        {ccInsured, "Straße", m_data.Strasse},
        {ccInsured, "PLZ", m_data.PLZ},
        {ccInsured, "Ort", m_data.Ortsname},
        {ccInsured, "Versichertennummer", m_data.VersichertenNr},
        {ccInsured, "Versichertenstatus", m_data.Versichertenstatus},
        {ccInsured, "Statusergänzung", m_data.Statusergaenzung},
        {ccInsured, "Kassennummer der Karte", m_data.KassenNrKarte},
        {ccInsured, "Abrechnungsnummer der Kasse", m_data.KKNR},
        {ccDoctor, "Vertragsarztnummer", m_data.VertragsarztNr},
        {ccDoctor, "Betriebsstättennummer", m_data.BSNR},
        {ccPrescription, "GKZ", m_data.GKZ},
        {ccPrescription, "Positionsnummer", m_data.RehaPosNr},
        {ccPrescription, "IK-Nummer", m_data.IK},
        {ccPrescription, "Leistungsbezeichnung", m_data.Leistungstexte},
    };
    // The three-argument arg() fills all places in one pass, so a "%2" inside a surname is not
    // taken for a placeholder.
    const QString theCase =
        QStringLiteral(" im Fall %1, %2 (Verordnung vom %3): ")
            .arg(m_data.Familienname, m_data.Vorname, m_data.Ausstellungsdatum.toString(QStringLiteral("dd.MM.yyyy")));
    for (const auto& text : texts) {
        // Each field gets at most one error, which lists its foreign characters once each, with
        // unprintable ones shown by number.
        const QString foreign = CharactersBillingFilesCannotHold(text.value);
        if (!foreign.isEmpty())
            AddError(text.category, 33,
                     QStringLiteral("„") + QString::fromUtf8(text.field) + QStringLiteral("“") + theCase +
                         ShownCharacters(foreign));
    }
}

TPreBillingCheck& PreBillingCheck()
{
    // Created on the first call and shared by all callers, so loaded data and collected errors
    // stay between calls until they are replaced or freed.
    static TPreBillingCheck check;
    return check;
}
