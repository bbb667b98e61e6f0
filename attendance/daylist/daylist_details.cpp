// The customer details above the day list: address, insurance-card validity and the tabs of open
// remarks, contacts and open services of the current row's customer.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

#include "attendance/common/attendance_grid.h"
#include "attendance/daylist/daylist_frame.h"
#include "attendance/daylist/daylist_rules.h"
#include "attendance/daylist/daylist_sql.h"
#include "attendance/remarks/remarks_sql.h"
#include "components/grid/db_grid.h"
#include "components/panels/chevron_panel.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/questions.h"
#include "data/dataset/dataset.h"
#include "data/domain/domain_records.h"
#include "data/domain/domain_sql.h"
#include "data/domain/prescription_kinds.h"
#include "data/session/global_lookup.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"
#include "ui_daylist_frame.h"

namespace {

// The Kontaktart_ID of a contact whose text can be mailed to. The blue underline in the contacts
// grid and the check in MailToContact both compare with it, so a contact that looks like a link is
// one the double click acts on.
constexpr int EMailKind = 3;

// Returns an empty menu that the grid owns, for the caller to fill. The signal's position is in
// viewport coordinates, so it is mapped through the viewport; mapping through the grid itself
// would shift the menu by the header's size. The connection ends when `owner` is destroyed.
QMenu* popupOn(TZorvDevDbGrid* grid, QObject* owner, const char* name)
{
    auto* menu = new QMenu(grid);
    menu->setObjectName(QLatin1String(name));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, owner,
                     [menu, grid](const QPoint& pos) { menu->popup(grid->viewport()->mapToGlobal(pos)); });
    return menu;
}

} // namespace

