/*
 * Runs the dialog that creates a contract from a provider's model. InitNewVertrag opens the lists
 * and appends an unposted record that the controls edit; picking a provider loads its models, and
 * a click in the grid ticks one and puts its key into that record. VertragAnlegen checks the
 * record, and writeVertrag turns it and the ticked model's payment values into SQL statements
 * within one transaction. The new id is kept only after the commit, and TNewVertragService hands
 * it to the caller.
 */
#include "contracts/newcontract/new_contract_dialog.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include "components/grid/db_grid.h"
#include "components/grid/grid_designer.h"
#include "contracts/newcontract/new_contract_sql.h"
#include "contracts/record/contract_values.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/dataset_model.h"
#include "data/dataset/field_link.h"
#include "data/session/login_check.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "ui_new_contract_dialog.h"

namespace {
// Puts the key in column 0 and the text in column 1, the two positions the setListSource calls
// pass on.
DatasetModel* pickList(Dataset& dataset, const QString& key, const QString& text, QObject* parent)
{
    auto* model = new DatasetModel(&dataset, parent);
    model->setColumns({key, text});
    return model;
}

// A pick-list value that stands for a choice: neither empty nor "Auswahl".
bool chosen(const QString& value)
{
    return !value.isEmpty() && value != kAuswahl;
}
} // namespace

