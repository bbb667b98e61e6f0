/*
 * Runs the page that assigns services to a contract and edits the selected one. The rows sit in
 * the shared ContractEditorData in cached mode, so appends and edits stay in memory until the
 * updates are applied; writeLeistungRow then builds the SQL for a row. The constructor sets up
 * fields, hooks and control links first, and Load opens the query on top of them. Scrolling,
 * loading, adding and toggling the validity lead to Refresh, which brings the controls without a
 * field link into line with the current row.
 */
#include "contracts/editor/contract_services_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "components/calendar/db_date_time_picker.h"
#include "components/grid/db_grid.h"
#include "contracts/editor/contract_editor_data.h"
#include "contracts/editor/contract_editor_sql.h"
#include "contracts/editor/editor_pickers.h"
#include "contracts/record/contract_values.h"
#include "contracts/widgets/service_controls.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/core/widget_helpers.h"
#include "data/dataset/check_box_links.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/field_link.h"
#include "data/dataset/statement_builders.h"
#include "data/session/global_lookup.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "ui_contract_services_page.h"

namespace {
// Bit 0 "gültig am:", bits 1 to 7 Sunday to Saturday.
const QStringList kNutzungstage = {QStringLiteral("Nutzungstage"), QStringLiteral("So"), QStringLiteral("Mo"),
                                   QStringLiteral("Di"),           QStringLiteral("Mi"), QStringLiteral("Do"),
                                   QStringLiteral("Fr"),           QStringLiteral("Sa")};
const QString kVertragLeistungen = QStringLiteral("tab_vertrag_leistungen");

} // namespace

ContractServicesPage::ContractServicesPage(ContractEditorData& data, QWidget* parent)
    : QWidget(parent), m_data(data), m_ui(std::make_unique<Ui::ContractServicesPage>())
{
    Ui::ContractServicesPage& ui = *m_ui;
    ui.setupUi(this);
    for (auto [label, field] :
         {std::pair{ui.DBText_Modellname, "Modellname_Anzeige"},
          std::pair{ui.DBText_Dienstleister, "Name_Dienstleister"}, std::pair{ui.DBText_GueltigAb, "GueltigAb"},
          std::pair{ui.DBText_GueltigBis, "GueltigBis"}, std::pair{ui.DBText_Vertragsnummer, "Rezept_ID"}})
        new FieldLink(label, &m_data.vertrag, QLatin1String(field), this);
    setUpLeistungen();
    // Works on pressed, not clicked: Ctrl is read the moment the button goes down and chooses
    // between replacing and adding.
    connect(ui.Button_LeistungHinzu, &QPushButton::pressed, this,
            [this] { RunAtScreenBoundary([this] { (void)AddLeistung(IsCtrlDown()); }); });
}

// Defined here because unique_ptr needs the complete Ui class to delete it, and the header only
// declares that class.
ContractServicesPage::~ContractServicesPage() = default;

// The list is filled once, in setUpLeistungen, so Load does not change the answer.
bool ContractServicesPage::HasUnits() const
{
    return m_ui->DBComboBox_Einheiten->count() > 0;
}

