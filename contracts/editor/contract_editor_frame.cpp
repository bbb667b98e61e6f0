#include "contracts/editor/contract_editor_frame.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QStackedWidget>

#include "components/grid/db_grid.h"
#include "components/panels/tabs_control.h"
#include "contracts/editor/contract_editor_sql.h"
#include "contracts/models/model_fields.h"
#include "contracts/record/contract_values.h"
#include "contracts/terms/laufzeit_checks.h"
#include "contracts/terms/laufzeit_rules.h"
#include "contracts/terms/laufzeit_sql.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/statement_builders.h"
#include "data/session/global_lookup.h"
#include "shell/session/session_context.h"
#include "ui_contract_costs_page.h"
#include "ui_contract_data_page.h"
#include "ui_contract_editor_frame.h"
#include "ui_contract_services_page.h"
#include "ui_contract_visits_page.h"

namespace {
// The fields of the current run-time row; they are written as a run-time row, never into the contract.
const QStringList kLaufzeitFelder = {
    QStringLiteral("Laufzeit_ID"), QStringLiteral("Laufzeit_ST"), QStringLiteral("Laufzeit_GA"),
    QStringLiteral("Laufzeit_GB"), QStringLiteral("Laufzeit_KI"), QStringLiteral("Laufzeit_VI"),
    QStringLiteral("Laufzeit_PB"), QStringLiteral("Laufzeit_PE"), QStringLiteral("Laufzeit_PG"),
    QStringLiteral("Laufzeit_PM"), QStringLiteral("Laufzeit_PK"), QStringLiteral("Laufzeit_ED")};
// A change of one of these makes a new run-time row.
const QStringList kLaufzeitAenderung = {QStringLiteral("istFertig"),   QStringLiteral("GueltigAb"),
                                        QStringLiteral("GueltigBis"),  QStringLiteral("Laufzeit_KI"),
                                        QStringLiteral("Laufzeit_VI"), QStringLiteral("Laufzeit_PB"),
                                        QStringLiteral("Laufzeit_PE"), QStringLiteral("Laufzeit_PG"),
                                        QStringLiteral("Laufzeit_PM"), QStringLiteral("Laufzeit_PK")};

FieldDef lookupField(const QString& name, FieldType type, Dataset* list, const QString& keyField,
                     const QString& listKey, const QString& result)
{
    FieldDef def = ModelLookupField(name, list, keyField, listKey, result);
    def.type = type;
    def.size = type == FieldType::String ? 100 : 0;
    return def;
}

QString text(const Dataset& row, const char* field)
{
    return row.fieldByName(QLatin1String(field)).asString();
}

bool sameValue(const Field& field)
{
    const QVariant before = field.oldValue();
    const QVariant now = field.value();
    if (before.isNull() || now.isNull())
        return before.isNull() == now.isNull();
    if (field.dataType() == FieldType::Date || field.dataType() == FieldType::DateTime)
        return before.toDate() == now.toDate();
    return before.toString() == now.toString();
}
} // namespace