void TFRAME_TAGESLISTE::setUpDetails()
{
    m_details->setObjectName(QStringLiteral("ClientDataSet_Details"));
    m_remarks->setObjectName(QStringLiteral("ClientDataSet_Bemerkungen"));
    m_contacts->setObjectName(QStringLiteral("ClientDataSet_Kontakte"));
    m_services->setObjectName(QStringLiteral("ClientDataSet_Leistungen"));
    for (Dataset* d : {m_details, m_remarks, m_contacts, m_services})
        d->setReadOnly(true);
    // This field is not part of the query's result; OnCalcFields below fills it from DPZ_Art, DPZ,
    // Zaehler and RestTotal, which the query must therefore deliver.
    m_services->addField(QStringLiteral("Durchfuehrung"), FieldType::String, 64, FieldKind::Calculated);
    m_services->OnCalcFields = [this](Dataset& d) {
        const QString kind = d.fieldByName(QStringLiteral("DPZ_Art")).asString();
        d.fieldByName(QStringLiteral("Durchfuehrung"))
            .setValue(DurchfuehrungText(kind, d.fieldByName(QStringLiteral("DPZ")).asInteger(),
                                        d.fieldByName(QStringLiteral("Zaehler")).asInteger(),
                                        d.fieldByName(QStringLiteral("RestTotal")).asInteger(), intervalWords(kind)));
    };

    TZorvDevChevronPanel* panel = m_ui->ZorvDevChevronPanel_Details;
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    panel->SetExpandHeight(170);
    // A folded panel reads no details, so unfolding has to fetch them for the current row.
    panel->OnExpand = [this](QObject*) { RunAtScreenBoundary([this] { LoadCustomerDetails(); }); };
    panel->hide();
    connect(m_ui->TabControl_Details, &QTabWidget::currentChanged, this,
            [this] { RunAtScreenBoundary([this] { LoadCustomerDetails(); }); });

    TZorvDevDbGrid* remarks = m_ui->ZorvDevDbGrid_Bemerkungen;
    SetUpAttendanceGrid(remarks, m_remarks,
                        {{QStringLiteral("Faellig"), QStringLiteral("Fällig am"), 72},
                         {QStringLiteral("Bemerkung"), QStringLiteral("Bemerkung"), 300}});
    QMenu* remarksMenu = popupOn(remarks, this, "PopupMenu_Bemerkungen");
    remarksMenu->addAction(QStringLiteral("als erledigt kennzeichnen"), this,
                           [this] { RunAtScreenBoundary([this] { MarkRemarkDone(); }); });
    remarksMenu->addAction(QStringLiteral("Bemerkungen öffnen"), this,
                           [this] { RunAtScreenBoundary([this] { ShowKundenBemerkungen(); }); });

    TZorvDevDbGrid* contacts = m_ui->ZorvDevDbGrid_Kontakte;
    SetUpAttendanceGrid(contacts, m_contacts,
                        {{QStringLiteral("KontaktArt"), QStringLiteral("Kontaktart"), 120},
                         {QStringLiteral("Kontakt"), QStringLiteral("Kontakt"), 200},
                         {QStringLiteral("Bemerkungen"), QStringLiteral("Bemerkungen"), 200}});
    SetAttendanceCellStyle(contacts, [](TZorvDevDbGrid& grid, const TZorvDevColumn& column, TGridCanvas& canvas) {
        if (column.FieldName() == QLatin1String("Kontakt") &&
            grid.DrawingValue(QStringLiteral("Kontaktart_ID")).toInt() == EMailKind) {
            canvas.FontColor = Qt::blue;
            canvas.Font.setUnderline(true);
        }
    });
    contacts->OnCellDblClick = [this](TZorvDevColumn* column) {
        if (column && column->FieldName() == QLatin1String("Kontakt"))
            RunAtScreenBoundary([this] { MailToContact(); });
    };

    TZorvDevDbGrid* services = m_ui->ZorvDevDbGrid_Leistungen;
    SetUpAttendanceGrid(services, m_services,
                        {{QStringLiteral("Leistungen"), QStringLiteral("Leistungen"), 160},
                         {QStringLiteral("Durchfuehrung"), QStringLiteral("Durchführung"), 220},
                         {QStringLiteral("VRE"), QStringLiteral("VRE"), 40},
                         {QStringLiteral("GueltigBis"), QStringLiteral("Gültig bis"), 80}});
    SetAttendanceCellStyle(services, [this](TZorvDevDbGrid& grid, const TZorvDevColumn& column, TGridCanvas& canvas) {
        const QString field = column.FieldName();
        const int kind = grid.DrawingValue(QStringLiteral("RezeptArtID")).toInt();
        if (field == QLatin1String("GueltigBis") && m_details->active() && !m_details->isEmpty()) {
            const QDate bis = grid.DrawingValue(QStringLiteral("GueltigBis")).toDate();
            const QDate heute = m_details->fieldByName(QStringLiteral("Heute")).asDate();
            // The date turns red once it lies more than one month before Heute: with Heute on 15
            // May the limit is 15 April, so 14 April is red and 15 April is not.
            if (bis.isValid() && bis < heute.addMonths(-1))
                canvas.FontColor = Qt::red;
        }
        if (field == QLatin1String("VRE")) {
            // Text in the background's colour makes the cell look empty though the value is still
            // there. For the kinds IsRehaKind accepts, 5 is red and 6 keeps the normal colour.
            if (kind == 0)
                canvas.FontColor = canvas.Brush; // no remainder for a contract service
            else if (IsRehaKind(kind) && grid.DrawingValue(QStringLiteral("VRE")).toInt() <= 5)
                canvas.FontColor = Qt::red;
        }
    });
    services->OnCellDblClick = [this](TZorvDevColumn*) {
        if (QApplication::keyboardModifiers() & Qt::ControlModifier)
            RunAtScreenBoundary([this] { OpenService(); });
    };
    QMenu* servicesMenu = popupOn(services, this, "PopupMenu_Leistungen");
    servicesMenu->addAction(QStringLiteral("Besuchshistorie"), this,
                            [this] { RunAtScreenBoundary([this] { ShowBesuchshistorie(); }); });
}

QString TFRAME_TAGESLISTE::intervalWords(const QString& dpzArt)
{
    // The unit words are read once and kept.
    if (m_intervalWords.isEmpty()) {
        const SqlRows rows = Session().connection().select(SqlIntervalWords());
        for (const QVariantList& row : rows.rows)
            m_intervalWords.insert(row.value(0).toString(), row.value(1).toString());
        // A select without rows would leave the map empty, and later calls would query again, even
        // once for each calculated row. The entry under the empty key marks the words as read; a
        // kind that is not in the map still yields an empty string.
        if (m_intervalWords.isEmpty())
            m_intervalWords.insert(QString(), QString());
    }
    return m_intervalWords.value(dpzArt);
}