void ContractServicesPage::setUpLeistungen()
{
    m_data.leistungen.setUpdateMode(UpdateMode::Cached);
    // The row stores only Dienstleistung_ID; the name is looked up in the catalogue, so changing
    // the id in AddLeistung is enough to change the name shown.
    FieldDef bezeichnung;
    bezeichnung.name = QStringLiteral("Bezeichnung");
    bezeichnung.size = 45;
    bezeichnung.kind = FieldKind::Lookup;
    bezeichnung.lookupDataset = &m_data.katalog;
    bezeichnung.keyFields = QStringLiteral("Dienstleistung_ID");
    bezeichnung.lookupKeyFields = QStringLiteral("Dienstleistung_ID");
    bezeichnung.lookupResultField = QStringLiteral("Bezeichnung");
    m_data.leistungen.addField(bezeichnung);
    m_data.leistungen.addField(QStringLiteral("GueltigDatumAktiv"), FieldType::Boolean, 0, FieldKind::Calculated);
    m_data.leistungen.addField(QStringLiteral("LNr_Bezeichnung"), FieldType::String, 60, FieldKind::Calculated);
    // Both fields are derived and not stored. A validity counts as active exactly when GueltigAb
    // has a value, so switching it means setting or clearing that date. The grid text joins number
    // and name: Leistung_ID 3 with the name "Pflege" gives "3. Pflege".
    m_data.leistungen.OnCalcFields = [](Dataset& row) {
        row.fieldByName(QStringLiteral("GueltigDatumAktiv"))
            .setValue(!row.fieldByName(QStringLiteral("GueltigAb")).isNull());
        row.fieldByName(QStringLiteral("LNr_Bezeichnung"))
            .setValue(QString(QString::asprintf("%1.1d", row.fieldByName(QStringLiteral("Leistung_ID")).asInteger()) +
                              QStringLiteral(". ") + row.fieldByName(QStringLiteral("Bezeichnung")).asString()));
    };
    m_data.leistungen.BeforeUpdateRecord = [this](Dataset& rows, UpdateKind kind) {
        return writeLeistungRow(rows, kind);
    };
    // Starting an edit or an insert already marks the editor as changed, before a value differs.
    m_data.leistungen.AfterEdit = [this](Dataset&) { m_data.markChanged(); };
    m_data.leistungen.AfterInsert = [this](Dataset&) { m_data.markChanged(); };
    m_data.leistungen.AfterScroll = [this](Dataset&) { Refresh(); };

    Ui::ContractServicesPage& ui = *m_ui;
    ui.DBGrid_Zugewiesene_Leistungen->Columns()
        .Add(QStringLiteral("LNr_Bezeichnung"), QStringLiteral("Zugewiesene Leistungen"), 200)
        ->SetAutoWidth(true);
    ui.DBGrid_Verfuegbare_Leistungen->Columns()
        .Add(QStringLiteral("Bezeichnung"), QStringLiteral("Verfügbare Leistungen"), 200)
        ->SetAutoWidth(true);
    for (TZorvDevDbGrid* grid : {ui.DBGrid_Zugewiesene_Leistungen, ui.DBGrid_Verfuegbare_Leistungen})
        grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    ui.DBGrid_Zugewiesene_Leistungen->SetDataSource(&m_data.leistungen);
    ui.DBGrid_Verfuegbare_Leistungen->SetDataSource(&m_data.katalog);

    if (TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance())
        ui.DBComboBox_Einheiten->addItems(lookup->GetDpzArten());
    new FieldLink(ui.DBEdit_DPZ, &m_data.leistungen, QStringLiteral("DPZ"), this);
    // Eight boxes share the one field Wochentage. They are found by object name, so the entries of
    // kNutzungstage must match the names in the form; their order gives the bit, as in "Di" at
    // index 3 for bit 3.
    for (const QString& name : kNutzungstage)
        m_wochentagLinks.push_back(
            new FieldLink(findChild<QCheckBox*>(name), &m_data.leistungen, QStringLiteral("Wochentage"), this));
    SetUpEditorDatePicker(ui.DBDateTimePicker_LeistungVon, &m_data.leistungen, "GueltigAb");
    SetUpEditorDatePicker(ui.DBDateTimePicker_LeistungBis, &m_data.leistungen, "GueltigBis");
    // The first box stands for the whole week: ticking it sets kWochentageAlle, clearing it sets
    // 0. The value is written only into a row that is already in edit state.
    connect(findChild<QCheckBox*>(kNutzungstage[0]), &QCheckBox::clicked, this, [this](bool checked) {
        if (IsEditing(m_data.leistungen))
            m_data.leistungen.fieldByName(QStringLiteral("Wochentage")).setValue(checked ? kWochentageAlle : 0);
    });
    connect(&m_data.leistungen, &Dataset::fieldChanged, this, [this](Field* field) {
        if (field && field->fieldName() == QLatin1String("Wochentage"))
            UpdateWochentage();
    });
    // activated comes only from a choice by the user, so the setCurrentText in Refresh does not
    // write the unit back into the row.
    connect(ui.DBComboBox_Einheiten, &QComboBox::activated, this, [this](int index) {
        if (!m_data.leistungen.active() || m_data.leistungen.isEmpty())
            return;
        if (!IsEditing(m_data.leistungen))
            m_data.leistungen.edit();
        m_data.leistungen.fieldByName(QStringLiteral("DPZ_Art")).setValue(m_ui->DBComboBox_Einheiten->itemText(index));
        applyDpzRule();
    });
    // "Gültigkeitszeitraum" is read-only: a click or Space toggles it through the rule below.
    ui.DBCheckBox_GueltigDatumAktiv->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // clicked is emitted after Qt has flipped the box, so the handler goes by the row and not by
    // the box.
    connect(ui.DBCheckBox_GueltigDatumAktiv, &QCheckBox::clicked, this,
            [this] { RunAtScreenBoundary([this] { ToggleLeistungGueltigkeit(); }); });
}