TFRAME_Vertrag_Default::TFRAME_Vertrag_Default(QWidget* owner, ContractFrameOwner* card, int tag)
    : QFrame(owner), m_card(card), m_tag(tag), m_ui(std::make_unique<Ui::TFRAME_Vertrag_Default>()),
      m_basisdatenUi(std::make_unique<Ui::ContractServicesPage>()),
      m_besuchsverlaufUi(std::make_unique<Ui::ContractVisitsPage>()),
      m_verwaltungUi(std::make_unique<Ui::ContractDataPage>()),
      m_kalkulationUi(std::make_unique<Ui::ContractCostsPage>())
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, BackgroundColor());
    setPalette(palette);
    for (Dataset* list : {&m_modelle, &m_anbieter, &m_mitarbeiter, &m_verordnungen, &m_konten, &m_dlKonten,
                          &m_endetMitVo, &m_katalog, &m_besucheShow}) {
        list->setParent(this);
        list->setReadOnly(true);
    }
    m_modelle.setObjectName(QStringLiteral("ADOQuery_Vertrag_Vertragsmodelle"));
    m_anbieter.setObjectName(QStringLiteral("ADOQuery_Vertrag_Anbieter"));
    m_mitarbeiter.setObjectName(QStringLiteral("ADOQuery_Vertrag_Mitarbeiter"));
    m_verordnungen.setObjectName(QStringLiteral("ADOQuery_Vertrag_Verordnungen"));
    m_konten.setObjectName(QStringLiteral("ADOQuery_Vertrag_Bankverbindungen"));
    m_dlKonten.setObjectName(QStringLiteral("ADOQuery_Vertrag_DienstleisterBankverbindungen"));
    m_endetMitVo.setObjectName(QStringLiteral("ClientDataSet_Vertrag_Endet_mit_VO_Am"));
    m_katalog.setObjectName(QStringLiteral("ADOQuery_Vertrag_Vertragstypleistungen"));
    setUpVertrag();
    setUpPages();
}

TFRAME_Vertrag_Default::~TFRAME_Vertrag_Default() = default;

void TFRAME_Vertrag_Default::beep()
{
    ++m_beeps;
    QApplication::beep();
}

QDate TFRAME_Vertrag_Default::workstationToday() const
{
    return Session().workstationDate();
}

void TFRAME_Vertrag_Default::markChanged()
{
    if (!m_loading && !m_filling && m_card)
        m_card->SetDataChangedSubframe();
}

// ---------------------------------------------------------------- the contract row

void TFRAME_Vertrag_Default::setUpVertrag()
{
    m_vertrag.setObjectName(QStringLiteral("ADOQuery_Vertrag"));
    m_vertrag.setParent(this);
    m_vertrag.setUpdateMode(UpdateMode::Cached);
    m_vertrag.addField(lookupField(QStringLiteral("Name_Erfasser"), FieldType::String, &m_mitarbeiter,
                                   QStringLiteral("Erfass_ID"), QStringLiteral("Mitarbeiter_ID"),
                                   QStringLiteral("Mitarbeiter")));
    m_vertrag.addField(lookupField(QStringLiteral("Verordnung_GueltigAb"), FieldType::Date, &m_verordnungen,
                                   QStringLiteral("Verordnung_ID"), QStringLiteral("Rezept_ID"),
                                   QStringLiteral("GueltigAb")));
    m_vertrag.addField(lookupField(QStringLiteral("Verordnung_DPW"), FieldType::Integer, &m_verordnungen,
                                   QStringLiteral("Verordnung_ID"), QStringLiteral("Rezept_ID"),
                                   QStringLiteral("DPW")));
    m_vertrag.addField(lookupField(QStringLiteral("Modellname_Modell"), FieldType::String, &m_modelle,
                                   QStringLiteral("VM_ID"), QStringLiteral("VM_ID"), QStringLiteral("Modellname")));
    m_vertrag.addField(lookupField(QStringLiteral("Modellname_Kurz"), FieldType::String, &m_modelle,
                                   QStringLiteral("VM_ID"), QStringLiteral("VM_ID"),
                                   QStringLiteral("AnzeigeTagesliste")));
    for (auto [name, result] :
         {std::pair{"Name_Dienstleister", "Dienstleister"}, std::pair{"Strasse_Dienstleister", "Strasse"},
          std::pair{"PLZ_Dienstleister", "PLZ"}, std::pair{"Ort_Dienstleister", "Ort"}})
        m_vertrag.addField(lookupField(QLatin1String(name), FieldType::String, &m_anbieter,
                                       QStringLiteral("Dienstleister_ID"), QStringLiteral("Dienstleister_ID"),
                                       QLatin1String(result)));
    for (auto [name, result] :
         {std::pair{"BLZ_Kunde", "BLZ"}, std::pair{"KTO_Kunde", "Kontonummer"}, std::pair{"KIH_Kunde", "Kontoinhaber"}})
        m_vertrag.addField(lookupField(QLatin1String(name), FieldType::String, &m_konten, QStringLiteral("BK_ID"),
                                       QStringLiteral("BK_ID"), QLatin1String(result)));
    for (const char* name :
         {"Modellname_Anzeige", "BLZ_Dienstleister", "KTO_Dienstleister", "KIH_Dienstleister", "Anrede_Kunde",
          "Titel_Kunde", "Namenszusatz_Kunde", "Vorname_Kunde", "Nachname_Kunde", "GebDat_Kunde", "Strasse_Kunde",
          "PLZ_Kunde", "Ort_Kunde", "TelFest_Kunde", "TelMobil_Kunde", "TelFax_Kunde", "Email_Kunde", "Laufzeit_Text"})
        m_vertrag.addField(QLatin1String(name), FieldType::String, 255, FieldKind::Calculated);
    m_vertrag.addField(QStringLiteral("AbgerechnetBis"), FieldType::Date, 0, FieldKind::Calculated);
    m_vertrag.OnCalcFields = [this](Dataset& row) { calcVertrag(row); };
    m_vertrag.BeforePost = [this](Dataset& row) { clearAuswahl(row); };
    m_vertrag.BeforeUpdateRecord = [this](Dataset& row, UpdateKind kind) {
        return kind == UpdateKind::Modify ? writeVertragRow(row) : true;
    };
    m_vertrag.AfterEdit = [this](Dataset&) {
        showLookupDefaults();
        markChanged();
    };
    m_vertrag.AfterCancel = [this](Dataset&) {
        UpdateTabCaption();
        showLookupDefaults();
    };
    connect(&m_vertrag, &Dataset::fieldChanged, this, [this](Field* field) {
        if (!field || m_filling)
            return;
        const QString name = field->fieldName();
        if (name == QLatin1String("GueltigAb"))
            UpdateTabCaption();
        if (name == QLatin1String("GueltigAb") || name == QLatin1String("GueltigBis") ||
            name == QLatin1String("ZahlungsIntervall"))
            UpdateAktuelleForderungen();
        if (name == QLatin1String("Dienstleister_ID"))
            loadDienstleisterKonten();
        if (name == QLatin1String("Verordnung_ID"))
            updateVerordnungGroup();
    });
}

