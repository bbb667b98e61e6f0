// The card's lists of prescriptions, contracts and course assignments (the overview pages of the
// sheets "Rezepte" and "Verträge", and the course container of the master-data sheet), its menus,
// what the prescription and contract frames ask of it, and the compact customer headers.
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

#include "customers/card/card_tab_host.h"
#include "customers/card/contracts_overview.h"
#include "customers/card/courses_pages.h"
#include "customers/card/customer_card.h"
#include "customers/card/customer_kompakt.h"
#include "customers/card/customer_places.h"
#include "customers/card/prescriptions_overview.h"
#include "customers/card/service_tab_rules.h"
#include "customers/card/service_tabs.h"
#include "customers/record/customer_display.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/field.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "ui_customer_card.h"
#include "ui_master_sheet.h"

// Builds the overview and course pages, reads their data for the loaded customer and passes the
// requests of the frames on to the object in charge. SetupListSheets must run first: the other
// methods use m_rezepte, m_vertraege, m_kurse and m_serviceTabs without testing them.
// Prescriptions and contracts are read late, when their sheet comes to the front, while course
// assignments are read by LoadListSheets. ReloadListSheets repeats just the reads that have
// already happened. The prescription and contract loads take the site from the session, so their
// callers pass a customer id alone.
void TFRAME_Kundenstammdaten_ZorvDevCtrl::SetupListSheets()
{
    m_ui->TabSet_Rezepte->addTab(QStringLiteral("Rezeptübersicht"));
    m_rezepte = new CustomerPrescriptionsOverview(*this, m_ui->PageControl_Rezepte);
    m_ui->PageControl_Rezepte->addWidget(m_rezepte);
    m_ui->TabSet_Vertraege->addTab(QStringLiteral("Übersicht Verträge"));
    m_vertraege = new CustomerContractsOverview(*this, m_ui->PageControl_Vertraege);
    m_ui->PageControl_Vertraege->addWidget(m_vertraege);
    m_kurse = new CustomerCoursesPages(*this, m_master->TabSet_Kurse, m_master->PageControl_Kurse);
    m_serviceTabs = new CustomerServiceTabs(*this, *m_ui);

    // The compact header of a sheet appears when the sheet is first shown.
    connect(m_ui->PageControl_Kunde, &QTabWidget::currentChanged, this, [this](int index) {
        QWidget* sheet = m_ui->PageControl_Kunde->widget(index);
        // Pairs a sheet with the grid that takes its header; a sheet missing from this table
        // matches nothing and stays without one.
        const std::pair<QWidget*, QGridLayout*> sheets[] = {
            {m_ui->TabSheet_Rezepte, m_ui->GridPanel_Rezepte},
            {m_ui->TabSheet_Vertraege, m_ui->GridPanel_Vertraege},
            {m_ui->TabSheet_Anamnese, m_ui->GridPanel_Anamnese},
            {m_ui->TabSheet_Dokumente, m_ui->GridPanel_Dokumente},
            {m_ui->TabSheet_Etiketten, m_ui->GridPanel_Etiketten},
        };
        for (const auto& [candidate, grid] : sheets) {
            if (candidate == sheet)
                AddKundeKompakt(sheet, grid);
        }
    });

    // The lists of a sheet are read when it is first shown for a stored customer.
    connect(m_ui->PageControl_Kunde, &QTabWidget::currentChanged, this, [this](int index) {
        RunAtScreenBoundary([&] {
            // Qt calls slots in the order of connection, so the header handler above has run
            // before a list is read here.
            QWidget* sheet = m_ui->PageControl_Kunde->widget(index);
            // A customer not yet stored has no lists to read. Returning leaves the overviews
            // unread, so a later switch to the sheet tries again.
            if (m_newKunde || !m_kunde->active())
                return;
            // Loaded() keeps a second visit to the sheet from querying again; fresh rows come
            // through ReloadListSheets.
            if (sheet == m_ui->TabSheet_Rezepte && !m_rezepte->Loaded())
                (void)LoadKundeRezepte(KundenID());
            else if (sheet == m_ui->TabSheet_Vertraege && !m_vertraege->Loaded())
                (void)LoadKundeVertraege(KundenID());
        });
    });
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::LoadListSheets()
{
    // Without the courses flag no query is sent, but the dataset is closed so that assignments of
    // the customer shown before do not stay on the page.
    if (m_counters.courses)
        (void)LoadKurszuordnungen(KundenID(), Session().standort);
    else
        m_kurse->ADOQuery_Kurszuordnungen().close();
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::ReloadListSheets()
{
    // An open dataset is the sign that course dates were read; the two overviews answer the same
    // question with Loaded().
    if (m_kurse->ADOQuery_Kurstermine().active())
        ReloadKurstermine();
    if (m_rezepte->Loaded())
        (void)LoadKundeRezepte(KundenID());
    if (m_vertraege->Loaded())
        (void)LoadKundeVertraege(KundenID());
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::AddListReportDataSets()
{
    m_kurse->PrepareReports();
    AddReportDataSet(QStringLiteral("Kurszuordnungen"), &m_kurse->ADOQuery_Kurszuordnungen());
    AddReportDataSet(QStringLiteral("Kurstermine"), &m_kurse->ADOQuery_Kurstermine());
}

// Returns the result of the overview's own load. The sheet handler and ReloadListSheets drop it,
// so a false result does not stop them.
bool TFRAME_Kundenstammdaten_ZorvDevCtrl::LoadKundeRezepte(const QString& kundenId)
{
    return m_rezepte->Load(kundenId, Session().standort);
}

bool TFRAME_Kundenstammdaten_ZorvDevCtrl::LoadKundeVertraege(const QString& kundenId)
{
    return m_vertraege->Load(kundenId, Session().standort);
}

bool TFRAME_Kundenstammdaten_ZorvDevCtrl::ReaktiviereRezept(const QString& rezeptId, int rezeptArtId)
{
    return m_rezepte->Reaktiviere(rezeptId, rezeptArtId, Session().standort);
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::DeleteVertrag(Dataset& list)
{
    m_vertraege->DeleteVertrag(list);
}

// Unlike the prescription and contract loads, this one takes the site from its caller;
// LoadListSheets passes that of the session.
bool TFRAME_Kundenstammdaten_ZorvDevCtrl::LoadKurszuordnungen(const QString& kundenId, int standort)
{
    return m_kurse->LoadKurszuordnungen(kundenId, standort);
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::ReloadKurszuordnungen()
{
    m_kurse->ReloadKurszuordnungen();
}

bool TFRAME_Kundenstammdaten_ZorvDevCtrl::LoadKurstermine(const QString& kundenId, int standort, const QDate& from,
                                                          const QDate& to)
{
    return m_kurse->LoadKurstermine(kundenId, standort, from, to);
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::ReloadKurstermine()
{
    m_kurse->ReloadKurstermine();
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::DeleteKurszuordnung(const QString& kundenId, const QString& rkvId,
                                                              const QDate& gueltigAb, const QString& serienId,
                                                              int standortId)
{
    m_kurse->DeleteKurszuordnung(kundenId, rkvId, gueltigAb, serienId, standortId);
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::OpenKurszuweisung(const QString& rezeptId, const QString& kundenId,
                                                            int standortId, const QString& rezeptArtId)
{
    m_kurse->OpenKurszuweisung(rezeptId, kundenId, standortId, rezeptArtId);
}

// Both menus are cleared before they are filled, so a second call does not double the entries.
void TFRAME_Kundenstammdaten_ZorvDevCtrl::BuildMenus()
{
    // A null name stands for a separator. A name without a registered action is left out, so a
    // menu can be shorter than its list.
    const auto add = [this](QMenu* menu, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (!name)
                menu->addSeparator();
            else if (QAction* action = Action(QLatin1String(name)))
                menu->addAction(action);
        }
    };
    QMenu* menuNew = PopupMenu_ToolButton_Neu();
    menuNew->clear();
    add(menuNew, {"Action_Neu_Kontakt", "Action_Neu_Kontodaten", nullptr, "Action_Dokument_Add", nullptr,
                  "Action_Neu_Anamnese", nullptr, "Action_Neu_Bemerkung", nullptr, "Action_Neu_Rezept",
                  "Action_Neu_Vertrag", nullptr, "Action_Write_Kundenkarte"});
    QMenu* context = PopupMenu_Frame_Context();
    context->clear();
    add(context, {"Action_Neu_Bemerkung", "Action_Neu_Kontakt", nullptr, "Action_SetKassenNummerActiveRezept", nullptr,
                  "Action_VO_Reaktivieren", "Action_Rezept_Duplikation", nullptr, "Action_Load_DLGKuzu",
                  "Action_Delete_Kuzu", nullptr, "Action_CloseActiveRezept", nullptr, "Action_VO_Belegnummer_drucken",
                  nullptr, "Action_Dokument_Info", "Action_DokumentArchiv"});
}

// ---- prescription and contract tabs

bool TFRAME_Kundenstammdaten_ZorvDevCtrl::OpenVertragFrame(const QString& kundenId, const QString& vertragId)
{
    return m_serviceTabs->OpenVertragFrame(kundenId, vertragId);
}

PrescriptionFrame* TFRAME_Kundenstammdaten_ZorvDevCtrl::ActiveRezeptFrame() const
{
    return m_serviceTabs->ActiveRezeptFrame();
}

ContractFrame* TFRAME_Kundenstammdaten_ZorvDevCtrl::VertragFrame(const QString& vertragId) const
{
    return m_serviceTabs->VertragFrame(vertragId);
}

// Hands out a mutable reference although the method is const: callers can add, close or rename
// tabs through it.
CardTabHost& TFRAME_Kundenstammdaten_ZorvDevCtrl::RezeptTabs() const
{
    return m_serviceTabs->RezeptTabs();
}

CardTabHost& TFRAME_Kundenstammdaten_ZorvDevCtrl::VertragTabs() const
{
    return m_serviceTabs->VertragTabs();
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::CloseActiveRezept()
{
    m_serviceTabs->CloseActiveRezept();
}

// Loads the customer first and then opens the record. False can therefore also mean that the
// customer is on the card but the tab could not be opened.
bool TFRAME_Kundenstammdaten_ZorvDevCtrl::LoadKundeRKV(const QString& kundenId, const QString& rkvId)
{
    const bool loaded = LoadKunde(kundenId);
    if (!loaded || rkvId.isEmpty())
        return loaded;
    ValidateRecordKey(rkvId);
    switch (RkvTargetOf(rkvId).kind) {
    case RkvTarget::Rezept:
        return m_serviceTabs->OpenRezeptById(rkvId);
    // The contract list is read ahead of the tab, and its result is ignored: a failed read does
    // not keep the contract from opening.
    case RkvTarget::Vertrag:
        (void)LoadKundeVertraege(kundenId);
        return m_serviceTabs->OpenVertragFrame(kundenId, rkvId);
    // An id that is neither a prescription nor a contract opens no tab, yet the call returns true
    // because the customer was loaded.
    case RkvTarget::None:
        break;
    }
    return loaded;
}

// ---- owner sides

void TFRAME_Kundenstammdaten_ZorvDevCtrl::OwnerExtRefresh()
{
    ExtRefreshExecute();
}

// The first name is kept in Name_1 and the last name in Name_2. A closed dataset gives an empty
// string instead of a field access.
QString TFRAME_Kundenstammdaten_ZorvDevCtrl::KundeVorname() const
{
    return m_kunde->active() ? m_kunde->fieldByName(QStringLiteral("Name_1")).asString() : QString();
}

QString TFRAME_Kundenstammdaten_ZorvDevCtrl::KundeNachname() const
{
    return m_kunde->active() ? m_kunde->fieldByName(QStringLiteral("Name_2")).asString() : QString();
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::SetVertragTabCaption(QWidget* frame, const QString& caption)
{
    VertragTabs().SetCaption(VertragTabs().IndexOf(frame), caption);
}

// Searches the card's child widgets at any depth by object name and returns the text as displayed,
// so a date comes in the format of its editor. An unknown name or another widget type falls
// through the casts to an empty string.
QString TFRAME_Kundenstammdaten_ZorvDevCtrl::KundeControlText(const QString& controlName) const
{
    const QWidget* control = findChild<QWidget*>(controlName);
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (const auto* box = qobject_cast<const QComboBox*>(control))
        return box->currentText();
    if (const auto* date = qobject_cast<const QDateEdit*>(control))
        return date->text();
    return {};
}

Dataset* TFRAME_Kundenstammdaten_ZorvDevCtrl::KontaktListe(const QString& datasetName)
{
    if (datasetName == QLatin1String("ClientDataSet_TelFaxMo"))
        return m_telFaxMo;
    if (datasetName == QLatin1String("ClientDataSet_Internet"))
        return m_internet;
    return nullptr;
}

// ---- compact headers

QString TFRAME_Kundenstammdaten_ZorvDevCtrl::PersonText() const
{
    // An open dataset without rows counts as not loaded, and KundePersonLine is told so by the
    // flag.
    const bool loaded = m_kunde->active() && !m_kunde->isEmpty();
    return KundePersonLine(KundeNachname(), KundeVorname(), loaded);
}

QString TFRAME_Kundenstammdaten_ZorvDevCtrl::AddressText() const
{
    return m_places->AddressText();
}

// The header's name is the sheet's name plus "_NKF". KundeKompakt finds it by that name on the
// next visit, so a sheet gets one header however often it is shown.
void TFRAME_Kundenstammdaten_ZorvDevCtrl::AddKundeKompakt(QWidget* sheet, QGridLayout* grid)
{
    const QString name = sheet->objectName() + QStringLiteral("_NKF");
    if (!KundeKompakt(sheet->objectName())) {
        auto* header = new TFRAME_Kunde_Kompakt(sheet);
        header->setObjectName(name);
        grid->addWidget(header, 0, 0);
        m_kompakte.emplace_back(header);
    }
    // Runs for an existing header too, so a sheet shown again has the current customer.
    RefreshKundeKompakt();
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::RefreshKundeKompakt()
{
    if (m_newKunde)
        return;
    const QString person = PersonText();
    const QString anschrift = AddressText();
    for (const QPointer<TFRAME_Kunde_Kompakt>& header : m_kompakte) {
        // The pointer turns null when a header is destroyed together with its sheet; such entries
        // are passed over.
        if (header)
            header->SetKunde(person, anschrift);
    }
}

TFRAME_Kunde_Kompakt* TFRAME_Kundenstammdaten_ZorvDevCtrl::KundeKompakt(const QString& sheetName) const
{
    return findChild<TFRAME_Kunde_Kompakt*>(sheetName + QStringLiteral("_NKF"));
}
