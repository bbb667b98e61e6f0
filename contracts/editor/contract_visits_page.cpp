/*
 * Lists the visits of a contract and edits one at a time. Two datasets share the rows: besucheEdit
 * takes the edits in cached mode, while besucheShow is a clone cursor that feeds the grid and, on
 * scrolling, moves besucheEdit to the same Verlauf_ID. The services of a visit are bits in
 * Leistung, shown by boxes labelled from the contract's services and the catalogue. Store checks
 * and posts the visit; writeBesuchRow sends it to the database when the cached updates are
 * applied. Deleting bypasses the cache and reloads.
 */
#include "contracts/editor/contract_visits_page.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "components/grid/db_grid.h"
#include "components/panels/chevron_panel.h"
#include "contracts/editor/contract_editor_data.h"
#include "contracts/editor/contract_editor_sql.h"
#include "contracts/editor/editor_pickers.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/questions.h"
#include "data/core/scope_guard.h"
#include "data/dataset/check_box_links.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/field_link.h"
#include "data/domain/domain_records.h"
#include "data/domain/visit_months.h"
#include "data/domain/visit_writers.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "ui_contract_visits_page.h"

namespace {
// Position decides: name n stands for the service with Leistung_ID n, in the same order as
// m_leistungBoxen.
const QStringList kBesuchLeistungBoxen = {
    QStringLiteral("DBCheckBox_BvLeistung1"), QStringLiteral("DBCheckBox_BvLeistung2"),
    QStringLiteral("DBCheckBox_BvLeistung3"), QStringLiteral("DBCheckBox_BvLeistung4"),
    QStringLiteral("DBCheckBox_BvLeistung5"), QStringLiteral("DBCheckBox_BvLeistung6")};

// Ctrl+Delete in the visit list.
class BesuchKeys : public QObject {
public:
    BesuchKeys(QObject* parent, std::function<void()> loeschen) : QObject(parent), m_loeschen(std::move(loeschen)) {}

protected:
    // Returning true swallows the key so that the grid does not handle it too. Only Ctrl is
    // tested, so further modifiers such as Shift do not prevent the call.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)) {
                m_loeschen();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_loeschen;
};
} // namespace

ContractVisitsPage::ContractVisitsPage(ContractEditorData& data, QWidget* parent)
    : QWidget(parent), m_data(data), m_ui(std::make_unique<Ui::ContractVisitsPage>())
{
    Ui::ContractVisitsPage& ui = *m_ui;
    ui.setupUi(this);
    ui.ChevronPanel_Besuch->SetCaption(QStringLiteral(" ---- Infopanel Besuchsverlaufeintrag  ----"));
    ui.ChevronPanel_Besuch->SetExpanded(true);
    // Date and time are two pickers on the one field: each keeps the other's part.
    SetUpEditorDatePicker(ui.DBDateTimePicker_BvDatum, &m_data.besucheEdit, "Datum");
    // A visit cannot do without a date: writeBesuchRow counts it by its day.
    ui.DBDateTimePicker_BvDatum->SetNullAllowed(false);
    SetUpEditorDatePicker(ui.DBDateTimePicker_BvZeit, &m_data.besucheEdit, "Datum");
    ui.DBDateTimePicker_BvZeit->SetFormat(QStringLiteral("HH:mm"));
    ui.DBDateTimePicker_BvZeit->SetNullAllowed(false);
    m_leistungBoxen = {ui.DBCheckBox_BvLeistung1, ui.DBCheckBox_BvLeistung2, ui.DBCheckBox_BvLeistung3,
                       ui.DBCheckBox_BvLeistung4, ui.DBCheckBox_BvLeistung5, ui.DBCheckBox_BvLeistung6};

    setUpBesuche();
    new FieldLink(ui.DBMemo_BvBemerkung, &m_data.besucheEdit, QStringLiteral("Bemerkung"), this);
    // Boxes and links are kept in the same order, so index n - 1 reaches both for service n.
    for (QCheckBox* box : m_leistungBoxen)
        m_leistungBoxLinks.push_back(new FieldLink(box, &m_data.besucheEdit, QStringLiteral("Leistung"), this));
    connect(ui.Button_NeuerBesuch, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { NewBesuch(); }); });
    ui.DBGrid_Besuchsverlauf->installEventFilter(
        new BesuchKeys(ui.DBGrid_Besuchsverlauf, [this] { RunAtScreenBoundary([this] { DeleteBesuch(); }); }));
}

ContractVisitsPage::~ContractVisitsPage() = default;

void ContractVisitsPage::FocusBesuch()
{
    if (IsEditing(m_data.besucheEdit))
        m_ui->DBMemo_BvBemerkung->setFocus();
}