void TFRAME_Vertrag_Default::calcVertrag(Dataset& row)
{
    auto set = [&row](const char* name, const QVariant& value) {
        row.fieldByName(QLatin1String(name)).setValue(value);
    };
    const QString modellname = text(row, "Modellname");
    set("Modellname_Anzeige", modellname.isEmpty() ? text(row, "Modellname_Modell") : modellname);
    const QString konto = text(row, "BK_ID_Dienstleister");
    for (auto [name, column] : {std::pair{"BLZ_Dienstleister", "BLZ"}, std::pair{"KTO_Dienstleister", "Kontonummer"},
                                std::pair{"KIH_Dienstleister", "Kontoinhaber"}})
        set(name, m_dlKonten.active() && !konto.isEmpty()
                      ? m_dlKonten.lookup(QStringLiteral("BK_ID"), {konto}, QLatin1String(column)).toString()
                      : QString());
    if (m_card) {
        for (auto [name, control] :
             {std::pair{"Anrede_Kunde", "DBLookupComboBox_Anrede"}, std::pair{"Titel_Kunde", "DBLookupComboBox_Titel"},
              std::pair{"Namenszusatz_Kunde", "DBEdit_Namenszusatz"}, std::pair{"Vorname_Kunde", "DBEdit_Vorname"},
              std::pair{"Nachname_Kunde", "DBEdit_Nachname"}, std::pair{"GebDat_Kunde", "DBEdit_Geburtsdatum"},
              std::pair{"Strasse_Kunde", "DBEdit_Strasse"}, std::pair{"PLZ_Kunde", "Edit_PlZ"},
              std::pair{"Ort_Kunde", "DBLookupComboBox_Ort"}})
            set(name, m_card->KundeControlText(QLatin1String(control)));
        for (auto [name, art] : {std::pair{"TelFest_Kunde", 1}, std::pair{"TelMobil_Kunde", 2},
                                 std::pair{"TelFax_Kunde", 7}, std::pair{"Email_Kunde", 3}}) {
            QString kontakt;
            for (const char* liste : {"ClientDataSet_TelFaxMo", "ClientDataSet_Internet"}) {
                Dataset* kontakte = m_card->KontaktListe(QLatin1String(liste));
                if (kontakt.isEmpty() && kontakte && kontakte->active())
                    kontakt =
                        kontakte->lookup(QStringLiteral("Kontaktart_ID"), {art}, QStringLiteral("Kontakt")).toString();
            }
            set(name, kontakt);
        }
    }
    set("AbgerechnetBis", m_abgerechnetBis.isValid() ? QVariant(m_abgerechnetBis) : QVariant());
    const int status = row.fieldByName(QStringLiteral("istFertig")).asInteger();
    QString statusText =
        VertragStatusText(status, row.fieldByName(QStringLiteral("GueltigAb")).asDate(), StatusTextStyle::Editor);
    if (status == vsLaeuft && !statusText.isEmpty() && !row.fieldByName(QStringLiteral("GueltigAb")).isNull() &&
        !text(row, "Laufzeit_VI").isEmpty())
        statusText += QStringLiteral(" (mit Verlängerung)");
    if (status == vsPausiert && !row.fieldByName(QStringLiteral("Laufzeit_PE")).isNull())
        statusText += QStringLiteral(" (bis ") +
                      row.fieldByName(QStringLiteral("Laufzeit_PE")).asDate().toString(QStringLiteral("dd.MM.yyyy")) +
                      u')';
    set("Laufzeit_Text", statusText);
}