// Builds and wires the controls only; no dataset is open until InitNewVertrag has run.
TFORM_DLG_NEW_VERTRAG::TFORM_DLG_NEW_VERTRAG(QWidget* owner)
    : QDialog(owner), m_ui(std::make_unique<Ui::TFORM_DLG_NEW_VERTRAG>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("FORM_DLG_NEW_VERTRAG"));
    // The datasets are members as well as children. Members are destroyed before the QDialog base
    // deletes its children, and each then leaves its parent, so none is deleted twice.
    m_vertrag.setObjectName(QStringLiteral("ClientDataSet_Vertrag_Neu"));
    m_vertrag.setParent(this);
    m_anbieter.setObjectName(QStringLiteral("ADOQuery_Vertrag_Neu_Anbieter"));
    m_anbieter.setParent(this);
    m_anbieter.setReadOnly(true);
    m_mitarbeiter.setObjectName(QStringLiteral("ADOQuery_Vertrag_Neu_Mitarbeiter"));
    m_mitarbeiter.setParent(this);
    m_mitarbeiter.setReadOnly(true);
    m_modelle.setObjectName(QStringLiteral("ClientDataSet_Vertrag_Neu_Vertragsmodelle"));
    m_modelle.setParent(this);

    m_anbieterList = pickList(m_anbieter, QStringLiteral("Dienstleister_ID"), QStringLiteral("Dienstleister"), this);
    m_mitarbeiterList = pickList(m_mitarbeiter, QStringLiteral("Mitarbeiter_ID"), QStringLiteral("Mitarbeiter"), this);
    (new FieldLink(m_ui->DBLookupComboBox_Anbieter, &m_vertrag, QStringLiteral("Dienstleister_ID"), this))
        ->setListSource(m_anbieterList, 0, 1);
    (new FieldLink(m_ui->DBLookupComboBox_Mitarbeiter, &m_vertrag, QStringLiteral("Erfass_ID"), this))
        ->setListSource(m_mitarbeiterList, 0, 1);
    TZorvDevDbDateTimePicker* picker = m_ui->DBDateTimePicker_Vertragsabschluss;
    picker->SetFormat(QStringLiteral("dd.MM.yyyy"));
    picker->SetDataField(QStringLiteral("Vertragsabschluss"));
    picker->SetDataSource(&m_vertrag);

    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGrid_Vertragsmodelle;
    grid->BeginLoad();
    grid->SetDesigner(ZorvDevDbGridDesigner_Global());
    // Cells can't be edited directly; the ticks change through SelectVertragsmodell, which keeps
    // at most one set.
    grid->SetReadOnly(true);
    grid->SetOptions(grid->Options() | TDBGridOption::dgRowSelect);
    TZorvDevColumn* sel = grid->Columns().Add(QStringLiteral("SEL"), QStringLiteral(" "), 24);
    sel->SetDrawStyle(TZorvColumnDrawStyle::cdsCheckBox);
    // The checked and unchecked values match the 0 the model query delivers as SEL and the 1
    // SelectVertragsmodell writes.
    sel->SetValueChecked(QStringLiteral("1"));
    sel->SetValueUnchecked(QStringLiteral("0"));
    grid->Columns().Add(QStringLiteral("Modellname"), QStringLiteral("Vertragsmodell"), 300);
    grid->SetDataSource(&m_modelle);
    grid->EndLoad();
    grid->horizontalHeader()->setStretchLastSection(true);
    // The column is ignored, so a click on the name ticks the model just as a click on the box
    // does.
    grid->OnCellClick = [this](TZorvDevColumn*) { RunAtScreenBoundary([this] { SelectVertragsmodell(); }); };

    // The models follow the provider the user picks from the list.
    connect(m_ui->DBLookupComboBox_Anbieter, &QComboBox::activated, this,
            [this] { RunAtScreenBoundary([this] { LoadVertragsmodelle(); }); });
    connect(m_ui->BitBtn_Anlegen, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { VertragAnlegen(); }); });
    connect(m_ui->BitBtn_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

TFORM_DLG_NEW_VERTRAG::~TFORM_DLG_NEW_VERTRAG() = default;

QString TFORM_DLG_NEW_VERTRAG::text(const char* field) const
{
    return m_vertrag.fieldByName(QLatin1String(field)).asString();
}

// Prepares the dialog and has to run before it is shown. A further call starts over: the id is
// cleared, the three datasets are reopened and the model list is closed.
void TFORM_DLG_NEW_VERTRAG::InitNewVertrag(const QString& kundenId, const QString& standort)
{
    const SessionContext session = Session();
    DbConnection* db = &session.connection();
    m_newId.clear();
    for (auto [dataset, sql] :
         {std::pair{&m_vertrag, SqlNewVertragZeile()}, std::pair{&m_anbieter, SqlNewVertragAnbieter()},
          std::pair{&m_mitarbeiter, SqlNewVertragMitarbeiter()}}) {
        dataset->close();
        dataset->setConnection(db);
        dataset->setCommandText(sql);
        dataset->open();
    }
    // The model list stays closed until a provider is picked; SelectVertragsmodell returns at once
    // while it is inactive.
    m_modelle.close();

    // This record only collects the input. It is never posted here, because writeVertrag builds
    // its own INSERT from the fields.
    m_vertrag.append();
    m_vertrag.fieldByName(QStringLiteral("Kunden_ID")).setValue(kundenId);
    // Text that isn't a number becomes location 0.
    m_vertrag.fieldByName(QStringLiteral("StandortID")).setValue(standort.toInt());
    m_vertrag.fieldByName(QStringLiteral("Vertragsabschluss")).setValue(session.serverNow().date());
    const QString staff = session.user ? session.user->Mitarbeiter_ID : QString();
    // The logged-in user is preselected only when the staff list contains that id; otherwise the
    // placeholder is set, so the box always gets a key meant for its list.
    const bool known = chosen(staff) && m_mitarbeiter.locate(QStringLiteral("Mitarbeiter_ID"), staff);
    m_vertrag.fieldByName(QStringLiteral("Erfass_ID")).setValue(known ? staff : kAuswahl);
    m_vertrag.fieldByName(QStringLiteral("Dienstleister_ID")).setValue(kAuswahl);
}

void TFORM_DLG_NEW_VERTRAG::SetKundeTexte(const QString& person, const QString& anschrift)
{
    m_ui->Label_Person->setText(person);
    m_ui->Label_Anschrift->setText(anschrift);
}

void TFORM_DLG_NEW_VERTRAG::LoadVertragsmodelle()
{
    // Brings the choice from the combo box into the record first, since the query below reads
    // Dienstleister_ID from there.
    m_vertrag.updateRecord();
    // A model ticked earlier belongs to the previous list, so its key must not survive the change
    // of provider.
    m_vertrag.fieldByName(QStringLiteral("VM_ID")).clear();
    m_modelle.close();
    m_modelle.setConnection(&Session().connection());
    m_modelle.setCommandText(SqlNewVertragModelle(text("Dienstleister_ID")));
    m_modelle.open();
}

// With A ticked, a click on B sets A to 0 and B to 1 and stores B in VM_ID. A second click on B
// finds it ticked, so every row gets 0 and VM_ID is cleared.
void TFORM_DLG_NEW_VERTRAG::SelectVertragsmodell()
{
    if (!m_modelle.active() || m_modelle.isEmpty())
        return;
    // The key and the old tick are read before the loop, which moves the cursor and changes SEL.
    const QString clicked = m_modelle.fieldByName(QStringLiteral("VM_ID")).asString();
    const bool wasTicked = m_modelle.fieldByName(QStringLiteral("SEL")).asInteger() == 1;
    {
        // Puts the cursor back on the clicked row when the block ends, also when an edit or post
        // throws.
        const ScopeGuard back([this, &clicked] { (void)m_modelle.locate(QStringLiteral("VM_ID"), clicked); });
        for (m_modelle.first(); !m_modelle.eof(); m_modelle.next()) {
            const bool isClicked = m_modelle.fieldByName(QStringLiteral("VM_ID")).asString() == clicked;
            const int sel = isClicked && !wasTicked ? 1 : 0;
            // Rows that already hold the right value are skipped, so a click edits two rows at
            // most.
            if (m_modelle.fieldByName(QStringLiteral("SEL")).asInteger() == sel)
                continue;
            m_modelle.edit();
            m_modelle.fieldByName(QStringLiteral("SEL")).setValue(sel);
            m_modelle.post();
        }
    }
    // VM_ID mirrors the tick; CheckRequired and writeVertrag read this field, not the grid.
    Field& vmId = m_vertrag.fieldByName(QStringLiteral("VM_ID"));
    if (wasTicked)
        vmId.clear();
    else
        vmId.setValue(clicked);
}

// Needs a provider and a model. The staff member is optional, as VertragAnlegen clears the
// placeholder there.
bool TFORM_DLG_NEW_VERTRAG::CheckRequired()
{
    m_vertrag.updateRecord();
    QStringList missing;
    if (!chosen(text("Dienstleister_ID")))
        missing << QStringLiteral("Anbieter");
    if (text("VM_ID").isEmpty())
        missing << QStringLiteral("Vertragsmodell");
    if (missing.isEmpty())
        return true;
    ShowWarning(QStringLiteral("Ergänzen Sie folgende Angaben!\n\n") + missing.join(u'\n'));
    return false;
}

void TFORM_DLG_NEW_VERTRAG::VertragAnlegen()
{
    // Once an id is stored, a repeated click must not insert a second contract.
    if (!m_newId.isEmpty() || !CheckRequired())
        return;
    // The placeholder key is no staff id and must not reach the INSERT; the cleared field is
    // passed on as empty text.
    if (!chosen(text("Erfass_ID")))
        m_vertrag.fieldByName(QStringLiteral("Erfass_ID")).clear();
    if (writeVertrag())
        accept();
}

// Returns true only after the commit. Each false leaves m_newId empty, so the user can try again
// in the open dialog.
bool TFORM_DLG_NEW_VERTRAG::writeVertrag()
{
    const QString vmId = text("VM_ID");
    // Makes the chosen model the current row, because the payment values below are copied from it.
    if (!m_modelle.locate(QStringLiteral("VM_ID"), vmId))
        return false;
    const SessionContext session = Session();
    NewVertragValues values;
    values.standort = m_vertrag.fieldByName(QStringLiteral("StandortID")).asInteger();
    values.kundenId = text("Kunden_ID");
    values.vmId = vmId;
    values.vertragsabschluss = m_vertrag.fieldByName(QStringLiteral("Vertragsabschluss")).asDate();
    values.dienstleisterId = text("Dienstleister_ID");
    values.erfassId = text("Erfass_ID");
    values.bkIdDienstleister = m_modelle.fieldByName(QStringLiteral("BK_ID_Dienstleister")).asString();
    values.zahlungsIntervall = m_modelle.fieldByName(QStringLiteral("ZahlungsIntervall")).asInteger();
    values.zahlungsArt = m_modelle.fieldByName(QStringLiteral("ZahlungsArt")).asInteger();
    values.abrechnungAm = m_modelle.fieldByName(QStringLiteral("Abrechnung_Am")).asInteger();

    // Reserved before the transaction and given back after it, written or not: inside it the
    // reservation would be invisible to the other desks.
    const QString id = session.nextRecordId(kVertraege, QStringLiteral("VG"));
    // Without an id there is nothing to write or release, so this returns before the guard and the
    // transaction exist.
    if (id.isEmpty()) {
        ShowError(QStringLiteral("Es konnte keine neue Vertragsnummer vergeben werden."));
        return false;
    }
    // Standing outside the try block, the guard runs after the transaction object is gone, on
    // success and on failure alike. It refers to id, which is declared earlier and so outlives it.
    const ScopeGuard release([&id] { Session().unlockRecord(kVertraege, id, -1); });
    values.vertragId = id;
    // The server's time keeps the stamp independent of the clock of the desk.
    values.bearbDatum = session.serverNow();
    // Only DataError is reported here; other exceptions pass on to the RunAtScreenBoundary call
    // around the click. The services and cost rows carry the contract's id, so all three
    // statements share one commit.
    try {
        DbConnection& db = session.connection();
        Transaction transaction(db);
        db.execute(SqlInsertNewVertrag(values));
        db.execute(SqlCopyModellLeistungen(vmId, id, values.standort));
        db.execute(SqlCopyModellKosten(vmId, id, values.standort));
        transaction.commit();
    } catch (const DataError& e) {
        ShowError(QStringLiteral("Der Vertrag konnte nicht angelegt werden:\n") + e.message());
        return false;
    }
    m_vertrag.fieldByName(QStringLiteral("Rezept_ID")).setValue(id);
    // Set after the commit, because a filled m_newId means "stored" to VertragAnlegen and to the
    // caller.
    m_newId = id;
    return true;
}

TNewVertragService& TNewVertragService::instance()
{
    static TNewVertragService service;
    return service;
}

// Blocks until the dialog closes. Anything but acceptance yields an empty string; otherwise the id
// is copied out before the local dialog is destroyed.
QString TNewVertragService::NewVertrag(QWidget* owner, const QString& kundenId, const QString& standort,
                                       const QString& person, const QString& anschrift)
{
    TFORM_DLG_NEW_VERTRAG dialog(owner);
    dialog.InitNewVertrag(kundenId, standort);
    dialog.SetKundeTexte(person, anschrift);
    // m_ui is private, so the box is found by its object name, which has to stay the same in the
    // form.
    dialog.findChild<QComboBox*>(QStringLiteral("DBLookupComboBox_Anbieter"))->setFocus();
    if (RunModal(dialog) != QDialog::Accepted)
        return {};
    return dialog.NewVertragID();
}
