/*
 * Produces the attendance confirmation of a billing case as a PDF. The constructor parses the form
 * once; for each case Fill copies that template, writes the memos and check boxes, collects the
 * signed visits with their pictures, then adds the stage signatures, the QR code and the
 * additional information, and Make exports the result. A case without signed visits gives no
 * report. Insurer names, provider addresses and stage signatures are kept in maps of the object,
 * so a run over many cases reads each of them from the database once.
 */
#include "billing/confirmation/attendance_confirmation.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <algorithm>

#include "billing/cases/case_data.h"
#include "billing/cases/case_reads.h"
#include "billing/confirmation/confirmation_data.h"
#include "billing/confirmation/confirmation_qr.h"
#include "billing/confirmation/confirmation_sql.h"
#include "components/signature/signature_data.h"
#include "components/signature/signature_renderer.h"
#include "data/core/db_connection.h"
#include "data/domain/receipt_number.h"
#include "reports/engine/report_data.h"
#include "reports/engine/report_error.h"
#include "reports/run/zorv_dev_report.h"

// Q_INIT_RESOURCE must be used outside any namespace, which is why this function stands before the
// anonymous one. It registers the embedded form explicitly, as resources linked in from a static
// library may otherwise be dropped by the linker.
static void InitConfirmationResources()
{
    Q_INIT_RESOURCE(confirmation_reports);
}