void TFRAME_Vertrag_Default::clearAuswahl(Dataset& row)
{
    for (Field* field : row.fields()) {
        if (!field->isDataField() || field->dataType() != FieldType::String || field->asString() != kAuswahl)
            continue;
        field->required() ? field->setValue(QString()) : field->clear();
    }
}

bool TFRAME_Vertrag_Default::openList(Dataset& list, const QString& sql)
{
    list.close();
    list.setConnection(&Session().connection());
    list.setCommandText(sql);
    list.open();
    return list.active();
}

bool TFRAME_Vertrag_Default::LoadVertrag(const QString& kundenId, const QString& standort, const QString& vertragId)
{
    m_kundenId = kundenId;
    m_standortId = standort.toInt();
    m_vertragId = vertragId;
    updateWochentage();
    try {
        TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance();
        auto globalList = [lookup](Dataset& (TDM_GlobalLookup::*list)(), bool (TDM_GlobalLookup::*load)()) {
            return lookup && ((lookup->*list)().active() || (lookup->*load)());
        };
        const bool loaded =
            openList(m_modelle, VertragsmodelleSql()) && openList(m_katalog, VertragstypleistungenSql()) &&
            openList(m_anbieter, VertragAnbieterSql()) && openList(m_mitarbeiter, VertragMitarbeiterSql()) &&
            globalList(&TDM_GlobalLookup::ADOQuery_Vertrag_KostenGruende, &TDM_GlobalLookup::LoadKostenGruende) &&
            globalList(&TDM_GlobalLookup::ClientDataSet_Vertrag_Zahlungsintervall,
                       &TDM_GlobalLookup::LoadZahlungsintervalle) &&
            globalList(&TDM_GlobalLookup::ClientDataSet_Vertrag_AbrechnenAm, &TDM_GlobalLookup::LoadAbrechnenAm) &&
            m_endetMitVo.active() && m_basisdatenUi->DBComboBox_Einheiten->count() > 0 &&
            openList(m_verordnungen, VertragVerordnungenSql(kundenId, m_standortId)) &&
            openList(m_konten, KundeBankverbindungenSql(kundenId, m_standortId)) &&
            LoadVertragsKosten(vertragId, standort) && LoadVertragsleistungen(vertragId, standort) &&
            LoadBesuche(vertragId, standort);
        if (!loaded)
            return false;
        return openVertrag();
    } catch (const DataError& e) {
        ShowError(e.message());
        return false;
    }
}