void TFRAME_TAGESLISTE::clearDetails()
{
    // The datasets of the tabs stay open here. LoadRemarks depends on that, since it can keep the
    // remarks already read for the same customer.
    m_details->close();
    m_ui->Label_VKGueltig->clear();
    m_ui->Label_Strasse->clear();
    m_ui->Label_Ort->clear();
}

QString TFRAME_TAGESLISTE::DetailsText() const
{
    return QStringList{m_ui->Label_VKGueltig->text(), m_ui->Label_Strasse->text(), m_ui->Label_Ort->text()}.join(u'|');
}

void TFRAME_TAGESLISTE::LoadCustomerDetails()
{
    // Row changes, the panel, the tabs and the end of a load all call this, so it decides itself
    // whether to read. During a load, a report or a suppressed scroll the current row moves
    // without the user having chosen it, and a query for each such row would be wasted.
    if (!m_loaded || m_loading || m_suppressDetails > 0 || m_printing || !m_rows->active())
        return;
    TZorvDevChevronPanel* panel = m_ui->ZorvDevChevronPanel_Details;
    if (m_rows->isEmpty() && m_rows->state() == DatasetState::Browse) {
        panel->hide();
        clearDetails();
        return;
    }
    panel->show();
    // The name is set before the check for a folded panel, so the header follows the row without a
    // query.
    panel->SetCaption(current("Anrede") + u' ' + current("Kunde"));
    clearDetails();
    if (!panel->Expanded())
        return;
    // On false the labels stay blank, as clearDetails has run above, and the tabs are not read.
    if (!openDetails(current("Kunden_ID")))
        return;
    const ValidityText validity = VKGueltigShow(m_details->fieldByName(QStringLiteral("AnzRez")).asInteger(),
                                                m_details->fieldByName(QStringLiteral("VKGueltig")).asString(),
                                                m_details->fieldByName(QStringLiteral("Heute")).asDate());
    m_ui->Label_VKGueltig->setText(validity.text);
    m_ui->Label_VKGueltig->setStyleSheet(validity.red ? QStringLiteral("color: red;") : QString());
    m_ui->Label_Strasse->setText(m_details->fieldByName(QStringLiteral("Strasse")).asString());
    const int ortId = m_details->fieldByName(QStringLiteral("Ort_ID")).asInteger();
    QString ort = QStringLiteral("- kein Ort angegeben -");
    // Ort_ID 0 stands for no place. The text set above also stays when the global lookup does not
    // exist; otherwise the label shows PLZ, a space and Ort.
    if (ortId != 0) {
        if (TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance()) {
            Dataset& places = lookup->ADOQuery_Orte();
            ort = places.lookup(QStringLiteral("Ort_ID"), {ortId}, QStringLiteral("PLZ")).toString() + u' ' +
                  places.lookup(QStringLiteral("Ort_ID"), {ortId}, QStringLiteral("Ort")).toString();
        }
    }
    m_ui->Label_Ort->setText(ort);
    switch (m_ui->TabControl_Details->currentIndex()) {
    case 0:
        LoadRemarks(false);
        break;
    case 1:
        LoadContacts();
        break;
    case 2:
        LoadServices();
        break;
    default:
        break;
    }
}

// Makes the customer's row current in m_details and tells whether that worked. During a load that
// appends, m_query is still open and may hold the details, which saves a query; LoadDayList closes
// it afterwards, so a later call goes to the database.
bool TFRAME_TAGESLISTE::openDetails(const QString& kundenId)
{
    // The rows a load has just appended carry their customer's details.
    const QString detailsOf = QStringLiteral("DetailsOf");
    if (m_query->active() && m_query->findField(detailsOf) && m_query->locate(detailsOf, kundenId)) {
        m_details->cloneCursor(*m_query);
        // The locate above moved m_query; the clone has to be placed on the row as well, because
        // the labels are read from m_details.
        return m_details->locate(detailsOf, kundenId);
    }
    m_details->clearFields();
    m_details->setCommandText(SqlCustomerDetails(kundenId, m_standort));
    m_details->open();
    // None or several rows count as a failure, although the dataset is open then.
    return m_details->recordCount() == 1;
}

