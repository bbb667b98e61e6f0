/*
 * Runs one of three fixed evaluations over a period and lists its rows in the grid. A choice in
 * the drop-down sets the title and the filter bar and then calls Action_SearchExecute, where a
 * changed date leads directly; it closes the query, builds the statement from choice and period,
 * opens it, fills in the debtors' IBANs and rebuilds the columns from the result. The drop-down
 * holds just a placeholder until AfterConstruction has filled it, so an evaluation can be chosen
 * only after that.
 */
#include "contracts/controlling/controlling_frame.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

#include "components/grid/db_grid.h"
#include "components/grid/grid_column.h"
#include "contracts/widgets/date_picker.h"
#include "data/core/db_connection.h"
#include "data/core/questions.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"

namespace {
// Width and alignment for one result field of one evaluation; a field without an entry keeps what
// the grid gives a new column.
struct ControllingSpalte {
    ControllingAbfrage abfrage;
    const char* field;
    int width;
    Qt::Alignment alignment;
};
// The evaluation is part of the key, as the same field can differ: PLZ stands right in Einnahmen
// and left in Debitoren. The order here has no effect on the grid, whose columns follow the
// statement.
const ControllingSpalte kSpalten[] = {
    {ControllingAbfrage::Einnahmen, "Nachname", 200, Qt::AlignLeft},
    {ControllingAbfrage::Einnahmen, "Vorname", 175, Qt::AlignLeft},
    {ControllingAbfrage::Einnahmen, "Betrag", 55, Qt::AlignRight},
    {ControllingAbfrage::Einnahmen, "Rechnungsdatum", 88, Qt::AlignCenter},
    {ControllingAbfrage::Einnahmen, "Zahlungseingang", 88, Qt::AlignCenter},
    {ControllingAbfrage::Einnahmen, "Kundennummer", 80, Qt::AlignCenter},
    {ControllingAbfrage::Einnahmen, "Vertragsnummer", 80, Qt::AlignCenter},
    {ControllingAbfrage::Einnahmen, "PLZ", 35, Qt::AlignRight},
    {ControllingAbfrage::Einnahmen, "Ort", 250, Qt::AlignLeft},
    {ControllingAbfrage::Einnahmen, "Standort", 300, Qt::AlignLeft},
    {ControllingAbfrage::Einnahmen, "SID", 25, Qt::AlignRight},
    {ControllingAbfrage::Debitoren, "PLZ", 35, Qt::AlignLeft},
    {ControllingAbfrage::Debitoren, "Ort", 250, Qt::AlignLeft},
    {ControllingAbfrage::Umsaetze, "Nachname", 200, Qt::AlignLeft},
    {ControllingAbfrage::Umsaetze, "Vorname", 175, Qt::AlignLeft},
    {ControllingAbfrage::Umsaetze, "Betrag", 55, Qt::AlignRight},
    {ControllingAbfrage::Umsaetze, "Kundennummer", 80, Qt::AlignCenter},
};

// Rows whose values a column is measured by: the first screens a user reads (measuring every row of
// a long evaluation would cost seconds).
constexpr int kMessZeilen = 1000;

// The widths above stem from another font: a column is at least as wide as its title and its values.
int Inhaltsbreite(const TZorvDevDbGrid& grid, const TZorvDevColumn& column, const Dataset& rows)
{
    // Title and cell text keep a few pixels to the lines and frame of their cell.
    int breite = QFontMetrics(grid.TitleFont()).horizontalAdvance(column.TitleCaption()) + 8;
    // A column without a field in the result is measured by its title alone.
    if (const Field* field = rows.findField(column.FieldName())) {
        const QFontMetrics zellen(grid.font());
        for (int row = 0; row < std::min(rows.recordCount(), kMessZeilen); ++row)
            breite = std::max(breite, zellen.horizontalAdvance(rows.rowDisplayText(row, *field)) + 6);
    }
    return breite;
}
} // namespace