void TFRAME_Vertrag_Default::BankverbindungenGeaendert()
{
    // "Konto:" offers the accounts the card shows; the contract's choice stays as it is.
    if (m_kundenId.isEmpty() || !m_konten.active())
        return;
    try {
        openList(m_konten, KundeBankverbindungenSql(m_kundenId, m_standortId));
    } catch (const DataError& e) {
        ShowError(e.message());
    }
}

bool TFRAME_Vertrag_Default::openVertrag()
{
    {
        const ScopedValue filling(m_filling, true);
        m_vertrag.close();
        m_vertrag.setConnection(&Session().connection());
        m_vertrag.setCommandText(VertragSql(m_kundenId, m_vertragId, m_standortId));
        m_vertrag.open();
        if (m_vertrag.recordCount() != 1)
            return false;
        alignLaufzeit();
        loadDienstleisterKonten();
    }
    showLookupDefaults();
    refreshVerwaltung();
    return m_vertrag.active() && m_vertrag.recordCount() == 1;
}

void TFRAME_Vertrag_Default::alignLaufzeit()
{
    const Dataset& v = m_vertrag;
    const bool abweichend =
        v.fieldByName(QStringLiteral("GueltigAb")).asDate() != v.fieldByName(QStringLiteral("Laufzeit_GA")).asDate() ||
        v.fieldByName(QStringLiteral("GueltigBis")).asDate() != v.fieldByName(QStringLiteral("Laufzeit_GB")).asDate() ||
        v.fieldByName(QStringLiteral("istFertig")).asInteger() !=
            v.fieldByName(QStringLiteral("Laufzeit_ST")).asString().toInt();
    if (!abweichend)
        return;
    {
        const ScopedValue loading(m_loading, true);
        m_vertrag.edit();
        auto copy = [this](const char* to, const char* from) {
            m_vertrag.fieldByName(QLatin1String(to)).setValue(m_vertrag.fieldByName(QLatin1String(from)).value());
        };
        copy("GueltigAb", "Laufzeit_GA");
        copy("GueltigBis", "Laufzeit_GB");
        const int status = m_vertrag.fieldByName(QStringLiteral("Laufzeit_ST")).asString().toInt();
        if (status != m_vertrag.fieldByName(QStringLiteral("istFertig")).asInteger()) {
            m_vertrag.fieldByName(QStringLiteral("istFertig")).setValue(status);
            if (status == vsAbgelaufen)
                copy("FertigDatum", "Laufzeit_ED");
        }
        m_vertrag.post();
        m_vertrag.applyUpdates();
        m_vertrag.close();
        m_vertrag.open();
    }
    ShowInfo(QStringLiteral("Die Laufzeitdaten wurden angepasst.\r\n"));
}

bool TFRAME_Vertrag_Default::writeVertragRow(Dataset& row)
{
    if (!m_loading)
        writeLaufzeitRow(row);
    QStringList fields;
    for (Field* field : row.fields()) {
        if (field->isDataField() && !kLaufzeitFelder.contains(field->fieldName()))
            fields << field->fieldName();
    }
    QString update = BuildUpdateSql(kVertraege, &row, fields);
    // The builder writes an empty text for NULL; a cleared pick (no provider, no prescription)
    // is stored as NULL unless the column requires a text.
    for (Field* field : row.fields()) {
        if (field->isDataField() && field->dataType() == FieldType::String && field->isNull() && !field->required())
            update.replace(QStringLiteral("\r\n") + field->fieldName() + QStringLiteral(" =") +
                               sqlfValue(*field, QVariant()) + QStringLiteral(" \r\n"),
                           QStringLiteral("\r\n") + field->fieldName() + QStringLiteral(" =NULL \r\n"));
    }
    if (!update.isEmpty())
        Session().connection().execute(update + BuildKeyWhere(kwStandortID | kwRezept_ID, &row));
    return true;
}

