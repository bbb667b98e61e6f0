// The page "Basisdaten": the contract's services with their quota, validity and week days.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include "components/calendar/db_date_time_picker.h"
#include "components/grid/db_grid.h"
#include "contracts/editor/contract_editor_frame.h"
#include "contracts/editor/contract_editor_sql.h"
#include "contracts/editor/editor_pickers.h"
#include "contracts/record/contract_values.h"
#include "contracts/widgets/service_controls.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/core/sql_literals.h"
#include "data/core/widget_helpers.h"
#include "data/dataset/check_box_links.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/field_link.h"
#include "data/dataset/statement_builders.h"
#include "data/session/global_lookup.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "ui_contract_editor_frame.h"
#include "ui_contract_services_page.h"

namespace {
// Bit 0 "gültig am:", bits 1 to 7 Sunday to Saturday.
const QStringList kNutzungstage = {QStringLiteral("Nutzungstage"), QStringLiteral("So"), QStringLiteral("Mo"),
                                   QStringLiteral("Di"),           QStringLiteral("Mi"), QStringLiteral("Do"),
                                   QStringLiteral("Fr"),           QStringLiteral("Sa")};
const QString kVertragLeistungen = QStringLiteral("tab_vertrag_leistungen");

} // namespace

QWidget* TFRAME_Vertrag_Default::buildLeistungenPage()
{
    auto* page = new QWidget(m_ui->PageControl_Vertrag);
    Ui::ContractServicesPage& ui = *m_basisdatenUi;
    ui.setupUi(page);
    for (auto [label, field] :
         {std::pair{ui.DBText_Modellname, "Modellname_Anzeige"},
          std::pair{ui.DBText_Dienstleister, "Name_Dienstleister"}, std::pair{ui.DBText_GueltigAb, "GueltigAb"},
          std::pair{ui.DBText_GueltigBis, "GueltigBis"}, std::pair{ui.DBText_Vertragsnummer, "Rezept_ID"}})
        new FieldLink(label, &m_vertrag, QLatin1String(field), this);
    setUpLeistungen();
    connect(ui.Button_LeistungHinzu, &QPushButton::pressed, this,
            [this] { RunAtScreenBoundary([this] { (void)AddLeistung(IsCtrlDown()); }); });
    return page;
}

