/*
 * Adds up a contract's cost rows for one period of each interval kind around a reference date and
 * shows the sums in a read-only grid. IntervallKosten does the calculation without widgets.
 * FillKosten copies its rows into the in-memory dataset the grid is bound to, once at the end of
 * the constructor and again whenever the date changes. The dialog works on its own list of cost
 * rows, so a date change does not read the editor's dataset again.
 */
#include "contracts/editor/interval_costs_dialog.h"

#include <QDateEdit>
#include <QPushButton>

#include <algorithm>

#include "components/grid/db_grid.h"
#include "data/core/dialogs.h"
#include "shell/session/session_context.h"
#include "ui_interval_costs_dialog.h"

namespace {
struct IntervallArtText {
    int code;
    const char* text;
};
// The order here is the order of the grid rows: 17 and 18 stand after 11 so that the weekly kinds
// follow each other.
const IntervallArtText kIntervallArten[] = {{10, "  einmalig"},      {11, "  wöchentlich"}, {17, "  2 wöchentlich"},
                                            {18, "  4 wöchentlich"}, {12, "  monatlich"},   {13, "  quartalsweise"},
                                            {14, "  halbjährlich"},  {15, "  jährlich"},    {16, "  Vertragsjahr"}};

// One step of the kinds counted from the contract begin.
QDate nextPeriodEnd(int code, const QDate& end)
{
    // For kind 16 the day after an end begins the next contract year. Kind 17 steps from 14.01. to
    // 28.01.; the default is kind 18, as the caller passes no code below 16.
    switch (code) {
    case 16:
        return KostenIntervalEnd(code, end.addDays(1));
    case 17:
        return end.addDays(14);
    default:
        return end.addDays(28);
    }
}

QString periodText(const QDate& start, const QDate& end)
{
    const QString format = QStringLiteral("dd.MM.yyyy");
    if (start == end)
        return QStringLiteral("am ") + start.toString(format);
    return start.toString(format) + QStringLiteral(" - ") + end.toString(format);
}
} // namespace

QList<IntervallKostenZeile> IntervallKosten(const QList<KostenZeile>& kosten, const QDate& bezugsBeginn,
                                            const QDate& bezugsDatum)
{
    const QDate beginn = bezugsBeginn.isValid() ? bezugsBeginn : bezugsDatum.addYears(-1);
    QList<IntervallKostenZeile> out;
    for (const IntervallArtText& art : kIntervallArten) {
        QDate start;
        QDate end;
        // Counted from the begin: with a first end of 14.01.2024 and the reference date
        // 30.01.2024, kind 17 steps to 28.01. and stops at 11.02., the first end not before the
        // date.
        if (art.code >= 16) {
            end = KostenIntervalEnd(art.code, beginn);
            while (end < bezugsDatum)
                end = nextPeriodEnd(art.code, end);
            start = KostenIntervalStart(art.code, end);
        } else {
            // The calendar kinds follow from the reference date alone.
            start = KostenIntervalStart(art.code, bezugsDatum);
            end = KostenIntervalEnd(art.code, start);
        }
        const QString zeitraum = periodText(start, end);
        // Rounded before the test, so a sum that rounds to 0 cents gives no row either.
        const Money summe = CalcVertragsKosten(kosten, start, end, beginn, QDate()).rounded();
        if (summe.cents() == 0)
            continue;
        out.append({art.code, QString::fromUtf8(art.text), zeitraum, summe.format(QStringLiteral("#,##0.00 EUR"))});
    }
    return out;
}