void TFRAME_Vertrag_Default::writeLaufzeitRow(Dataset& row)
{
    const bool geaendert = std::any_of(kLaufzeitAenderung.begin(), kLaufzeitAenderung.end(),
                                       [&row](const QString& name) { return !sameValue(row.fieldByName(name)); });
    if (!geaendert)
        return;
    const SessionContext session = Session();
    DbConnection& db = session.connection();
    const QDate heute = workstationToday();
    if (row.fieldByName(QStringLiteral("istFertig")).oldValue().toInt() == vsPausiert)
        SetLaufzeitPauseEnde(db, m_vertragId, m_standortId,
                             row.fieldByName(QStringLiteral("Laufzeit_ID")).oldValue().toInt(), heute);
    LaufzeitStand zeile;
    zeile.vertragId = m_vertragId;
    zeile.standortId = m_standortId;
    zeile.laufzeitId = kLaufzeitNaechste;
    zeile.status = row.fieldByName(QStringLiteral("istFertig")).asInteger();
    zeile.gueltigAb = row.fieldByName(QStringLiteral("GueltigAb")).asDate();
    zeile.gueltigBis = row.fieldByName(QStringLiteral("GueltigBis")).asDate();
    zeile.kuendigungIntervall = text(row, "Laufzeit_KI");
    zeile.verlaengerungIntervall = text(row, "Laufzeit_VI");
    zeile.pauseBeginn = row.fieldByName(QStringLiteral("Laufzeit_PB")).asDate();
    zeile.pauseEnde = row.fieldByName(QStringLiteral("Laufzeit_PE")).asDate();
    zeile.pauseGrund = text(row, "Laufzeit_PG");
    zeile.pauseModus = text(row, "Laufzeit_PM");
    zeile.pauseKommentar = text(row, "Laufzeit_PK");
    InsertVertragLaufzeit(db, zeile, heute, session.benutzerId);
}

void TFRAME_Vertrag_Default::showLookupDefaults()
{
    if (!m_vertrag.active() || m_vertrag.isEmpty() || !IsEditing(m_vertrag))
        return;
    // An unset provider, staff member or prescription shows the pseudo entry; it is never stored.
    for (const char* name : {"Dienstleister_ID", "Erfass_ID", "Verordnung_ID"}) {
        Field& field = m_vertrag.fieldByName(QLatin1String(name));
        if (field.isNull() || field.asString().trimmed().isEmpty()) {
            const ScopedValue filling(m_filling, true);
            field.setValue(kAuswahl);
        }
    }
}

void TFRAME_Vertrag_Default::loadDienstleisterKonten()
{
    if (!m_vertrag.active() || m_vertrag.isEmpty())
        return;
    const QString dienstleister = text(m_vertrag, "Dienstleister_ID");
    if (m_dlKonten.active() && dienstleister == m_dlKontenVon)
        return;
    openList(m_dlKonten, DienstleisterBankverbindungenSql(dienstleister));
    m_dlKontenVon = dienstleister;
}

void TFRAME_Vertrag_Default::UpdateTabCaption()
{
    if (!m_card)
        return;
    QString caption;
    if (m_vertrag.active() && !m_vertrag.isEmpty()) {
        caption = text(m_vertrag, "Modellname_Kurz");
        const Field& ab = m_vertrag.fieldByName(QStringLiteral("GueltigAb"));
        if (!ab.isNull())
            caption += QStringLiteral(" vom ") + ab.asDate().toString(QStringLiteral("dd.MM.yyyy"));
    }
    m_card->SetVertragTabCaption(this, caption);
}

// ---------------------------------------------------------------- saving and discarding