bool ContractServicesPage::Load()
{
    const ScopedValue filling(m_data.filling, true);
    m_data.leistungen.close();
    m_data.leistungen.setConnection(&Session().connection());
    m_data.leistungen.setCommandText(SqlVertragsleistungen(m_data.vertragId, m_data.standortId));
    m_data.leistungen.open();
    // Called directly so that a contract without services gets its details hidden as well.
    Refresh();
    return m_data.leistungen.active();
}

// Returns false only when the contract or the catalogue gives nothing to work with. A service
// already assigned, a full list or a declined question changes nothing and still returns true.
bool ContractServicesPage::AddLeistung(bool replace)
{
    if (!m_data.vertrag.active() || !m_data.katalog.active() || m_data.katalog.isEmpty()) {
        m_data.beep();
        return false;
    }
    m_data.leistungen.checkBrowseMode();
    const int id = m_data.katalog.fieldByName(QStringLiteral("Dienstleistung_ID")).asInteger();
    // A service may stand only once in the contract; this blocks adding and replacing alike.
    const bool assigned =
        !m_data.leistungen.lookup(QStringLiteral("Dienstleistung_ID"), {id}, QStringLiteral("Leistung_ID")).isNull();
    if (!replace) {
        if (m_data.leistungen.recordCount() < kMaxVertragLeistungen && !assigned) {
            // The new number is the row count plus 1, which relies on numbers running from 1
            // without gaps: with three services the new one gets 4. The visits page finds its
            // boxes by this number.
            const int leistungId = m_data.leistungen.recordCount() + 1;
            m_data.leistungen.append();
            m_data.leistungen.fieldByName(QStringLiteral("Dienstleistung_ID")).setValue(id);
            m_data.leistungen.fieldByName(QStringLiteral("Standort_ID")).setValue(m_data.standortId);
            m_data.leistungen.fieldByName(QStringLiteral("Rezept_ID")).setValue(m_data.vertragId);
            m_data.leistungen.fieldByName(QStringLiteral("Leistung_ID")).setValue(leistungId);
            m_data.leistungen.fieldByName(QStringLiteral("Typ")).setValue(2);
            m_data.leistungen.fieldByName(QStringLiteral("Wochentage")).setValue(0);
            m_data.leistungen.fieldByName(QStringLiteral("DPZ")).setValue(1);
            m_data.leistungen.fieldByName(QStringLiteral("DPZ_Art")).setValue(QStringLiteral("Woche"));
            m_data.leistungen.post();
        }
    } else if (!m_data.leistungen.isEmpty() &&
               m_data.leistungen.fieldByName(QStringLiteral("Dienstleistung_ID")).asInteger() != id && !assigned) {
        const QString alt = m_data.leistungen.fieldByName(QStringLiteral("Bezeichnung")).asString();
        const QString neu = m_data.katalog.fieldByName(QStringLiteral("Bezeichnung")).asString();
        if (AskYesNo(QStringLiteral("Soll die Leistung \"") + alt + QStringLiteral("\"\r\ndurch die Leistung \"") +
                     neu + QStringLiteral("\"\r\nersetzt werden?"))) {
            // Only the service id is exchanged; Leistung_ID, quota, validity and week days carry
            // over to the new service.
            m_data.leistungen.edit();
            m_data.leistungen.fieldByName(QStringLiteral("Dienstleistung_ID")).setValue(id);
            m_data.leistungen.post();
        }
    }
    Refresh();
    return true;
}