TFORM_DLG_IntervallKosten::TFORM_DLG_IntervallKosten(const QList<KostenZeile>& kosten, const QDate& gueltigAb,
                                                     QWidget* owner)
    : QDialog(owner), m_ui(std::make_unique<Ui::TFORM_DLG_IntervallKosten>()), m_kosten(kosten),
      m_bezugsBeginn(gueltigAb)
{
    m_gesamt.setObjectName(QStringLiteral("ADOQuery_GesamtKosten"));
    m_gesamt.setParent(this);
    // The fields must exist before createDataSet. The longest label has 15 characters and the
    // longest period 23, so both fit.
    m_gesamt.addField(QStringLiteral("DINT"), FieldType::Integer);
    m_gesamt.addField(QStringLiteral("DTXT"), FieldType::String, 16);
    m_gesamt.addField(QStringLiteral("DTVB"), FieldType::String, 32);
    m_gesamt.addField(QStringLiteral("DSUM"), FieldType::String, 16);
    m_gesamt.createDataSet();

    m_ui->setupUi(this);
    TZorvDevDbGrid* grid = m_ui->GridGesamtKosten;
    grid->Columns().Add(QStringLiteral("DTXT"), QStringLiteral("  Zahlweise (Intervall)"), 140);
    grid->Columns().Add(QStringLiteral("DTVB"), QStringLiteral("Bezugszeitraum"), 160)->SetAlignment(Qt::AlignCenter);
    TZorvDevColumn* summe = grid->Columns().Add(QStringLiteral("DSUM"), QStringLiteral("Intervallkosten  "), 120);
    summe->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    summe->SetAutoWidth(true);
    grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    grid->setFocusPolicy(Qt::NoFocus);
    grid->SetDataSource(&m_gesamt);
    connect(m_ui->Button_OK, &QPushButton::clicked, this, &QDialog::accept);

    // The picker spans 2000 to 2099, and at least a year from the contract begin.
    QDateEdit* datum = m_ui->DateTimePickerBezugsDatum;
    // A begin on 01.07.2010 gives 01.07.2010 to 31.12.2099; one in 1998 leaves 01.01.2000 as the
    // earliest day. The latest day never falls before the earliest, which std::clamp below
    // requires.
    const QDate beginn = m_bezugsBeginn;
    const QDate earliest = std::max(QDate(2000, 1, 1), beginn.isValid() ? beginn : QDate(2000, 1, 1));
    const QDate latest = std::max(QDate(2099, 12, 31), beginn.isValid() ? beginn.addYears(1) : QDate(2099, 12, 31));
    datum->setDateRange(earliest, latest);
    // Set before the signal is connected, so the grid is filled once, by the call below.
    datum->setDate(std::clamp(Session().workstationDate(), earliest, latest));
    connect(datum, &QDateEdit::dateChanged, this, [this] { FillKosten(); });
    FillKosten();
}

// Defined here because the unique_ptr needs the complete Ui type, which the header only declares.
TFORM_DLG_IntervallKosten::~TFORM_DLG_IntervallKosten() = default;

QDateEdit* TFORM_DLG_IntervallKosten::DateTimePickerBezugsDatum() const
{
    return m_ui->DateTimePickerBezugsDatum;
}

void TFORM_DLG_IntervallKosten::FillKosten()
{
    // The table is made anew for each date; the grid stays detached until the last row is posted.
    m_gesamt.disableControls();
    m_gesamt.close();
    m_gesamt.createDataSet();
    for (const IntervallKostenZeile& zeile :
         IntervallKosten(m_kosten, m_bezugsBeginn, m_ui->DateTimePickerBezugsDatum->date())) {
        m_gesamt.append();
        m_gesamt.fieldByName(QStringLiteral("DINT")).setValue(zeile.code);
        m_gesamt.fieldByName(QStringLiteral("DTXT")).setValue(zeile.text);
        m_gesamt.fieldByName(QStringLiteral("DTVB")).setValue(zeile.zeitraum);
        m_gesamt.fieldByName(QStringLiteral("DSUM")).setValue(zeile.summe);
        m_gesamt.post();
    }
    m_gesamt.first();
    m_gesamt.enableControls();
}

void ShowIntervallKosten(Dataset& kosten, const QDate& gueltigAb, QWidget* owner)
{
    TFORM_DLG_IntervallKosten dialog(ReadKostenZeilen(kosten), gueltigAb, owner);
    RunModal(dialog);
}