void ContractVisitsPage::setUpBesuche()
{
    m_data.besucheEdit.setUpdateMode(UpdateMode::Cached);
    m_data.besucheEdit.addField(QStringLiteral("Verlauf_ID"), FieldType::String, 10);
    m_data.besucheEdit.addField(QStringLiteral("Datum"), FieldType::DateTime);
    m_data.besucheEdit.addField(QStringLiteral("Leistung"), FieldType::Integer);
    m_data.besucheEdit.addField(QStringLiteral("Bemerkung"), FieldType::String, 255);
    m_data.besucheEdit.BeforeUpdateRecord = [this](Dataset& rows, UpdateKind kind) {
        return writeBesuchRow(rows, kind);
    };
    m_data.besucheEdit.AfterEdit = [this](Dataset&) { m_data.markChanged(); };
    m_data.besucheEdit.AfterInsert = [this](Dataset&) { m_data.markChanged(); };
    connect(&m_data.besucheEdit, &Dataset::stateChanged, this, [this] { updateBesuchEditing(); });
    connect(&m_data.besucheEdit, &Dataset::fieldChanged, this, [this](Field* field) {
        if (field && field->fieldName() == QLatin1String("Leistung"))
            UpdateLeistungsBoxen();
    });
    // Keeps the editing cursor on the visit selected in the grid. During an edit it must stay put,
    // since moving would leave the row being edited; an empty list has no Verlauf_ID to look for.
    m_data.besucheShow.AfterScroll = [this](Dataset& show) {
        if (IsEditing(m_data.besucheEdit) || !m_data.besucheEdit.active() || show.isEmpty())
            return;
        m_data.besucheEdit.locate(QStringLiteral("Verlauf_ID"), show.fieldByName(QStringLiteral("Verlauf_ID")).value());
        UpdateLeistungsBoxen();
    };
    TZorvDevDbGrid* grid = m_ui->DBGrid_Besuchsverlauf;
    grid->Columns().Add(QStringLiteral("Datum"), QStringLiteral("Datum"), 90);
    grid->Columns().Add(QStringLiteral("Bemerkung"), QStringLiteral("Bemerkung"), 200)->SetAutoWidth(true);
    grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    grid->SetDataSource(&m_data.besucheShow);
}

bool ContractVisitsPage::Load()
{
    const ScopedValue filling(m_data.filling, true);
    // The clone is closed before the dataset it was taken from, and is taken anew once that one is
    // open.
    m_data.besucheShow.close();
    m_data.besucheEdit.close();
    m_data.besucheEdit.setConnection(&Session().connection());
    m_data.besucheEdit.setCommandText(SqlVertragsBesuche(m_data.vertragId, m_data.standortId));
    m_data.besucheEdit.open();
    m_data.besucheShow.cloneCursor(m_data.besucheEdit);
    m_data.besucheShow.fieldByName(QStringLiteral("Datum")).setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    const bool open = m_data.besucheEdit.active() && m_data.besucheShow.active();
    // Going to the last row also runs AfterScroll, which brings besucheEdit to the same visit.
    if (open)
        m_data.besucheShow.last();
    m_ui->Label_Teilnahmen->setText(QStringLiteral("Teilnahmen: %1").arg(m_data.besucheShow.recordCount()));
    // Both are called directly so that a contract without visits gets its panel disabled and its
    // boxes hidden.
    updateBesuchEditing();
    UpdateLeistungsBoxen();
    return open;
}

void ContractVisitsPage::NewBesuch()
{
    if (!m_data.besucheEdit.active() || IsEditing(m_data.besucheEdit))
        return;
    m_data.besucheEdit.append();
    // The date is the server's, so a wrong workstation clock does not matter. Leistung 0 means no
    // service yet, and Store refuses the visit until one is ticked.
    m_data.besucheEdit.fieldByName(QStringLiteral("Datum")).setValue(Session().serverNow());
    m_data.besucheEdit.fieldByName(QStringLiteral("Leistung")).setValue(0);
    m_ui->DBMemo_BvBemerkung->setFocus();
}

bool ContractVisitsPage::Store()
{
    if (!m_data.besucheEdit.active() || !IsEditing(m_data.besucheEdit))
        return true;
    // Brings what the controls still hold into the fields, so that the check sees the visit as it
    // is on screen.
    m_data.besucheEdit.updateRecord();
    if (!CheckVisitHasService(&m_data.besucheEdit, false)) {
        // The page is shown first because the message refers to it; the visit stays in edit state
        // for the user to complete.
        Q_EMIT showRequested();
        ShowError(QStringLiteral("Es wurde keine Leistung ausgewählt, Besuch kann nicht gespeichert werden!"));
        return false;
    }
    m_data.besucheEdit.post();
    return true;
}