void ContractServicesPage::Refresh()
{
    Ui::ContractServicesPage& ui = *m_ui;
    // With no row there is nothing to read, so the group is hidden and the function ends before
    // touching a field.
    const bool any = m_data.leistungen.active() && !m_data.leistungen.isEmpty();
    ui.GroupBox_Details->setVisible(any);
    ui.GroupBox_Details->setEnabled(any);
    if (!any)
        return;
    ui.Label_Basisdaten_Leistung->setText(m_data.leistungen.fieldByName(QStringLiteral("Bezeichnung")).asString());
    ui.DBComboBox_Einheiten->setCurrentText(m_data.leistungen.fieldByName(QStringLiteral("DPZ_Art")).asString());
    const bool aktiv = m_data.leistungen.fieldByName(QStringLiteral("GueltigDatumAktiv")).asBoolean();
    SetDBCheckBoxSilently(ui.DBCheckBox_GueltigDatumAktiv, aktiv);
    ui.DBDateTimePicker_LeistungVon->setEnabled(aktiv);
    ui.DBDateTimePicker_LeistungBis->setEnabled(aktiv);
    UpdateWochentage();
    applyDpzRule();
}

void ContractServicesPage::ToggleLeistungGueltigkeit()
{
    if (!m_data.leistungen.active() || m_data.leistungen.isEmpty()) {
        // The click has already flipped the box, so it is cleared again.
        SetDBCheckBoxSilently(m_ui->DBCheckBox_GueltigDatumAktiv, false);
        return;
    }
    const bool aktiv = m_data.leistungen.fieldByName(QStringLiteral("GueltigDatumAktiv")).asBoolean();
    if (!IsEditing(m_data.leistungen))
        m_data.leistungen.edit();
    // Clearing GueltigAb is what switches the validity off; GueltigBis goes with it so that no end
    // date is left without a start.
    if (aktiv) {
        m_data.leistungen.fieldByName(QStringLiteral("GueltigAb")).clear();
        m_data.leistungen.fieldByName(QStringLiteral("GueltigBis")).clear();
    } else {
        // Switching on starts at the contract's own beginning, or at the workstation's date if the
        // contract has none. GueltigBis is left as it is.
        const Field& beginn = m_data.vertrag.fieldByName(QStringLiteral("GueltigAb"));
        m_data.leistungen.fieldByName(QStringLiteral("GueltigAb"))
            .setValue(beginn.isNull() ? m_data.workstationToday() : beginn.asDate());
    }
    m_data.leistungen.post();
    Refresh();
}

void ContractServicesPage::UpdateWochentage()
{
    // The day boxes serve while any day bit is set.
    ShowWochentage(this, m_data.leistungen, kNutzungstage, m_wochentagLinks, ~0);
}

void ContractServicesPage::applyDpzRule()
{
    ApplyDpzRule(m_data.leistungen, m_ui->DBEdit_DPZ);
}

bool ContractServicesPage::writeLeistungRow(Dataset& rows, UpdateKind kind)
{
    DbConnection& db = Session().connection();
    QStringList daten;
    // Lookup and calculated fields have no column in the table, so they are left out of the SQL.
    for (Field* field : rows.fields()) {
        if (field->isDataField())
            daten << field->fieldName();
    }
    if (kind == UpdateKind::Insert) {
        db.execute(BuildInsertSql(kVertragLeistungen, &rows, daten));
        return true;
    }
    if (kind == UpdateKind::Delete)
        return true; // a contract's service is not removed here
    // The row is found by its stored key; Leistung_ID never changes.
    const QStringList schluessel = {QStringLiteral("Rezept_ID"), QStringLiteral("Standort_ID"),
                                    QStringLiteral("Leistung_ID"), QStringLiteral("Typ")};
    for (const QString& name : schluessel)
        daten.removeAll(name);
    // An empty statement means there is no column to set; appending a WHERE to it would give
    // broken SQL.
    const QString update = BuildUpdateSql(kVertragLeistungen, &rows, daten);
    if (update.isEmpty())
        return true;
    // The key comes in two parts: BuildKeyWhere gives location and contract,
    // VertragsleistungBedingung adds number and Typ. oldValue supplies those two as they were
    // before any edit.
    db.execute(update + BuildKeyWhere(kwStandort_ID | kwRezept_ID, &rows) +
               VertragsleistungBedingung(rows.fieldByName(QStringLiteral("Leistung_ID")).oldValue().toInt(),
                                         rows.fieldByName(QStringLiteral("Typ")).oldValue().toInt()));
    return true;
}