void TFRAME_Vertrag_Default::setUpLeistungen()
{
    m_leistungen.setObjectName(QStringLiteral("ClientDataSet_Vertrag_Vertragsleistungen"));
    m_leistungen.setParent(this);
    m_leistungen.setUpdateMode(UpdateMode::Cached);
    FieldDef bezeichnung;
    bezeichnung.name = QStringLiteral("Bezeichnung");
    bezeichnung.size = 45;
    bezeichnung.kind = FieldKind::Lookup;
    bezeichnung.lookupDataset = &m_katalog;
    bezeichnung.keyFields = QStringLiteral("Dienstleistung_ID");
    bezeichnung.lookupKeyFields = QStringLiteral("Dienstleistung_ID");
    bezeichnung.lookupResultField = QStringLiteral("Bezeichnung");
    m_leistungen.addField(bezeichnung);
    m_leistungen.addField(QStringLiteral("GueltigDatumAktiv"), FieldType::Boolean, 0, FieldKind::Calculated);
    m_leistungen.addField(QStringLiteral("LNr_Bezeichnung"), FieldType::String, 60, FieldKind::Calculated);
    m_leistungen.OnCalcFields = [](Dataset& row) {
        row.fieldByName(QStringLiteral("GueltigDatumAktiv"))
            .setValue(!row.fieldByName(QStringLiteral("GueltigAb")).isNull());
        row.fieldByName(QStringLiteral("LNr_Bezeichnung"))
            .setValue(QString(QString::asprintf("%1.1d", row.fieldByName(QStringLiteral("Leistung_ID")).asInteger()) +
                              QStringLiteral(". ") + row.fieldByName(QStringLiteral("Bezeichnung")).asString()));
    };
    m_leistungen.BeforeUpdateRecord = [this](Dataset& rows, UpdateKind kind) { return writeLeistungRow(rows, kind); };
    m_leistungen.AfterEdit = [this](Dataset&) { markChanged(); };
    m_leistungen.AfterInsert = [this](Dataset&) { markChanged(); };
    m_leistungen.AfterScroll = [this](Dataset&) { refreshLeistungDetails(); };

    Ui::ContractServicesPage& ui = *m_basisdatenUi;
    ui.DBGrid_Zugewiesene_Leistungen->Columns()
        .Add(QStringLiteral("LNr_Bezeichnung"), QStringLiteral("Zugewiesene Leistungen"), 200)
        ->SetAutoWidth(true);
    ui.DBGrid_Verfuegbare_Leistungen->Columns()
        .Add(QStringLiteral("Bezeichnung"), QStringLiteral("Verfügbare Leistungen"), 200)
        ->SetAutoWidth(true);
    for (TZorvDevDbGrid* grid : {ui.DBGrid_Zugewiesene_Leistungen, ui.DBGrid_Verfuegbare_Leistungen})
        grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    ui.DBGrid_Zugewiesene_Leistungen->SetDataSource(&m_leistungen);
    ui.DBGrid_Verfuegbare_Leistungen->SetDataSource(&m_katalog);

    if (TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance())
        ui.DBComboBox_Einheiten->addItems(lookup->GetDpzArten());
    new FieldLink(ui.DBEdit_DPZ, &m_leistungen, QStringLiteral("DPZ"), this);
    for (const QString& name : kNutzungstage)
        m_wochentagLinks.push_back(
            new FieldLink(findChild<QCheckBox*>(name), &m_leistungen, QStringLiteral("Wochentage"), this));
    SetUpEditorDatePicker(ui.DBDateTimePicker_LeistungVon, &m_leistungen, "GueltigAb");
    SetUpEditorDatePicker(ui.DBDateTimePicker_LeistungBis, &m_leistungen, "GueltigBis");
    connect(findChild<QCheckBox*>(kNutzungstage[0]), &QCheckBox::clicked, this, [this](bool checked) {
        if (IsEditing(m_leistungen))
            m_leistungen.fieldByName(QStringLiteral("Wochentage")).setValue(checked ? kWochentageAlle : 0);
    });
    connect(&m_leistungen, &Dataset::fieldChanged, this, [this](Field* field) {
        if (field && field->fieldName() == QLatin1String("Wochentage"))
            updateWochentage();
    });
    connect(ui.DBComboBox_Einheiten, &QComboBox::activated, this, [this](int index) {
        if (!m_leistungen.active() || m_leistungen.isEmpty())
            return;
        if (!IsEditing(m_leistungen))
            m_leistungen.edit();
        m_leistungen.fieldByName(QStringLiteral("DPZ_Art"))
            .setValue(m_basisdatenUi->DBComboBox_Einheiten->itemText(index));
        applyDpzRule();
    });
    // "Gültigkeitszeitraum" is read-only: a click or Space toggles it through the rule below.
    ui.DBCheckBox_GueltigDatumAktiv->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    connect(ui.DBCheckBox_GueltigDatumAktiv, &QCheckBox::clicked, this,
            [this] { RunAtScreenBoundary([this] { ToggleLeistungGueltigkeit(); }); });
}

bool TFRAME_Vertrag_Default::LoadVertragsleistungen(const QString& vertragId, const QString& standort)
{
    const ScopedValue filling(m_filling, true);
    m_leistungen.close();
    m_leistungen.setConnection(&Session().connection());
    m_leistungen.setCommandText(VertragsleistungenSql(vertragId, standort.toInt()));
    m_leistungen.open();
    refreshLeistungDetails();
    return m_leistungen.active();
}

