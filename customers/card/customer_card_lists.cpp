// The card's lists of prescriptions, contracts and course assignments (the overview pages of the
// sheets "Rezepte" and "Verträge", and the course container of the master-data sheet).
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

#include "customers/card/contracts_overview.h"
#include "customers/card/courses_pages.h"
#include "customers/card/customer_card.h"
#include "customers/card/prescriptions_overview.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "ui_customer_card.h"
#include "ui_master_sheet.h"

void TFRAME_Kundenstammdaten_ZorvDevCtrl::SetupListSheets()
{
    m_ui->TabSet_Rezepte->addTab(QStringLiteral("Rezeptübersicht"));
    m_rezepte = new CustomerPrescriptionsOverview(*this, m_ui->PageControl_Rezepte);
    m_ui->PageControl_Rezepte->addWidget(m_rezepte);
    m_ui->TabSet_Vertraege->addTab(QStringLiteral("Übersicht Verträge"));
    m_vertraege = new CustomerContractsOverview(*this, m_ui->PageControl_Vertraege);
    m_ui->PageControl_Vertraege->addWidget(m_vertraege);
    m_kurse = new CustomerCoursesPages(*this, m_master->TabSet_Kurse, m_master->PageControl_Kurse);
    SetupServiceTabs();

    // The lists of a sheet are read when it is first shown for a stored customer.
    connect(m_ui->PageControl_Kunde, &QTabWidget::currentChanged, this, [this](int index) {
        RunAtScreenBoundary([&] {
            QWidget* sheet = m_ui->PageControl_Kunde->widget(index);
            if (m_newKunde || !m_kunde->active())
                return;
            if (sheet == m_ui->TabSheet_Rezepte && !m_rezepte->Loaded())
                (void)LoadKundeRezepte(KundenID());
            else if (sheet == m_ui->TabSheet_Vertraege && !m_vertraege->Loaded())
                (void)LoadKundeVertraege(KundenID());
        });
    });
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::LoadListSheets()
{
    if (m_counters.courses)
        (void)LoadKurszuordnungen(KundenID(), Session().standort);
    else
        m_kurse->ADOQuery_Kurszuordnungen().close();
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::ReloadListSheets()
{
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