TFRAME_CONTROLLING::TFRAME_CONTROLLING(QObject* owner) : TFRAME_DEFAULT_LIST_ZorvDevCtrl(owner)
{
    m_query.setObjectName(QStringLiteral("ADOQuery_Controlling"));
    // As a member the query is destroyed before the QObject base deletes its children, and it
    // leaves the child list then, so the parent does not delete it a second time.
    m_query.setParent(this);
    // The turnover's rows leave the server in the order of a key while it still finds the later
    // ones: taken as they come, the workstation reads them meanwhile.
    m_query.setRowByRow(true);

    QWidget* bar = Panel_Suchen_Buttons();
    // Inserting at a position needs a box layout, so the base frame's bar must have one.
    auto* layout = static_cast<QBoxLayout*>(bar->layout());
    m_abfrage = new QComboBox(bar);
    m_abfrage->setObjectName(QStringLiteral("ComboBox_Abfrage"));
    m_abfrage->addItem(QStringLiteral("Loading..."));
    m_abfrage->setEnabled(false);
    m_filterbar = new QWidget(bar);
    m_filterbar->setObjectName(QStringLiteral("Panel_Filterbar"));
    auto* filter = new QHBoxLayout(m_filterbar);
    filter->setContentsMargins(0, 0, 0, 0);
    m_von = ContractsDatePicker(m_filterbar, "DateTimePicker_Von");
    m_bis = ContractsDatePicker(m_filterbar, "DateTimePicker_Bis");
    filter->addWidget(new QLabel(QStringLiteral("Filter: "), m_filterbar));
    filter->addWidget(m_von);
    filter->addWidget(new QLabel(QStringLiteral(" bis "), m_filterbar));
    filter->addWidget(m_bis);
    // Positions 0 to 2 put the choice and the filter in front of whatever the base frame has
    // already placed in the bar.
    layout->insertWidget(0, new QLabel(QStringLiteral("Abfrage:"), bar));
    layout->insertWidget(1, m_abfrage);
    layout->insertWidget(2, m_filterbar);

    TZorvDevDbGrid* grid = ZorvDevDbGrid_Masterdata();
    grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    grid->SetDataSource(&m_query);
    // editingFinished comes when the user presses Enter or leaves the field, not from setDate(),
    // so SetZeitraum changes the period without running a query.
    for (QDateEdit* picker : {m_von, m_bis})
        connect(picker, &QDateEdit::editingFinished, this,
                [this] { RunAtScreenBoundary([this] { Action_SearchExecute(); }); });
    // activated comes only from a choice by the user. Code that sets the index, as ChooseAbfrage
    // does, has to call abfrageChosen() itself.
    connect(m_abfrage, &QComboBox::activated, this, [this] { RunAtScreenBoundary([this] { abfrageChosen(); }); });
}

TFRAME_CONTROLLING::~TFRAME_CONTROLLING() = default;

void TFRAME_CONTROLLING::AfterConstruction()
{
    TFRAME_DEFAULT_LIST_ZorvDevCtrl::AfterConstruction();
    const QDate bis = Session().serverDate();
    // From the first of the previous month to today by the server's clock: 15 March gives 1
    // February to 15 March, and a day in January starts at 1 December of the year before.
    SetZeitraum(QDate(bis.year(), bis.month(), 1).addMonths(-1), bis);
    m_abfrage->clear();
    m_abfrage->addItem(ControllingAbfrageText(ControllingAbfrage::Keine), int(ControllingAbfrage::Keine));
    // After the first entry in the order of their texts.
    for (const ControllingAbfrage abfrage :
         {ControllingAbfrage::Debitoren, ControllingAbfrage::Einnahmen, ControllingAbfrage::Umsaetze})
        m_abfrage->addItem(ControllingAbfrageText(abfrage), int(abfrage));
    m_abfrage->setMinimumWidth(315);
    m_abfrage->setEnabled(true);
    m_abfrage->setCurrentIndex(0);
    abfrageChosen();
}

void TFRAME_CONTROLLING::ChooseAbfrage(ControllingAbfrage abfrage)
{
    // Looked up by the stored enum value, because the list is sorted by text: Debitoren has the
    // value 2 but stands at index 1.
    m_abfrage->setCurrentIndex(m_abfrage->findData(int(abfrage)));
    abfrageChosen();
}