bool TFRAME_Vertrag_Default::SaveVertrag()
{
    if (!m_vertrag.active())
        return true;
    try {
        if (m_leistungen.active() && m_leistungen.isEmpty())
            ShowInfo(QStringLiteral("Für den Vertrag  ") + text(m_vertrag, "Modellname") +
                     QStringLiteral("\" wurden noch keine Leistungen zugewiesen"));
        m_leistungen.checkBrowseMode();
        // A cost row failing its checks ends the save after its own message.
        m_kosten.checkBrowseMode();
        if (!checkBesuch())
            return false;
        if (IsEditing(m_vertrag)) {
            m_vertrag.updateRecord();
            IsRecordModified(&m_vertrag) ? m_vertrag.post() : m_vertrag.cancel();
        }
    } catch (const AbortOperation&) {
        return false;
    }

    const SessionContext session = Session();
    const bool neuerBesuch = m_besucheEdit.active() && m_besucheEdit.changeCount() > 0;
    // The id of a new visit is reserved before the transaction and given back after it.
    const ScopeGuard release([this, session] {
        if (!m_reservedVisitId.isEmpty())
            session.unlockRecord(QStringLiteral("tab_besuchsverlauf"), m_reservedVisitId, m_standortId);
        m_reservedVisitId.clear();
    });
    if (m_besucheEdit.updateStatus() == UpdateStatus::Inserted && neuerBesuch) {
        m_reservedVisitId = session.nextRecordId(QStringLiteral("tab_besuchsverlauf"), QStringLiteral("BV"));
        if (m_reservedVisitId.isEmpty()) {
            ShowError(QStringLiteral("Es konnte keine neue Nummer für den Besuch vergeben werden."));
            return false;
        }
        const ScopedValue filling(m_filling, true);
        m_besucheEdit.edit();
        m_besucheEdit.fieldByName(QStringLiteral("Verlauf_ID")).setValue(m_reservedVisitId);
        m_besucheEdit.post();
    }
    try {
        Transaction transaction(session.connection());
        m_leistungen.applyUpdates();
        m_kosten.applyUpdates();
        if (m_besucheEdit.active())
            m_besucheEdit.applyUpdates();
        m_vertrag.applyUpdates();
        transaction.commit();
    } catch (const DataError& e) {
        // Nothing was written: every change stays pending for another try.
        ShowError(e.message());
        return false;
    }
    try {
        if (neuerBesuch)
            (void)LoadBesuche(m_vertragId, QString::number(m_standortId));
        // Read again: the new current run-time row, and what other desks saved meanwhile.
        (void)openVertrag();
        UpdateTabCaption();
    } catch (const DataError& e) {
        ShowError(e.message());
    }
    refreshLeistungDetails();
    refreshVerwaltung();
    return true;
}

void TFRAME_Vertrag_Default::ReloadVertrag()
{
    (void)reload();
}

bool TFRAME_Vertrag_Default::reload()
{
    if (!m_card || !m_card->KundeDataChanged())
        return true;
    const ScopedValue filling(m_filling, true);
    for (Dataset* dataset : {&m_vertrag, &m_leistungen, &m_kosten, &m_besucheEdit}) {
        if (dataset->active() && IsEditing(*dataset))
            dataset->cancel();
    }
    bool ok = false;
    try {
        const QString standort = QString::number(m_standortId);
        ok = LoadVertragsKosten(m_vertragId, standort) && LoadVertragsleistungen(m_vertragId, standort) &&
             LoadBesuche(m_vertragId, standort);
        if (m_vertrag.active()) {
            m_vertrag.cancelUpdates();
            m_vertrag.first();
        }
    } catch (const DataError& e) {
        ShowError(e.message());
        ok = false;
    }
    UpdateTabCaption();
    refreshVerwaltung();
    UpdateLeistungsBoxen();
    showLookupDefaults();
    return ok;
}

// ---------------------------------------------------------------- pages