// `forced` reads even when customer and count look unchanged or the count is 0. Without it, a
// customer with AnzBem 0 costs no query: the dataset is just closed. A full load empties
// m_remarksOf, so remarks are not kept across it.
void TFRAME_TAGESLISTE::LoadRemarks(bool forced)
{
    const int count =
        m_details->active() && !m_details->isEmpty() ? m_details->fieldByName(QStringLiteral("AnzBem")).asInteger() : 0;
    const QString kunde = m_rows->active() && !m_rows->isEmpty() ? current("Kunden_ID") : QString();
    // A check-in's refresh that leaves the list on the same customer, with as many remarks as
    // before, keeps the ones read for that customer.
    if (!forced && m_remarks->active() && !kunde.isEmpty() && kunde == m_remarksOf && count == m_remarksCount)
        return;
    m_remarks->close();
    m_remarksOf.clear();
    if ((count == 0 && !forced) || kunde.isEmpty())
        return;
    m_remarks->setCommandText(SqlCustomerOpenRemarks(kunde, m_standort));
    m_remarks->open();
    // Set after open has succeeded: if it throws, m_remarksOf stays empty and the next call does
    // not take these remarks as read.
    m_remarksOf = kunde;
    m_remarksCount = count;
}

void TFRAME_TAGESLISTE::LoadContacts()
{
    m_contacts->close();
    if (!m_rows->active() || m_rows->isEmpty())
        return;
    m_contacts->setCommandText(SqlCustomerContacts(current("Kunden_ID"), m_standort));
    m_contacts->open();
}

void TFRAME_TAGESLISTE::LoadServices()
{
    m_services->close();
    if (!m_rows->active() || m_rows->isEmpty())
        return;
    // Fills the unit words before the dataset opens, since OnCalcFields needs them for its rows
    // and would otherwise start a select of its own in the middle of the open.
    intervalWords(QString());
    m_services->setCommandText(SqlCustomerServices(current("Kunden_ID"), m_standort));
    m_services->open();
}

void TFRAME_TAGESLISTE::MarkRemarkDone()
{
    if (!m_remarks->active() || m_remarks->isEmpty())
        return;
    if (!AskYesNo(QStringLiteral("Als erledigt kennzeichnen?\n\r")))
        return;
    const Dataset& r = *m_remarks;
    ExecSql(SqlMarkRemarkDone(r.fieldByName(QStringLiteral("Kunden_ID")).asString(),
                              r.fieldByName(QStringLiteral("Standort_ID")).asInteger(),
                              r.fieldByName(QStringLiteral("Erfasser_ID")).asInteger(),
                              r.fieldByName(QStringLiteral("Erfass_Datum")).asDateTime()));
    // Forced, because m_details still holds the count from before and the customer is the same; an
    // unforced call would keep the old list with the finished remark in it.
    LoadRemarks(true);
}

void TFRAME_TAGESLISTE::MailToContact()
{
    if (!m_contacts->active() || m_contacts->isEmpty() ||
        m_contacts->fieldByName(QStringLiteral("Kontaktart_ID")).asInteger() != EMailKind)
        return;
    (void)StartMailTo(m_contacts->fieldByName(QStringLiteral("Kontakt")).asString(), true);
}

void TFRAME_TAGESLISTE::OpenService()
{
    MainWindowServices* window = MainWindow();
    if (!window || !m_services->active() || m_services->isEmpty())
        return;
    const QString rkvId = m_services->fieldByName(QStringLiteral("Rezept_ID")).asString();
    // The service is shown only if IsServiceOpen confirms it at this moment, as the list in the
    // tab may be older than the database.
    if (IsServiceOpen(rkvId, m_standort, true))
        window->ShowKundeWithVerordnung(current("Kunden_ID"), m_standort, rkvId);
}