void TFRAME_CONTROLLING::SetZeitraum(const QDate& von, const QDate& bis)
{
    m_von->setDate(von);
    m_bis->setDate(bis);
}

ControllingAbfrage TFRAME_CONTROLLING::chosen() const
{
    // With no current entry, or one without data, the conversion gives 0, which is Keine.
    return static_cast<ControllingAbfrage>(m_abfrage->currentData().toInt());
}

void TFRAME_CONTROLLING::abfrageChosen()
{
    const ControllingAbfrage abfrage = chosen();
    SetFrameTitle(abfrage == ControllingAbfrage::Keine ? QStringLiteral("Controlling - Bitte Abfrage auswählen...")
                                                       : QStringLiteral("Controlling - ") + m_abfrage->currentText());
    // Hiding the bar does not clear its dates: the turnover statement is still built from them.
    m_filterbar->setVisible(abfrage == ControllingAbfrage::Einnahmen || abfrage == ControllingAbfrage::Debitoren);
    Action_SearchExecute();
}

void TFRAME_CONTROLLING::Action_SearchExecute()
{
    TFRAME_DEFAULT_LIST_ZorvDevCtrl::Action_SearchExecute();
    // Closed before the early return below, so that choosing no evaluation does not leave the
    // previous rows open.
    m_query.close();
    const ControllingAbfrage abfrage = chosen();
    const QString sql = SqlControlling(abfrage, m_von->date(), m_bis->date());
    // The statement is empty for Keine, and there is nothing to open.
    if (sql.isEmpty())
        return;
    if (abfrage == ControllingAbfrage::Umsaetze)
        DebugMessage(sql);
    m_query.setConnection(&Session().connection());
    m_query.setCommandText(sql);
    m_query.open();
    if (abfrage == ControllingAbfrage::Debitoren) {
        // The IBAN is made on the workstation; the rows change only in memory.
        m_query.disableControls();
        // With the controls disabled the grid does not follow the cursor through every row. An
        // account that yields no German IBAN gets an empty text.
        for (m_query.first(); !m_query.eof(); m_query.next()) {
            m_query.edit();
            m_query.fieldByName(QStringLiteral("IBAN"))
                .setValue(ControllingIban(m_query.fieldByName(QStringLiteral("BLZ")).asString(),
                                          m_query.fieldByName(QStringLiteral("Kontonummer")).asString()));
            m_query.post();
        }
        // Back to the first row before the controls are enabled, or the grid would come up at the
        // end of the list.
        m_query.first();
        m_query.enableControls();
    }
    layoutColumns(abfrage);
    ShowRecordCount(&m_query);
}

void TFRAME_CONTROLLING::layoutColumns(ControllingAbfrage abfrage)
{
    TZorvDevDbGridColumns& columns = ZorvDevDbGrid_Masterdata()->Columns();
    columns.Clear();
    // One column per result field in the order of the statement, titled with the field's alias.
    for (const QString& name : m_query.fieldNames())
        columns.Add(name, name);
    for (const ControllingSpalte& s : kSpalten) {
        if (s.abfrage != abfrage)
            continue;
        // A field named in the table but not in the result is passed over.
        if (TZorvDevColumn* column = columns.FindByField(QLatin1String(s.field))) {
            column->SetWidth(s.width);
            column->SetAlignment(s.alignment);
        }
    }
    // Set before the measuring below, which goes by the display text. Debitoren has no Betrag, so
    // the field may be null.
    if (Field* betrag = m_query.findField(QStringLiteral("Betrag")))
        betrag->setDisplayFormat(QStringLiteral("#.00"));
    const TZorvDevDbGrid& grid = *ZorvDevDbGrid_Masterdata();
    for (int i = 0; i < columns.Count(); ++i) {
        TZorvDevColumn* column = columns.Items(i);
        // The fixed width is a lower bound: a column set to 35 whose widest value measures 42
        // becomes 48, while one set to 200 that needs 150 stays at 200.
        column->SetWidth(std::max(column->Width(), Inhaltsbreite(grid, *column, m_query)));
    }
}
