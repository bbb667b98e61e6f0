#include "contracts/editor/interval_costs_dialog.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "components/grid/db_grid.h"
#include "data/core/dialogs.h"
#include "shell/session/session_context.h"

namespace {
struct IntervallArtText {
    int code;
    const char* text;
};
const IntervallArtText kIntervallArten[] = {{10, "  einmalig"},      {11, "  wöchentlich"}, {17, "  2 wöchentlich"},
                                            {18, "  4 wöchentlich"}, {12, "  monatlich"},   {13, "  quartalsweise"},
                                            {14, "  halbjährlich"},  {15, "  jährlich"},    {16, "  Vertragsjahr"}};

// One step of the kinds counted from the contract begin.
QDate nextPeriodEnd(int code, const QDate& end)
{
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
        if (art.code >= 16) {
            end = KostenIntervalEnd(art.code, beginn);
            while (end < bezugsDatum)
                end = nextPeriodEnd(art.code, end);
            start = KostenIntervalStart(art.code, end);
        } else {
            start = KostenIntervalStart(art.code, bezugsDatum);
            end = KostenIntervalEnd(art.code, start);
        }
        const QString zeitraum = periodText(start, end);
        const Money summe = CalcVertragsKosten(kosten, start, end, beginn, QDate()).rounded();
        if (summe.cents() == 0)
            continue;
        out.append({art.code, QString::fromUtf8(art.text), zeitraum, summe.format(QStringLiteral("#,##0.00 EUR"))});
    }
    return out;
}

TFORM_DLG_IntervallKosten::TFORM_DLG_IntervallKosten(const QList<KostenZeile>& kosten, const QDate& gueltigAb,
                                                     QWidget* owner)
    : QDialog(owner), m_kosten(kosten), m_bezugsBeginn(gueltigAb)
{
    setObjectName(QStringLiteral("FORM_DLG_IntervallKosten"));
    setWindowTitle(QStringLiteral("Laufende Kosten pro Bezugszeitraum"));
    m_gesamt.setObjectName(QStringLiteral("ADOQuery_GesamtKosten"));
    m_gesamt.setParent(this);
    m_gesamt.addField(QStringLiteral("DINT"), FieldType::Integer);
    m_gesamt.addField(QStringLiteral("DTXT"), FieldType::String, 16);
    m_gesamt.addField(QStringLiteral("DTVB"), FieldType::String, 32);
    m_gesamt.addField(QStringLiteral("DSUM"), FieldType::String, 16);
    m_gesamt.createDataSet();

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Bezugsdatum:"), this);
    m_datum = new QDateEdit(this);
    m_datum->setObjectName(QStringLiteral("DateTimePickerBezugsDatum"));
    m_datum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_datum->setCalendarPopup(true);
    label->setBuddy(m_datum);
    top->addWidget(label);
    top->addWidget(m_datum);
    top->addStretch();
    layout->addLayout(top);
    m_grid = new TZorvDevDbGrid(this);
    m_grid->setObjectName(QStringLiteral("GridGesamtKosten"));
    m_grid->Columns().Add(QStringLiteral("DTXT"), QStringLiteral("  Zahlweise (Intervall)"), 140);
    m_grid->Columns().Add(QStringLiteral("DTVB"), QStringLiteral("Bezugszeitraum"), 160)->SetAlignment(Qt::AlignCenter);
    TZorvDevColumn* summe = m_grid->Columns().Add(QStringLiteral("DSUM"), QStringLiteral("Intervallkosten  "), 120);
    summe->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    summe->SetAutoWidth(true);
    m_grid->SetOptions((m_grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    m_grid->setFocusPolicy(Qt::NoFocus);
    m_grid->SetDataSource(&m_gesamt);
    layout->addWidget(m_grid);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button_OK"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ok);
    layout->addLayout(bottom);
    resize(460, 320);

    // The picker spans 2000 to 2099, and at least a year from the contract begin.
    const QDate beginn = m_bezugsBeginn;
    const QDate earliest = std::max(QDate(2000, 1, 1), beginn.isValid() ? beginn : QDate(2000, 1, 1));
    const QDate latest = std::max(QDate(2099, 12, 31), beginn.isValid() ? beginn.addYears(1) : QDate(2099, 12, 31));
    m_datum->setDateRange(earliest, latest);
    m_datum->setDate(std::clamp(Session().workstationDate(), earliest, latest));
    connect(m_datum, &QDateEdit::dateChanged, this, [this] { FillKosten(); });
    FillKosten();
}

void TFORM_DLG_IntervallKosten::FillKosten()
{
    m_gesamt.disableControls();
    m_gesamt.close();
    m_gesamt.createDataSet();
    for (const IntervallKostenZeile& zeile : IntervallKosten(m_kosten, m_bezugsBeginn, m_datum->date())) {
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