void TFRAME_Vertrag_Default::setUpPages()
{
    m_ui->setupUi(this);
    TZorvDevTabsControl* tabs = m_ui->TabSet_Vertrag_Default;
    QStackedWidget* pages = m_ui->PageControl_Vertrag;

    m_endetMitVo.addField(QStringLiteral("Beendigung_Am"), FieldType::Integer);
    m_endetMitVo.addField(QStringLiteral("AnzeigeText"), FieldType::String, 10);
    m_endetMitVo.setReadOnly(false);
    m_endetMitVo.createDataSet();
    for (int value = 0; value <= 32; value = value == 0 ? 2 : value + 1) {
        m_endetMitVo.append();
        m_endetMitVo.fieldByName(QStringLiteral("Beendigung_Am")).setValue(value);
        m_endetMitVo.fieldByName(QStringLiteral("AnzeigeText"))
            .setValue(value == 0 ? QStringLiteral(" ---") : QString::asprintf(" %2.2d.", value - 1));
        m_endetMitVo.post();
    }
    m_endetMitVo.first();
    m_endetMitVo.setReadOnly(true);

    const std::pair<const char*, QWidget*> seiten[] = {{"Basisdaten", buildLeistungenPage()},
                                                       {"Besuchsverlauf", buildBesuchePage()},
                                                       {"Verwaltung", buildVerwaltungPage()},
                                                       {"Kalkulation", buildKostenPage()}};
    for (const auto& [caption, page] : seiten) {
        m_pageCaptions << QString::fromUtf8(caption);
        pages->addWidget(page);
        tabs->AddTab(QString::fromUtf8(caption), true);
    }
    tabs->OnBeforeChange = [pages](QObject*, int index, bool& allow) { allow = index != pages->currentIndex(); };
    tabs->OnChange = [this, pages](QObject*, int index) {
        pages->setCurrentIndex(index);
        switch (index) {
        case 0:
            refreshLeistungDetails();
            break;
        case 1:
            UpdateLeistungsBoxen();
            if (IsEditing(m_besucheEdit))
                m_besuchsverlaufUi->DBMemo_BvBemerkung->setFocus();
            break;
        case 2:
            refreshVerwaltung();
            break;
        default:
            if (IsEditing(m_kosten))
                m_kalkulationUi->DBGrid_Vertragskosten->setFocus();
            break;
        }
    };
    tabs->SetTabIndex(0);
}

void TFRAME_Vertrag_Default::ShowPage(const QString& caption)
{
    const int index = static_cast<int>(m_pageCaptions.indexOf(caption));
    if (index >= 0 && index != m_ui->PageControl_Vertrag->currentIndex())
        m_ui->TabSet_Vertrag_Default->SetTabIndex(index);
}

TZorvDevTabsControl* TFRAME_Vertrag_Default::TabSet_Vertrag_Default() const
{
    return m_ui->TabSet_Vertrag_Default;
}

// The resources of a static library are registered by hand, outside any namespace.
static void InitContractEditorReports()
{
    Q_INIT_RESOURCE(contract_editor_reports);
}

std::vector<PrescriptionReportText> TFRAME_Vertrag_Default::BuiltInReports() const
{
    InitContractEditorReports();
    QFile file(QStringLiteral(":/contracts/editor/vertragsblatt.xml"));
    const QString definition = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    return {
        {QStringLiteral("Vertragsblatt"), QStringLiteral("Daten des Vertrags mit Leistungen und Kosten"), definition}};
}

// ---------------------------------------------------------------- factory

ContractFrame* VertragFrameFactory::CreateVertragFrame(QWidget* owner)
{
    auto* card = dynamic_cast<ContractFrameOwner*>(owner);
    if (!card) {
        ShowError(QStringLiteral("Owner von TFRAME_Rezept muss TFRAME_Kundenstammdaten sein!"));
        return nullptr;
    }
    return new TFRAME_Vertrag_Default(owner, card, 0);
}

VertragFrameFactory& VertragFrameFactory::instance()
{
    static VertragFrameFactory factory;
    return factory;
}