bool TFRAME_Vertrag_Default::AddLeistung(bool replace)
{
    if (!m_vertrag.active() || !m_katalog.active() || m_katalog.isEmpty()) {
        beep();
        return false;
    }
    m_leistungen.checkBrowseMode();
    const int id = m_katalog.fieldByName(QStringLiteral("Dienstleistung_ID")).asInteger();
    const bool assigned =
        !m_leistungen.lookup(QStringLiteral("Dienstleistung_ID"), {id}, QStringLiteral("Leistung_ID")).isNull();
    if (!replace) {
        if (m_leistungen.recordCount() < kMaxVertragLeistungen && !assigned) {
            const int leistungId = m_leistungen.recordCount() + 1;
            m_leistungen.append();
            m_leistungen.fieldByName(QStringLiteral("Dienstleistung_ID")).setValue(id);
            m_leistungen.fieldByName(QStringLiteral("Standort_ID")).setValue(m_standortId);
            m_leistungen.fieldByName(QStringLiteral("Rezept_ID")).setValue(m_vertragId);
            m_leistungen.fieldByName(QStringLiteral("Leistung_ID")).setValue(leistungId);
            m_leistungen.fieldByName(QStringLiteral("Typ")).setValue(2);
            m_leistungen.fieldByName(QStringLiteral("Wochentage")).setValue(0);
            m_leistungen.fieldByName(QStringLiteral("DPZ")).setValue(1);
            m_leistungen.fieldByName(QStringLiteral("DPZ_Art")).setValue(QStringLiteral("Woche"));
            m_leistungen.post();
        }
    } else if (!m_leistungen.isEmpty() &&
               m_leistungen.fieldByName(QStringLiteral("Dienstleistung_ID")).asInteger() != id && !assigned) {
        const QString alt = m_leistungen.fieldByName(QStringLiteral("Bezeichnung")).asString();
        const QString neu = m_katalog.fieldByName(QStringLiteral("Bezeichnung")).asString();
        if (AskYesNo(QStringLiteral("Soll die Leistung \"") + alt + QStringLiteral("\"\r\ndurch die Leistung \"") +
                     neu + QStringLiteral("\"\r\nersetzt werden?"))) {
            m_leistungen.edit();
            m_leistungen.fieldByName(QStringLiteral("Dienstleistung_ID")).setValue(id);
            m_leistungen.post();
        }
    }
    refreshLeistungDetails();
    return true;
}

void TFRAME_Vertrag_Default::refreshLeistungDetails()
{
    Ui::ContractServicesPage& ui = *m_basisdatenUi;
    const bool any = m_leistungen.active() && !m_leistungen.isEmpty();
    ui.GroupBox_Details->setVisible(any);
    ui.GroupBox_Details->setEnabled(any);
    if (!any)
        return;
    ui.Label_Basisdaten_Leistung->setText(m_leistungen.fieldByName(QStringLiteral("Bezeichnung")).asString());
    ui.DBComboBox_Einheiten->setCurrentText(m_leistungen.fieldByName(QStringLiteral("DPZ_Art")).asString());
    const bool aktiv = m_leistungen.fieldByName(QStringLiteral("GueltigDatumAktiv")).asBoolean();
    SetDBCheckBoxSilently(ui.DBCheckBox_GueltigDatumAktiv, aktiv);
    ui.DBDateTimePicker_LeistungVon->setEnabled(aktiv);
    ui.DBDateTimePicker_LeistungBis->setEnabled(aktiv);
    updateWochentage();
    applyDpzRule();
}

void TFRAME_Vertrag_Default::ToggleLeistungGueltigkeit()
{
    if (!m_leistungen.active() || m_leistungen.isEmpty()) {
        SetDBCheckBoxSilently(m_basisdatenUi->DBCheckBox_GueltigDatumAktiv, false);
        return;
    }
    const bool aktiv = m_leistungen.fieldByName(QStringLiteral("GueltigDatumAktiv")).asBoolean();
    if (!IsEditing(m_leistungen))
        m_leistungen.edit();
    if (aktiv) {
        m_leistungen.fieldByName(QStringLiteral("GueltigAb")).clear();
        m_leistungen.fieldByName(QStringLiteral("GueltigBis")).clear();
    } else {
        const Field& beginn = m_vertrag.fieldByName(QStringLiteral("GueltigAb"));
        m_leistungen.fieldByName(QStringLiteral("GueltigAb"))
            .setValue(beginn.isNull() ? workstationToday() : beginn.asDate());
    }
    m_leistungen.post();
    refreshLeistungDetails();
}

void TFRAME_Vertrag_Default::updateWochentage()
{
    // The day boxes serve while any day bit is set.
    ShowWochentage(this, m_leistungen, kNutzungstage, m_wochentagLinks, ~0);
}

void TFRAME_Vertrag_Default::applyDpzRule()
{
    ApplyDpzRule(m_leistungen, m_basisdatenUi->DBEdit_DPZ);
}

bool TFRAME_Vertrag_Default::writeLeistungRow(Dataset& rows, UpdateKind kind)
{
    DbConnection& db = Session().connection();
    QStringList daten;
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
    const QString update = BuildUpdateSql(kVertragLeistungen, &rows, daten);
    if (update.isEmpty())
        return true;
    db.execute(update + BuildKeyWhere(kwStandort_ID | kwRezept_ID, &rows) +
               VertragsleistungBedingung(rows.fieldByName(QStringLiteral("Leistung_ID")).oldValue().toInt(),
                                         rows.fieldByName(QStringLiteral("Typ")).oldValue().toInt()));
    return true;
}