// A removal needs no statement here, because DeleteBesuch deletes in the database directly; that
// kind falls through to true.
bool ContractVisitsPage::writeBesuchRow(Dataset& rows, UpdateKind kind)
{
    DbConnection& db = Session().connection();
    const QString bemerkung = rows.fieldByName(QStringLiteral("Bemerkung")).asString();
    const int leistung = rows.fieldByName(QStringLiteral("Leistung")).asInteger();
    const QDateTime datum = rows.fieldByName(QStringLiteral("Datum")).asDateTime();
    if (kind == UpdateKind::Modify) {
        const QString verlaufId = rows.fieldByName(QStringLiteral("Verlauf_ID")).oldValue().toString();
        // Runs before the UPDATE and gets only the new date: at this point the stored row still
        // carries the old one.
        CountVisitMoved(db, verlaufId, m_data.standortId, datum);
        db.execute(SqlUpdateBesuch(verlaufId, m_data.standortId, bemerkung, leistung, datum));
    } else if (kind == UpdateKind::Insert) {
        db.execute(SqlInsertBesuch(rows.fieldByName(QStringLiteral("Verlauf_ID")).asString(), m_data.vertragId,
                                   m_data.standortId, datum, bemerkung, leistung));
        CountVisit(db, m_data.vertragId, m_data.standortId, datum.date(), 1);
    }
    return true;
}

void ContractVisitsPage::updateBesuchEditing()
{
    Ui::ContractVisitsPage& ui = *m_ui;
    const bool editing = m_data.besucheEdit.active() && IsEditing(m_data.besucheEdit);
    // While a visit is edited, the button and the grid are locked so that no second edit starts
    // and the selection stays on the row.
    ui.Button_NeuerBesuch->setEnabled(!editing);
    ui.DBGrid_Besuchsverlauf->setEnabled(!editing);
    if (editing && !ui.ChevronPanel_Besuch->Expanded())
        ui.ChevronPanel_Besuch->SetExpanded(true);
    ui.ChevronPanel_Besuch->setEnabled(editing || (m_data.besucheEdit.active() && !m_data.besucheEdit.isEmpty()));
}

void ContractVisitsPage::UpdateLeistungsBoxen()
{
    // A first visit being entered may still leave the dataset empty, so the edit state counts as
    // having a row.
    const bool besuche =
        m_data.besucheEdit.active() && (!m_data.besucheEdit.isEmpty() || IsEditing(m_data.besucheEdit));
    const int leistung = besuche ? m_data.besucheEdit.fieldByName(QStringLiteral("Leistung")).asInteger() : 0;
    if (besuche)
        BindBitCheckBoxes(this, leistung, 2, kBesuchLeistungBoxen);
    // n is the Leistung_ID: for n = 3 the row with number 3 gives the Dienstleistung_ID, the
    // catalogue gives its name, and the box and link at index 2 are used.
    for (int n = 1; n <= static_cast<int>(m_leistungBoxen.size()); ++n) {
        QCheckBox* box = m_leistungBoxen[n - 1];
        // With the services closed the value is null, and the box is hidden as for a number the
        // contract does not use.
        const QVariant dienstleistung =
            m_data.leistungen.active()
                ? m_data.leistungen.lookup(QStringLiteral("Leistung_ID"), {n}, QStringLiteral("Dienstleistung_ID"))
                : QVariant();
        if (dienstleistung.isNull()) {
            box->setVisible(false);
            box->setEnabled(false);
            continue;
        }
        box->setText(
            m_data.katalog.lookup(QStringLiteral("Dienstleistung_ID"), {dienstleistung}, QStringLiteral("Bezeichnung"))
                .toString());
        box->setEnabled(true);
        box->setVisible(besuche);
        m_leistungBoxLinks[n - 1]->refresh();
    }
}

// Goes straight to the database and then reloads both datasets, so an open edit would be lost; it
// is refused with a beep, as is an empty list.
void ContractVisitsPage::DeleteBesuch()
{
    if (!m_data.besucheShow.active() || m_data.besucheShow.isEmpty() || IsEditing(m_data.besucheEdit)) {
        m_data.beep();
        return;
    }
    const SessionContext session = Session();
    // Administrators need no separate right. A false answer ends here with nothing deleted.
    if (!ConfirmDelete(0, session.isAdmin() || session.may(DeleteRight(0))))
        return;
    // The visit goes at once, with its day-list, detail and signature rows.
    if (!DeleteVisits(m_data.besucheShow.fieldByName(QStringLiteral("Verlauf_ID")).asString(), m_data.standortId,
                      dvVerlaufId))
        return;
    (void)Load();
}