namespace {
const QString kBasicData = QStringLiteral("Grunddaten");
const QString kVisitData = QStringLiteral("Teilnahmen");
// Memo values live in report variables of this prefix, so a value is never read as an expression.
const QString kMemoVariable = QStringLiteral("Wert_");

// The positions of the form, the ten of rehabilitation sport with a column of the visit rows.
const QStringList kSportPositions = {QStringLiteral("604503"), QStringLiteral("604504"), QStringLiteral("604507"),
                                     QStringLiteral("604508"), QStringLiteral("604509"), QStringLiteral("604510"),
                                     QStringLiteral("604511"), QStringLiteral("604512"), QStringLiteral("604513"),
                                     QStringLiteral("604514")};
// These two have no visit columns of their own: RelabelForFunctionalTraining shows them in columns
// of the sport form.
const QStringList kTrainingPositions = {QStringLiteral("704505"), QStringLiteral("704506")};

// A null or unparsable value gives an empty text, never a placeholder date.
QString GermanDate(const QVariant& value)
{
    const QDate date = value.toDate();
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// A stored signature as a picture (400 x 100 unless told) in black on white; null when there is
// none or it cannot be rendered, which `unreadable` tells apart. The report takes the picture as it
// is: no PNG to write and read again for each visit.
QImage SignaturePicture(const QString& stored, QDateTime* signedAt = nullptr, QSize size = {400, 100},
                        bool* unreadable = nullptr)
{
    // Text that does not parse and a signature without ink both leave the picture null. signedAt
    // is written only when there is ink, so otherwise the caller's value stays as it was.
    const std::optional<SignatureData> signature = SignatureData::fromText(stored);
    QImage picture;
    if (signature && signature->hasInk()) {
        if (signedAt)
            *signedAt = signature->when();
        SignatureRenderOptions options;
        options.width = size.width();
        options.height = size.height();
        picture = RenderSignature(*signature, options);
    }
    // Unreadable means that something was stored but could not be shown: the text did not parse,
    // or it has ink and rendering failed. An empty text, or a parsed signature without ink, counts
    // as simply not signed.
    if (unreadable)
        *unreadable = picture.isNull() && !stored.isEmpty() && (!signature || signature->hasInk());
    return picture;
}

// A picture for the report's data: null stays empty, so that no picture is drawn.
QVariant ReportPicture(const QImage& picture)
{
    return picture.isNull() ? QVariant() : QVariant(picture);
}

// A name the form does not contain is ignored.
void HideObject(ReportDefinition& definition, const QString& name)
{
    if (ReportObject* object = definition.findObject(name))
        object->visible = false;
}

// The form for functional training: the water and dry columns relabelled, the others hidden.
void RelabelForFunctionalTraining(ZorvDevReport& report, const QString& position)
{
    // Works on the report's own copy of the form, so the next case starts again with the sport
    // labels. TickPosition must have run its loop before, because that loop clears the boxes
    // ticked here.
    ReportDefinition& definition = report.Definition();
    const QString water = QStringLiteral("Wassergymnastik");
    const QString dry = QStringLiteral("Trockengymnastik");
    SetReportMemoText(report, QStringLiteral("Label_604503"), water);
    SetReportMemoText(report, QStringLiteral("LA_604503"), water);
    SetReportMemoText(report, QStringLiteral("PosNr_604503"), QStringLiteral("704505 (Pos.Nr.)"));
    // The dry position uses two slots of the sport form: 604509 for its label and position number,
    // but 604511 for the heading and the check box of the visit rows.
    SetReportMemoText(report, QStringLiteral("Label_604509"), dry);
    SetReportMemoText(report, QStringLiteral("LA_604511"), dry);
    SetReportMemoText(report, QStringLiteral("PosNr_604509"), QStringLiteral("704506 (Pos.Nr.)"));
    SetReportMemoText(report, QStringLiteral("LA_Title"), QStringLiteral("Teilnahmebestätigung Funktionstraining"));
    // Example: 704506 ticks CheckBox_604509 and, in the visit rows, CheckBox_604511_1; 704505
    // ticks CheckBox_604503 and CheckBox_604503_1.
    const bool water704505 = position == QLatin1String("704505");
    const QString ticked = water704505 ? QStringLiteral("604503") : QStringLiteral("604509");
    const QString column = water704505 ? QStringLiteral("CheckBox_604503_1") : QStringLiteral("CheckBox_604511_1");
    SetReportCheckBox(report, QStringLiteral("CheckBox_") + ticked, true);
    SetReportCheckBox(report, column, true);
    // Set explicitly, so that the ticked column shows whatever visibility the template gives it.
    if (ReportObject* box = definition.findObject(column))
        box->visible = true;
    for (const char* hidden : {"604504", "604507", "604508", "604510", "604511", "604512", "604513", "604514"}) {
        const QString p = QLatin1String(hidden);
        HideObject(definition, QStringLiteral("CheckBox_") + p);
        HideObject(definition, QStringLiteral("Label_") + p);
        HideObject(definition, QStringLiteral("PosNr_") + p);
        // 604511 is in the list because its upper box and label are not needed, but its visit
        // column may be the ticked one. With 704506 this test keeps CheckBox_604511_1 visible;
        // with 704505 it is hidden like the rest.
        if (QStringLiteral("CheckBox_") + p + QStringLiteral("_1") != column)
            HideObject(definition, QStringLiteral("CheckBox_") + p + QStringLiteral("_1"));
    }
    // This list differs from the one above: the dry heading sits at LA_604511, so that one stays
    // and LA_604509 is hidden.
    for (const char* hidden : {"604504", "604507", "604508", "604509", "604510", "604512", "604513", "604514"})
        HideObject(definition, QStringLiteral("LA_") + QLatin1String(hidden));
}
// The provider's name and IK belong to the first page: when the additional information starts a
// page of its own, they print before it instead of after it.
void ProviderBeforeAdditionalInfo(ReportDefinition& definition)
{
    for (ReportPage& page : definition.pages) {
        const auto named = [&page](const char* name) {
            return std::find_if(page.bands.begin(), page.bands.end(),
                                [name](const ReportBand& band) { return band.name == QLatin1String(name); });
        };
        // Both iterators point into the same band vector, so they can be compared by position. A
        // page lacking either band, or with the provider already in front, is left alone.
        const auto info = named("Child_Zusatzinfo");
        const auto provider = named("Child1");
        // Moves the provider directly before the information and shifts the bands between by one:
        // info, X, provider becomes provider, info, X.
        if (info != page.bands.end() && provider != page.bands.end() && provider > info)
            std::rotate(info, provider, provider + 1);
    }
}

// The case's insured person read as one row; Null values when none was found.
bool IsInsuredFound(const SqlRows& insured)
{
    // Exactly one row is required: several rows count as not found too, so data of the wrong
    // person is never printed.
    return insured.rows.size() == 1;
}

// A missing person gives a null value, which turns into an empty text or an invalid date in the
// callers' conversions.
QVariant InsuredValue(const SqlRows& insured, const char* column)
{
    return IsInsuredFound(insured) ? insured.value(0, QLatin1String(column)) : QVariant();
}

QVariant InsuredName(const SqlRows& insured)
{
    // Without this test a missing person would print as a lone comma. The null value makes
    // SetReportMemoText leave the memo alone.
    if (!IsInsuredFound(insured))
        return {};
    return QString(InsuredValue(insured, "Nachname").toString() + QStringLiteral(", ") +
                   InsuredValue(insured, "Vorname").toString());
}

// Ticks the prescribed position; functional training relabels the form.
void TickPosition(ZorvDevReport& report, const QString& position)
{
    // Every box is set, not just the matching one, so no tick of the template remains; an unknown
    // position leaves them all empty.
    for (const QString& p : kSportPositions + kTrainingPositions) {
        SetReportCheckBox(report, QStringLiteral("CheckBox_") + p, position == p);
        // Only the sport positions have a second box, with the suffix _1, in the visit rows.
        if (kSportPositions.contains(p))
            SetReportCheckBox(report, QStringLiteral("CheckBox_") + p + QStringLiteral("_1"), position == p);
    }
    // Must follow the loop, which has just unticked the sport boxes that the relabelled form uses.
    if (kTrainingPositions.contains(position))
        RelabelForFunctionalTraining(report, position);
}

// lastSigned points into the visit rows of the case and owns nothing, so the case's visits must
// stay unchanged and alive while it is used. It stays null if no row was signed.
struct SignedVisits {
    std::unique_ptr<TableReportSource> rows;
    std::vector<QDate> therapyDates;
    // The course leader's and the provider's signatures are those of the stage, read from here.
    const QVariantList* lastSigned = nullptr;
};

// The signed visits with the participant's signature.
SignedVisits SignedVisitRows(const ConfirmationCase& c, int signedColumn)
{
    // The rows keep the order in which the case holds them, in the report as well as in
    // therapyDates, which later goes into the QR code.
    const CaseVisits& visits = *c.visits;
    SignedVisits result;
    result.rows = std::make_unique<TableReportSource>(
        kVisitData, QStringList{QStringLiteral("Rezept_ID"), QStringLiteral("Datum"), QStringLiteral("DSImage")});
    const int dateColumn = visits.rows.columnIndex(QStringLiteral("Datum"));
    const int teleColumn = visits.rows.columnIndex(QStringLiteral("TRS"));
    const int dsColumn = visits.rows.columnIndex(QStringLiteral("DS"));
    for (const QVariantList& row : visits.rows.rows) {
        if (row.value(signedColumn).toInt() != 1)
            continue;
        // Overwritten by each signed row, so it ends at the last one in row order, not necessarily
        // at the latest date.
        result.lastSigned = &row;
        const QDate day = row.value(dateColumn).toDate();
        result.therapyDates.push_back(day);
        // A row with TRS 1 is marked behind the date, for example "05.03.2024 T"; therapyDates
        // gets the bare date.
        const QString dayText = day.toString(QStringLiteral("dd.MM.yyyy")) +
                                (row.value(teleColumn).toInt() == 1 ? QStringLiteral(" T") : QString());
        bool unreadable = false;
        const QImage picture = SignaturePicture(row.value(dsColumn).toString(), nullptr, c.visitPicture, &unreadable);
        // The exception leaves Fill and Make before anything is exported, so no PDF is written for
        // this case. When the case does not ask for refusal, the visit is still listed, with an
        // empty picture cell.
        if (unreadable && c.refuseUnreadableSignatures)
            throw UnreadableSignature(QStringLiteral("Fehler bei der Verarbeitung der digitalen Unterschrift:\nvon ") +
                                      InsuredValue(*c.insured, "Vorname").toString() + QLatin1Char(' ') +
                                      InsuredValue(*c.insured, "Nachname").toString() + QStringLiteral(" vom ") +
                                      day.toString(QStringLiteral("dd.MM.yyyy")) +
                                      QStringLiteral("\nNehmen sie die Bereitstellung für diesen Abrechnungsfall "
                                                     "zurück."));
        // The values must follow the column order given to the constructor above.
        result.rows->addRow({c.rezeptId, dayText, ReportPicture(picture)});
    }
    return result;
}
} // namespace

QString ConfirmationFileName(const QString& receiptNumber)
{
    return QStringLiteral("ZRW_") + receiptNumber + QStringLiteral(".PDF");
}

// Sets the memo's text through a report variable. A null value, an unknown name or an object that
// is not a text leaves the form as it is, so the template's own text then stays.
void SetReportMemoText(ZorvDevReport& report, const QString& name, const QVariant& value)
{
    ReportObject* memo = report.Definition().findObject(name);
    if (!memo || memo->type != ObjectType::Text || !value.isValid() || value.isNull())
        return;
    // For Memo_BSNr the text becomes [Wert_Memo_BSNr] and the value goes into the variable of that
    // name. The format is cleared so that none of the template's formatting is applied to the
    // finished string.
    memo->text = QLatin1Char('[') + kMemoVariable + name + QLatin1Char(']');
    memo->format.clear();
    report.SetVariable(kMemoVariable + name, value.toString());
}

void SetReportCheckBox(ZorvDevReport& report, const QString& name, bool checked)
{
    ReportObject* box = report.Definition().findObject(name);
    // The box's expression is replaced by a constant, so whatever the template would have
    // evaluated there no longer counts.
    if (box && box->type == ObjectType::CheckBox)
        box->expression = checked ? QStringLiteral("true") : QStringLiteral("false");
}

void DeleteSignaturePictures(SignaturePictures& pictures)
{
    // Drops only these references: QImage shares its pixels, so copies already placed in report
    // rows stay intact.
    pictures = {};
}

// A resource that cannot be opened or parsed throws ReportError here, so an existing object always
// has a usable template and Fill need not check it. When opening fails, the message carries no
// detail after its prefix.
AttendanceConfirmation::AttendanceConfirmation(DbConnection& db, const ConfirmationQr* qr) : m_db(db), m_qr(qr)
{
    InitConfirmationResources();
    QFile file(QStringLiteral(":/billing/confirmation/teilnahmebestaetigung.xml"));
    QString error;
    std::optional<ReportDefinition> parsed;
    if (file.open(QIODevice::ReadOnly))
        parsed = ParseReportDefinition(QString::fromUtf8(file.readAll()), &error);
    if (!parsed)
        throw ReportError(QStringLiteral("Report_Error: ") + error);
    m_template = std::move(*parsed);
}

AttendanceConfirmation::~AttendanceConfirmation() = default;

// Returns null when there is nothing to confirm. The visits and the insured rows are dereferenced
// without a test, so the case must always provide both, even if the insured rows are empty.
std::unique_ptr<ZorvDevReport> AttendanceConfirmation::Fill(const ConfirmationCase& c, QString* qrFailure) const
{
    const CaseVisits& visits = *c.visits;
    const int signedColumn = visits.rows.columnIndex(QStringLiteral("DSExist"));
    // This also protects the use of lastSigned below. signedCount has to agree with the rows whose
    // DSExist is 1: a positive count without such a row would leave that pointer null.
    if (signedColumn < 0 || visits.signedCount == 0)
        return nullptr;
    const SqlRows& insured = *c.insured;
    const QString position = InsuredValue(insured, "RehaPosNr").toString();
    const QString receiptNumber = BuildBelegnummer(c.billingIk, c.rezeptId, c.standort);

    auto report = std::make_unique<ZorvDevReport>();
    report->ReportName = QStringLiteral("Teilnahmebestätigung");
    report->Source = ZorvDevReport::SourceNew;
    // A copy for each case: relabelling, hiding and moving bands change the definition and must
    // not reach m_template.
    report->Definition() = m_template;

    FillCaseMemos(*report, c, receiptNumber);
    TickPosition(*report, position);
    // Has to run before the stage signatures and the QR code, which need its last signed row and
    // its dates.
    SignedVisits signedVisits = SignedVisitRows(c, signedColumn);
    SignaturePictures stagePictures;
    FillStageSignatures(*report, visits, *signedVisits.lastSigned, stagePictures);
    const QImage qrPicture = QrPicture(c, signedVisits.therapyDates, receiptNumber, qrFailure);
    FillOffersAndAdditionalInfo(*report, c);

    auto basic = std::make_unique<TableReportSource>(
        kBasicData, QStringList{QStringLiteral("Rezept_ID"), QStringLiteral("DSImageUEL"), QStringLiteral("DSImageLEB"),
                                QStringLiteral("QRCode")});
    // One row for the whole case, in the column order named above. A picture that is null goes in
    // as an empty value.
    basic->addRow({c.rezeptId, ReportPicture(stagePictures.courseLeader), ReportPicture(stagePictures.provider),
                   ReportPicture(qrPicture)});
    report->AddDataSource(std::move(basic));
    // Ownership of the rows moves to the report here; therapyDates and lastSigned have already
    // been used by then.
    report->AddDataSource(std::move(signedVisits.rows));
    DeleteSignaturePictures(stagePictures);
    return report;
}

void AttendanceConfirmation::FillCaseMemos(ZorvDevReport& report, const ConfirmationCase& c,
                                           const QString& receiptNumber) const
{
    const SqlRows& insured = *c.insured;
    const auto value = [&insured](const char* column) { return InsuredValue(insured, column); };
    const QString insurerIk = value("KK_IK").toString();
    const QVariant insurerName = InsurerName(insurerIk);
    const QVariant person = InsuredName(insured);
    // Kept null for a missing person, so the memo is left alone instead of being set to an empty
    // date.
    const QVariant born = IsInsuredFound(insured) ? QVariant(GermanDate(value("Geburtsdatum"))) : QVariant();
    const QVariant insuranceNo = value("VersichertenNr");
    const QString from = GermanDate(value("GueltigAb"));
    const QString to = GermanDate(value("GueltigBis"));
    // With prepared reads the provider's name comes from them and costs no query; otherwise it is
    // read for this prescription. The address takes the cached way in both cases.
    const ProviderNameAndAddress provider =
        c.reads ? ProviderNameAndAddress{c.reads->providerName, ProviderAddress(c.billingIk)}
                : ProviderNameAndAddress{m_db.scalar(SqlProviderName(c.rezeptId, c.standort)).toString(),
                                         ProviderAddress(c.billingIk)};
    // Pairs of object name and value, where the _2 names repeat a value elsewhere on the form. The
    // period memos join both dates, for example "Zeitraum vom 01.01.2024 bis 30.06.2024"; a
    // missing date leaves its place empty but keeps the words.
    const std::vector<std::pair<QString, QVariant>> memos = {
        {QStringLiteral("Memo_Kostentraeger"), insurerName},
        {QStringLiteral("Memo_Kostentraeger_2"), insurerName},
        {QStringLiteral("Memo_Versicherter"), person},
        {QStringLiteral("Memo_Versicherter_2"), person},
        {QStringLiteral("Memo_Geburtsdatum"), born},
        {QStringLiteral("Memo_Geburtsdatum_2"), born},
        {QStringLiteral("Memo_IKKostentraeger"), insurerIk},
        {QStringLiteral("Memo_VSNummer"), insuranceNo},
        {QStringLiteral("Memo_VSNummer_2"), insuranceNo},
        {QStringLiteral("Memo_VSStatus"),
         QString(value("Versichertenstatus").toString() + value("Statusergaenzung").toString()).trimmed()},
        {QStringLiteral("Memo_Arztnummer"), value("VertragsarztNr")},
        {QStringLiteral("Memo_BSNr"), value("BSNR")},
        {QStringLiteral("Memo_VODatum"), GermanDate(value("Ausstellungsdatum"))},
        {QStringLiteral("Memo_VOGenehmigungsdatum"), GermanDate(value("Genehmigungsdatum"))},
        {QStringLiteral("GKZ_Datum"), value("GKZ")},
        {QStringLiteral("Zeitraum_von_bis"),
         QString(QStringLiteral("Zeitraum vom ") + from + QStringLiteral(" bis ") + to)},
        {QStringLiteral("Memo_VO_Zeitraum"), QString(from + QStringLiteral(" - ") + to)},
        {QStringLiteral("Memo_VOGueltigBis"), to},
        {QStringLiteral("Memo_IK_LEB"), c.billingIk},
        {QStringLiteral("Memo_IK_LEB_2"), c.billingIk},
        {QStringLiteral("Memo_HMPosNr"), value("RehaPosNr").toString()},
        {QStringLiteral("Memo_ATN"), c.visits->signedCount},
        {QStringLiteral("Memo_Belegnummer"), receiptNumber},
        {QStringLiteral("LEB_Name"), provider.name},
        {QStringLiteral("LEB_Name_2"), provider.name},
        {QStringLiteral("LEB_Anschrift"), provider.address},
    };
    for (const auto& [name, memoValue] : memos)
        SetReportMemoText(report, name, memoValue);
}

// The last signed visit decides for the whole case: its two signature IDs lead to the pictures and
// dates printed once on the form.
void AttendanceConfirmation::FillStageSignatures(ZorvDevReport& report, const CaseVisits& visits,
                                                 const QVariantList& lastSigned, SignaturePictures& pictures) const
{
    // Both stay invalid when there is no signature with ink, and GermanDate then gives an empty
    // text.
    QDateTime leaderSigned;
    QDateTime providerSigned;
    const int leaderColumn = visits.rows.columnIndex(QStringLiteral("Signatur_ID_UEL"));
    const int providerColumn = visits.rows.columnIndex(QStringLiteral("Signatur_ID_LEB"));
    // No unreadable flag is requested here, so a stage signature that cannot be rendered leaves
    // its picture empty and does not stop the confirmation, unlike a participant's signature.
    pictures.courseLeader = SignaturePicture(StageSignature(lastSigned.value(leaderColumn).toString()), &leaderSigned);
    pictures.provider = SignaturePicture(StageSignature(lastSigned.value(providerColumn).toString()), &providerSigned);
    SetReportMemoText(report, QStringLiteral("Datum_DS_UEL"), GermanDate(leaderSigned.date()));
    SetReportMemoText(report, QStringLiteral("Datum_DS_LEB"), GermanDate(providerSigned.date()));
}

QImage AttendanceConfirmation::QrPicture(const ConfirmationCase& c, const std::vector<QDate>& therapyDates,
                                         const QString& receiptNumber, QString* qrFailure) const
{
    // Without a QR maker the form is printed without a code, and qrFailure stays untouched because
    // this is not a failure.
    if (!m_qr)
        return {};
    const SqlRows& insured = *c.insured;
    const auto value = [&insured](const char* column) { return InsuredValue(insured, column); };
    ConfirmationQrInput input;
    input.positionNumber = value("RehaPosNr").toString();
    input.therapyDates = therapyDates;
    input.issued = value("Ausstellungsdatum").toDate();
    input.validFrom = value("GueltigAb").toDate();
    input.validTo = value("GueltigBis").toDate();
    input.insurerIk = value("KK_IK").toString();
    input.lastName = value("Nachname").toString();
    input.firstName = value("Vorname").toString();
    input.insuranceNo = value("VersichertenNr").toString();
    input.birthDate = value("Geburtsdatum").toDate();
    input.doctorNo = value("VertragsarztNr").toString();
    input.bsnr = value("BSNR").toString().trimmed();
    // Tested after trimming, so a number made of blanks is replaced as well.
    if (input.bsnr.isEmpty())
        input.bsnr = QStringLiteral("999999999");
    input.grossTotal = c.visits->grossTotal;
    input.billingIk = c.billingIk;
    // The run time is appended to the prescription's ID: 4711 on 05.03.2024 at 14:15:00 gives
    // 471120240305141500. The same case in a later run therefore gets another ID.
    input.actId = c.rezeptId + c.runTime.toString(QStringLiteral("yyyyMMddHHmmss"));
    QString failure;
    const QImage picture = m_qr->Make(input, failure);
    // This confirmation then has no code at all, never the one of the case before.
    if (picture.isNull() && qrFailure)
        *qrFailure = kConfirmationQrFailedText + QStringLiteral(" (") + receiptNumber + QStringLiteral(", ") +
                     InsuredName(insured).toString() +
                     (failure.isEmpty() ? QString() : QStringLiteral(": ") + failure) + QLatin1Char(')');
    return picture;
}

void AttendanceConfirmation::FillOffersAndAdditionalInfo(ZorvDevReport& report, const ConfirmationCase& c) const
{
    QString offers;
    // Prepared reads spare the query for the offers; the additional information below is read from
    // the database in either case.
    if (c.reads)
        offers = c.reads->offers;
    else
        CertifiedOffersText(m_db, c.standort, c.rezeptId, offers);
    SetReportMemoText(report, QStringLiteral("Memo_ZertAngData"), offers);
    const AdditionalInfo info =
        ARZusatzinfosQuery(m_db, c.rezeptId, InsuredValue(*c.insured, "Kunden_ID").toString(), c.standort);
    if (ReportBand* band = report.Definition().findBand(QStringLiteral("Child_Zusatzinfo"))) {
        // No entry hides the band, one entry prints it on the current page, two or more start a
        // new page.
        band->visible = info.count > 0;
        band->startNewPage = info.count > 1;
    }
    // Needed only with the page break: otherwise the provider's name and IK would follow the
    // information onto the new page.
    if (info.count > 1)
        ProviderBeforeAdditionalInfo(report.Definition());
    SetReportMemoText(report, QStringLiteral("Memo_Zusatzinfo"), info.text);
}

// try_emplace inserts an empty entry or finds the existing one, so the query runs only for an IK
// not seen before. An empty result is kept too and not asked for again; a name changed in the
// database during the object's life is not noticed.
QString AttendanceConfirmation::InsurerName(const QString& insurerIk) const
{
    const auto [it, added] = m_insurerNames.try_emplace(insurerIk);
    if (added)
        it->second = InsurerNameOfIK(m_db, insurerIk);
    return it->second;
}

// Cached by billing IK in the same way, since the cases of one run can share a provider.
QString AttendanceConfirmation::ProviderAddress(const QString& billingIk) const
{
    const auto [it, added] = m_providerAddresses.try_emplace(billingIk);
    if (added)
        it->second = m_db.scalar(SqlProviderAddress(billingIk)).toString();
    return it->second;
}

// Cached by signature ID, as one stage signature can cover many cases. The stored text is kept,
// not the picture, so rendering is repeated for each case.
QString AttendanceConfirmation::StageSignature(const QString& signaturId) const
{
    const auto [it, added] = m_stageSignatures.try_emplace(signaturId);
    if (added)
        it->second = LoadBillingSignatureData(m_db, signaturId);
    return it->second;
}

// Returns false, with no file written, when the case has no signed visit. Exceptions from filling
// or exporting pass through to the caller.
bool AttendanceConfirmation::Make(const ConfirmationCase& c, const QString& folder, QString* qrFailure) const
{
    const std::unique_ptr<ZorvDevReport> report = Fill(c, qrFailure);
    if (!report)
        return false;
    // Built from the same three values as the number printed on the form, so file name and content
    // match; change both places together. filePath only joins the names and does not create the
    // folder.
    report->ExportPdf(
        QDir(folder).filePath(ConfirmationFileName(BuildBelegnummer(c.billingIk, c.rezeptId, c.standort))));
    return true;
}
