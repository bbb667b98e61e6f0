/*
 * Lists the services of one contract with their counters in a read-only grid. The constructor
 * declares the dataset's fields, two of them calculated from the others, and ties them to the
 * grid; LoadLeistungen then fills the list for a contract and can be called again for the next.
 * Whether a counter is red is decided by one shared function, used for painting a cell and for
 * answering DurchfuehrungenRed, so both follow the same rule. A single service object creates the
 * frames for callers that know only the interface.
 */
#include "contracts/details/contract_details_frame.h"

#include <QHeaderView>

#include "components/grid/db_grid.h"
#include "components/grid/grid_designer.h"
#include "contracts/details/contract_details_sql.h"
#include "shell/session/session_context.h"
#include "ui_contract_details_frame.h"

TFrame_Vertrag_Details::TFrame_Vertrag_Details(QWidget* parent)
    : QFrame(parent), m_ui(std::make_unique<Ui::TFrame_Vertrag_Details>())
{
    // Has to come first: the grid used below exists only after it.
    m_ui->setupUi(this);
    m_details.setObjectName(QStringLiteral("ADOQuery_Vertrag_Details"));
    m_details.setParent(this);
    m_details.setReadOnly(true);
    m_details.addField(QStringLiteral("Dienstleistung"), FieldType::String, 80);
    m_details.addField(QStringLiteral("Beschreibung"), FieldType::String, 255);
    m_details.addField(QStringLiteral("DPZ"), FieldType::Integer);
    m_details.addField(QStringLiteral("Zaehler"), FieldType::Integer);
    m_details.addField(QStringLiteral("LNr"), FieldType::Integer);
    // The length of 90 leaves ten characters for the number, the point and the space before a
    // service name of up to 80.
    m_details.addField(QStringLiteral("LNr_Dienstleistung"), FieldType::String, 90, FieldKind::Calculated);
    m_details.addField(QStringLiteral("Durchfuehrungen"), FieldType::String, 42, FieldKind::Calculated);
    // Works on the row it is handed and captures nothing of the frame. LNr 3 with the service
    // "Massage" gives "3. Massage".
    m_details.OnCalcFields = [](Dataset& row) {
        row.fieldByName(QStringLiteral("LNr_Dienstleistung"))
            .setValue(QString(QString::number(row.fieldByName(QStringLiteral("LNr")).asInteger()) +
                              QStringLiteral(". ") + row.fieldByName(QStringLiteral("Dienstleistung")).asString()));
        row.fieldByName(QStringLiteral("Durchfuehrungen"))
            .setValue(DurchfuehrungenText(row.fieldByName(QStringLiteral("Beschreibung")).asString(),
                                          row.fieldByName(QStringLiteral("DPZ")).asInteger(),
                                          row.fieldByName(QStringLiteral("Zaehler")).asInteger()));
    };

    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGrid_Kunde_Vertrag_Aktuell_Leistungen;
    grid->BeginLoad();
    grid->SetDesigner(ZorvDevDbGridDesigner_Global());
    grid->SetReadOnly(true);
    grid->SetOptions(grid->Options() | TDBGridOption::dgRowSelect);
    grid->Columns()
        .Add(QStringLiteral("LNr_Dienstleistung"), QStringLiteral("Dienstleistung"), 190)
        ->SetTextEllipsis(true);
    grid->Columns().Add(QStringLiteral("Durchfuehrungen"), QStringLiteral("Durchfuehrungen"), 120);
    grid->SetDataSource(&m_details);
    grid->EndLoad();
    grid->horizontalHeader()->setStretchLastSection(true);
    // With default drawing off, the handler below must paint every cell, not just the red ones.
    grid->SetDefaultDrawing(false);
    grid->OnDrawColumnCell = [grid](QObject*, const QRect& rect, int dataCol, TZorvDevColumn* column,
                                    TGridDrawState state) {
        // The values come from the row being painted; the dataset's current row may be another
        // one. The colour is set before the cell is drawn, as it would have no effect on it
        // afterwards.
        if (column && column->FieldName() == QLatin1String("Durchfuehrungen") &&
            DurchfuehrungenInRed(grid->DrawingValue(QStringLiteral("Durchfuehrungen")).toString(),
                                 grid->DrawingValue(QStringLiteral("DPZ")).toInt(),
                                 grid->DrawingValue(QStringLiteral("Zaehler")).toInt()))
            grid->Canvas().FontColor = Qt::red;
        grid->DefaultDrawColumnCell(rect, dataCol, column, state);
    };
}

TFrame_Vertrag_Details::~TFrame_Vertrag_Details() = default;

TZorvDevDbGrid* TFrame_Vertrag_Details::Grid() const
{
    return m_ui->ZorvDevDbGrid_Kunde_Vertrag_Aktuell_Leistungen;
}

void TFrame_Vertrag_Details::LoadLeistungen(const QString& vertragId, int standortId)
{
    // Closed before the id is checked, so an empty id clears the list instead of leaving the
    // previous contract's services.
    m_details.close();
    if (vertragId.isEmpty())
        return;
    m_details.setConnection(&Session().connection());
    m_details.setCommandText(SqlVertragLeistungenZaehler(vertragId, standortId));
    m_details.open();
}

bool TFrame_Vertrag_Details::DurchfuehrungenRed() const
{
    // Answers for the current row only; with no open or filled list there is none to read, and the
    // answer is false.
    if (!m_details.active() || m_details.isEmpty())
        return false;
    return DurchfuehrungenInRed(m_details.fieldByName(QStringLiteral("Durchfuehrungen")).asString(),
                                m_details.fieldByName(QStringLiteral("DPZ")).asInteger(),
                                m_details.fieldByName(QStringLiteral("Zaehler")).asInteger());
}

TVertragDetailsService& TVertragDetailsService::instance()
{
    // Created at the first call and kept until the program ends, so its address can be installed
    // as a pointer.
    static TVertragDetailsService service;
    return service;
}

ContractDetailsFrame* TVertragDetailsService::CreateVertragDetails(QWidget* parent)
{
    // The parent widget owns the new frame and deletes it; without a parent that falls to the
    // caller.
    return new TFrame_Vertrag_Details(parent);
}
