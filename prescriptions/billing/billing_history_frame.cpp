/*
 * Shows the billing history of one prescription as a read-only grid fed by two database
 * statements. A key has to be accepted first, by the constructor that takes one or by SetKey;
 * LoadHistory then reads the summary and the stages. The helpers in the unnamed namespace turn
 * both results into rows in one shared collection, and fillHistory sorts them into the history
 * dataset that the grid displays. The summary row goes into a second dataset, which the provision
 * dialog reads through its accessor. Missing dates become numbered error rows, drawn in red.
 */
#include "prescriptions/billing/billing_history_frame.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

#include "components/grid/db_grid.h"
#include "components/grid/grid_designer.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/dataset/dataset.h"
#include "data/domain/check_ar.h"
#include "prescriptions/billing/prescription_billing_sql.h"
#include "shell/session/session_context.h"

namespace {

// A null or unreadable value gives an invalid QDate and so an empty text; the sentence around it
// is then shown without a date.
QString DateText(const QVariant& value)
{
    return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// One row of the history before it enters the dataset.
struct HistoryRow {
    int cnt = 0; // 0 for rows with a date and the pending provision
    QDate datum;
    QString aktion;
    bool fehler = false;
    // 0 for the prescription's own dates, 1 for everything that comes from the billing stages.
    int msgType = 0;
};

// The rows of the history as they are found; errors get their number.
struct HistoryRows {
    std::vector<HistoryRow> rows;
    // The last number handed out. Both sources add to the same collection, so errors among the
    // stages continue the numbering of the own dates.
    int errors = 0;

    void add(const QDate& datum, const QString& aktion, bool fehler, int msgType)
    {
        HistoryRow row{0, datum, aktion, fehler, msgType};
        if (fehler)
            row.cnt = ++errors;
        rows.push_back(row);
    }
};

// The prescription's own dates, or what is missing of them.
void addOwnDates(HistoryRows& rows, const SqlRows& summary)
{
    // The order of this table is the order on screen, because the later sort keeps it for
    // unnumbered rows. The column names must match those selected by SqlBillingHistorySummary.
    const struct {
        const char* column;
        const char* dated;
        const char* missing; // nullptr: no row when empty
    } ownDates[] = {
        {"Ausstellungsdatum", "Die Verordnung wurde ausgestellt", "Das Ausstellungsdatum ist nicht angegeben"},
        {"Erfassungdatum", "Die Verordnung wurde angelegt", "<interner Fehler> kein Erfassungsdatum angegeben"},
        {"GueltigAb", "Die Kostenübernahme ist erfolgt", "Kostenübernahme nicht angegeben"},
        {"AbgebrochenAm", "Das Training wurde abgebrochen", nullptr},
    };
    // If only GueltigAb is empty, this yields two dated rows and one error with cnt 1; an empty
    // AbgebrochenAm yields no row, since a training that was not broken off is normal.
    for (const auto& own : ownDates) {
        const QDate datum = summary.value(0, QLatin1String(own.column)).toDate();
        if (datum.isValid())
            rows.add(datum, QString::fromUtf8(own.dated), false, 0);
        else if (own.missing)
            rows.add(QDate(), QString::fromUtf8(own.missing), true, 0);
    }
}

// The billings and cancellations, and at the end a provision still pending.
void addBillingStages(HistoryRows& rows, const SqlRows& stages)
{
    // Holds one text only: the stages arrive sorted by AR_Datum, so a later provision overwrites
    // an earlier one.
    QString pending;
    for (size_t i = 0; i < stages.rows.size(); ++i) {
        auto stage = [&stages, i](const char* column) { return stages.value(i, QLatin1String(column)); };
        // Shared by the billing and cancellation texts. AR_Bis 31.03.2024 and ATN 12 begin it with
        // " bis zum 31.03.2024 - 12 TN", followed by BN and RN in quotes.
        const QString details = QStringLiteral(" bis zum ") + DateText(stage("AR_Bis")) + QStringLiteral(" - ") +
                                QString::number(stage("ATN").toInt()) + QStringLiteral(" TN") +
                                QStringLiteral(" - BN:") + QLatin1Char('"') + stage("BN").toString() +
                                QLatin1Char('"') + QLatin1Char(' ') + QStringLiteral(" - RN:") + QLatin1Char('"') +
                                stage("RN").toString() + QLatin1Char('"');
        QDate datum = stage("AR_Datum").toDate();
        QString aktion;
        switch (ArStufeFromText(stage("Stufe").toString())) {
        case asBereitTA:
            pending = QStringLiteral("Bereitgestellt zur Abrechnung zum ") + DateText(stage("AR_Datum"));
            // Goes on to the next stage, past the row added below the switch; the provision is
            // listed once, after the loop.
            continue;
        case asBereitEA:
            pending = QStringLiteral("Bereitgestellt zur Endabrechnung zum ") + DateText(stage("AR_Datum"));
            continue;
        case asTA:
            // cArDone counts the billings up to and including this one's date, so the second
            // billing reads "2. Abrechnung".
            aktion = stage("cArDone").toString() + QStringLiteral(". Abrechnung") + details;
            break;
        case asEA:
            aktion = QStringLiteral("Endabgerechnet") + details;
            break;
        case asStorno:
            aktion = QStringLiteral("Stornierung einer Abrechnung") + details;
            // A cancellation shows the day it was cancelled, but keeps the place that its AR_Datum
            // gives it in the statement.
            datum = stage("Storno").toDate();
            break;
        default:
            aktion = QStringLiteral("<interner Fehler>");
            break;
        }
        if (datum.isValid())
            rows.add(datum, aktion, false, 1);
        else
            rows.add(QDate(), QString(), true, 1);
    }
    // This row has no date and still is no error, so it keeps cnt 0 and ends up behind the dated
    // rows and ahead of the red ones.
    if (!pending.isEmpty())
        rows.add(QDate(), pending, false, 1);
}

// Unnumbered rows first in the order they came, then the errors by their number.
void fillHistory(Dataset& verlauf, std::vector<HistoryRow> rows)
{
    // The sort must be stable, as all unnumbered rows share cnt 0 and an ordinary sort could
    // shuffle them. Counts of 0, 1, 0, 0, 2 become 0, 0, 0, 1, 2.
    std::stable_sort(rows.begin(), rows.end(), [](const HistoryRow& a, const HistoryRow& b) { return a.cnt < b.cnt; });
    // Has its counterpart in enableControls at the end; a return added in between would leave the
    // controls disabled.
    verlauf.disableControls();
    verlauf.close();
    verlauf.createDataSet();
    for (const HistoryRow& row : rows) {
        verlauf.append();
        verlauf.fieldByName(QStringLiteral("cnt")).setValue(row.cnt);
        // An invalid date is stored as an empty QVariant, so that the field holds no value.
        verlauf.fieldByName(QStringLiteral("Datum")).setValue(row.datum.isValid() ? QVariant(row.datum) : QVariant());
        verlauf.fieldByName(QStringLiteral("Aktion")).setValue(row.aktion);
        verlauf.fieldByName(QStringLiteral("istFehler")).setValue(row.fehler);
        verlauf.fieldByName(QStringLiteral("MsgType")).setValue(row.msgType);
        verlauf.post();
    }
    verlauf.mergeChangeLog();
    verlauf.first();
    verlauf.enableControls();
}

} // namespace

// The other constructor has finished by the time the key is tested, so a throw from here still
// runs the destructor and frees the child objects.
TFrame_Rezept_Abrechnung_Verlauf::TFrame_Rezept_Abrechnung_Verlauf(QWidget* owner, int standort,
                                                                   const QString& rezeptId)
    : TFrame_Rezept_Abrechnung_Verlauf(owner)
{
    if (!SetKey(rezeptId, standort))
        throw DataError(QStringLiteral("invalid key\n\r(") + QString::number(standort) + QLatin1Char('"') + rezeptId +
                        QStringLiteral("\")"));
}

TFrame_Rezept_Abrechnung_Verlauf::TFrame_Rezept_Abrechnung_Verlauf(QWidget* owner) : QFrame(owner)
{
    setObjectName(QStringLiteral("TFrame_Rezept_Abrechnung_Verlauf"));
    m_info = new Dataset(this);
    m_info->setObjectName(QStringLiteral("ClientDataSet_AR_Info"));
    // The size matches the 10 characters that SetKey demands.
    m_info->addField(QStringLiteral("Rezept_ID"), FieldType::String, 10);
    m_info->addField(QStringLiteral("Standort_ID"), FieldType::Integer);
    m_info->addField(QStringLiteral("IK_Nummer"), FieldType::String, 9);
    m_info->addField(QStringLiteral("cTNall"), FieldType::Integer);
    m_info->addField(QStringLiteral("cTNnew"), FieldType::Integer);
    m_info->addField(QStringLiteral("cAnzahl"), FieldType::Integer);
    m_info->addField(QStringLiteral("GueltigAb"), FieldType::Date);
    m_info->addField(QStringLiteral("GueltigBis"), FieldType::Date);
    m_info->addField(QStringLiteral("AbgebrochenAm"), FieldType::Date);
    // The dataset stays without a row until LoadHistory succeeds; the provision dialog takes that
    // as the sign that there is nothing to count or check.
    m_info->createDataSet();

    m_verlauf = new Dataset(this);
    m_verlauf->setObjectName(QStringLiteral("ClientDataSet_AR_Verlauf"));
    m_verlauf->addField(QStringLiteral("cnt"), FieldType::Integer);
    m_verlauf->addField(QStringLiteral("Datum"), FieldType::Date);
    m_verlauf->addField(QStringLiteral("Aktion"), FieldType::String, 80);
    m_verlauf->addField(QStringLiteral("istFehler"), FieldType::Boolean);
    m_verlauf->addField(QStringLiteral("MsgType"), FieldType::Integer);
    m_verlauf->createDataSet();
    // This format writes the month as "mm", whereas Qt's own format in DateText needs "MM",
    // because "mm" means minutes there. The two strings can't be exchanged.
    m_verlauf->fieldByName(QStringLiteral("Datum")).setDisplayFormat(QStringLiteral("dd.mm.yyyy"));

    m_grid = new TZorvDevDbGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid_AR_Verlauf"));
    m_grid->SetDesigner(ZorvDevDbGridDesigner_Global());
    m_grid->Columns().Add(QStringLiteral("Datum"), QStringLiteral("Datum"), 80);
    m_grid->Columns().Add(QStringLiteral("Aktion"), QStringLiteral("Aktion"), 520);
    m_grid->SetOptions((m_grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    m_grid->SetReadOnly(true);
    m_grid->SetDataSource(m_verlauf);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // istFehler is not a visible column, so its value is fetched for the row being drawn. The
    // colour has to be set before the default drawing uses it.
    m_grid->OnDrawColumnCell = [this](QObject*, const QRect& rect, int dataCol, TZorvDevColumn* column,
                                      TGridDrawState state) {
        if (m_grid->DrawingValue(QStringLiteral("istFehler")).toBool())
            m_grid->Canvas().FontColor = Qt::red;
        m_grid->DefaultDrawColumnCell(rect, dataCol, column, state);
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
}

TFrame_Rezept_Abrechnung_Verlauf::~TFrame_Rezept_Abrechnung_Verlauf()
{
    // The base class deletes the child objects after this body, and the dataset may go before the
    // grid. Detaching it first keeps the grid from pointing at a deleted dataset.
    m_grid->SetDataSource(nullptr);
}

// The arguments come in the opposite order to the constructor's. A refused key leaves the previous
// one in place, and an accepted one changes no dataset until LoadHistory runs.
bool TFrame_Rezept_Abrechnung_Verlauf::SetKey(const QString& rezeptId, int standort)
{
    if (standort < 1 || rezeptId.size() != 10)
        return false;
    m_rezeptId = rezeptId;
    m_standort = standort;
    return true;
}

bool TFrame_Rezept_Abrechnung_Verlauf::LoadHistory()
{
    // An accepted id has 10 characters, so an empty one means that no key was ever accepted.
    if (m_rezeptId.isEmpty())
        return false;
    DbConnection& db = Session().connection();
    const SqlRows summary = db.select(SqlBillingHistorySummary(m_rezeptId, m_standort));
    if (summary.isEmpty())
        return false;

    m_info->close();
    m_info->createDataSet();
    m_info->append();
    // Each name must exist both as a field created in the constructor and as a column or alias of
    // the summary statement; a new value needs adding in all three places.
    for (const char* name : {"Rezept_ID", "Standort_ID", "IK_Nummer", "cTNall", "cTNnew", "cAnzahl", "GueltigAb",
                             "GueltigBis", "AbgebrochenAm"})
        m_info->fieldByName(QLatin1String(name)).setValue(summary.value(0, QLatin1String(name)));
    m_info->post();
    m_info->mergeChangeLog();

    HistoryRows rows;
    // The own dates go in before the stages, which fixes both their place in the list and the
    // numbering of the errors.
    addOwnDates(rows, summary);
    addBillingStages(rows, db.select(SqlBillingHistoryStages(m_rezeptId, m_standort)));
    fillHistory(*m_verlauf, std::move(rows.rows));
    return true;
}
