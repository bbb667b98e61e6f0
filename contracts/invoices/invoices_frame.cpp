#include "contracts/invoices/invoices_frame.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QToolButton>
#include <QToolTip>

#include "components/common/kept_icons.h"
#include "components/grid/db_grid.h"
#include "components/panels/panel_control.h"
#include "contracts/invoices/debit_export_dialog.h"
#include "contracts/invoices/invoice_run.h"
#include "contracts/invoices/invoice_status_dialog.h"
#include "contracts/record/invoice_record.h"
#include "contracts/record/invoice_values.h"
#include "contracts/widgets/date_picker.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset_model.h"
#include "data/dataset/field_link.h"
#include "data/domain/user_locations.h"
#include "data/session/login_check.h"
#include "data/session/secure_objects.h"
#include "masterdata/catalogues/common/catalogue_support.h"
#include "shell/frames/builtin_reports.h"
#include "shell/frames/page_content.h"
#include "shell/frames/screen_boundary.h"
#include "shell/mainwindow/progress_window.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"

// The resources of a static library are registered by hand, outside any namespace.
static void InitInvoiceReports()
{
    Q_INIT_RESOURCE(contract_invoice_reports);
}

namespace {

const QString kKeinDienstleisterGewaehlt = QStringLiteral("##########");

// The check boxes of the filter panel: objectName, text, checked at the start.
struct FilterBox {
    const char* name;
    const char* text;
    bool checked;
};
const FilterBox kStatusBoxen[] = {{"CheckBox_Faellig", "fällig", true},
                                  {"CheckBox_Gefordert", "gefordert", true},
                                  {"CheckBox_Gemahnt", "gemahnt", true},
                                  {"CheckBox_Bezahlt", "bezahlt", false}};
const FilterBox kZahlungsBoxen[] = {{"CheckBox_Barzahlung", "Barzahlung", true},
                                    {"CheckBox_Lastschrift", "Lastschrift", true},
                                    {"CheckBox_Rechnung", "per Rechnung", true},
                                    {"CheckBox_Kartenzahlung", "Kartenzahlung", true}};
const FilterBox kKontoBoxen[] = {{"CheckBox_Konto1", "1. Konto", true},
                                 {"CheckBox_Konto2", "2. Konto", true},
                                 {"CheckBox_Konto3", "3. Konto", true},
                                 {"CheckBox_AndereKonten", "andere Kontoarten", true}};

QGroupBox* FilterGroup(QWidget* parent, const char* name, const QString& title)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QLatin1String(name));
    new QVBoxLayout(group);
    return group;
}

QString ListenText(const Dataset& liste, const char* name)
{
    return liste.fieldByName(QLatin1String(name)).asString().trimmed();
}

} // namespace

TFRAME_VERTRAEGE_RECHNUNGEN::TFRAME_VERTRAEGE_RECHNUNGEN(QObject* owner) : TFRAME_DEFAULT_LIST_ZorvDevCtrl(owner)
{
    setObjectName(QStringLiteral("FRAME_Vertraege_Rechnungen"));
    SetFrameTitle(QStringLiteral("Vertragsabrechnungen"));
    for (auto [dataset, name] :
         {std::pair{&m_providers, "ADOQuery_Dienstleister"}, std::pair{&m_target, "ADOQuery_LookupTarget"},
          std::pair{&m_liste, "ADOQuery_Vertraege_Rechnungen"}}) {
        dataset->setObjectName(QLatin1String(name));
        dataset->setParent(this);
    }
    m_providers.setReadOnly(true);
    DefineRechnungsListe(m_liste);
    m_liste.setFilterCaseInsensitive(true);
    m_liste.AfterScroll = [this](Dataset&) { showDetails(); };
    setupFilterPanel();
    setupGrid();
    setupDetails();
    setupActions();
    InitInvoiceReports();
    AddBuiltInReportResource(*this, QStringLiteral(":/contracts/invoices/vertraege_rechnungen.xml"));
}

TFRAME_VERTRAEGE_RECHNUNGEN::~TFRAME_VERTRAEGE_RECHNUNGEN()
{
    ZorvDevDbGrid_Masterdata()->SetDataSource(nullptr);
}

void TFRAME_VERTRAEGE_RECHNUNGEN::setupFilterPanel()
{
    QWidget* panel = Panel_Filter();
    panel->show();
    CheckBox_Filter_Enabled()->hide();
    panel->setMinimumWidth(230);
    panel->setMaximumWidth(300);
    auto* layout = qobject_cast<QBoxLayout*>(panel->layout());
    const auto add = [layout](QWidget* widget) { layout->insertWidget(layout->count() - 1, widget); };
    const std::function<void()> refresh = [this] { RunAtScreenBoundary([this] { RefreshVertraegeRechnungen(); }); };
    const std::function<void()> filter = [this] { RunAtScreenBoundary([this] { RefreshFilter(); }); };

    m_providerGroup = FilterGroup(panel, "GroupBox_Dienstleister", QStringLiteral(" Dienstleister "));
    m_providerList = new DatasetModel(&m_providers, this);
    m_providerList->setColumns({QStringLiteral("Dienstleister_ID"), QStringLiteral("Dienstleister")});
    m_providerBox = new QComboBox(m_providerGroup);
    m_providerBox->setObjectName(QStringLiteral("DBLookupComboBoxDienstleister"));
    m_providerGroup->layout()->addWidget(m_providerBox);
    (new FieldLink(m_providerBox, &m_target, QStringLiteral("Dienstleister_ID"), this))
        ->setListSource(m_providerList, 0, 1);
    connect(&m_target, &Dataset::fieldChanged, this, [this](Field* field) {
        if (field && field->fieldName() == QLatin1String("Dienstleister_ID"))
            RunAtScreenBoundary([this] {
                LoadDienstleister();
                RefreshVertraegeRechnungen();
            });
    });
    auto* konten = new QWidget(m_providerGroup);
    auto* kontenLayout = new QGridLayout(konten);
    kontenLayout->setContentsMargins(0, 0, 0, 0);
    int index = 0;
    for (const FilterBox& box : kKontoBoxen) {
        auto* check = new QCheckBox(QString::fromUtf8(box.text), konten);
        check->setObjectName(QLatin1String(box.name));
        check->setChecked(box.checked);
        kontenLayout->addWidget(check, index / 2, index % 2);
        // "andere Kontoarten" filters the loaded rows; the three accounts load others.
        connect(check, &QCheckBox::clicked, this, index < 3 ? refresh : filter);
        ++index;
    }
    CheckBox(QStringLiteral("CheckBox_AndereKonten"))
        ->setToolTip(QStringLiteral("Berücksichtigung ehemaliger Kontoverbindungen"));
    m_providerGroup->layout()->addWidget(konten);
    add(m_providerGroup);

    auto* datumGroup = FilterGroup(panel, "GroupBox_Buchungsdatum", QStringLiteral(" Buchungsdatum "));
    m_datum = ContractsDatePicker(datumGroup, "DateTimePicker_AbrechnungsDatum");
    datumGroup->layout()->addWidget(m_datum);
    const auto datumGewaehlt = [this] {
        RunAtScreenBoundary([this] {
            if (GetAbrechnungsDatum() != m_geladenAm)
                RefreshVertraegeRechnungen();
        });
    };
    connect(m_datum, &QDateEdit::editingFinished, this, datumGewaehlt);
    // A day picked in the drop-down calendar counts at once; typed digits wait for the edit's end.
    connect(m_datum, &QDateEdit::dateChanged, this, [this, datumGewaehlt] {
        if (m_datum->calendarWidget() && m_datum->calendarWidget()->isVisible())
            datumGewaehlt();
    });
    add(datumGroup);

    for (const auto& [name, title, boxes] :
         {std::tuple{"GroupBox_StatusFilter", " Status-Filter ", kStatusBoxen},
          std::tuple{"GroupBox_ZahlungsartFilter", " Zahlungsart-Filter ", kZahlungsBoxen}}) {
        QGroupBox* group = FilterGroup(panel, name, QString::fromUtf8(title));
        for (int i = 0; i < 4; ++i) {
            auto* check = new QCheckBox(QString::fromUtf8(boxes[i].text), group);
            check->setObjectName(QLatin1String(boxes[i].name));
            check->setChecked(boxes[i].checked);
            group->layout()->addWidget(check);
            const bool fullRefresh = boxes == kStatusBoxen && i == 0;
            connect(check, &QCheckBox::clicked, this, fullRefresh ? refresh : filter);
        }
        add(group);
    }

    auto* tagGroup = FilterGroup(panel, "GroupBox_ZahlungstagFilter", QStringLiteral(" Zahlungstag-Filter "));
    auto* tagRow = new QWidget(tagGroup);
    auto* tagLayout = new QHBoxLayout(tagRow);
    tagLayout->setContentsMargins(0, 0, 0, 0);
    tagLayout->addWidget(new QLabel(QStringLiteral("ab dem "), tagRow));
    m_zahlungstag = new QComboBox(tagRow);
    m_zahlungstag->setObjectName(QStringLiteral("ComboBox_Zahlungstag"));
    tagLayout->addWidget(m_zahlungstag);
    tagLayout->addWidget(new QLabel(QStringLiteral(" des Monats"), tagRow));
    tagGroup->layout()->addWidget(tagRow);
    connect(m_zahlungstag, &QComboBox::activated, this, [this, filter] {
        if (m_zahlungstag->currentIndex() < 1)
            m_zahlungstag->setCurrentIndex(-1);
        filter();
    });
    add(tagGroup);

    Edit_Suchen()->setToolTip(QStringLiteral("Suchen nach VertragsNr oder Kunde"));
    connect(Edit_Suchen(), &QLineEdit::textChanged, this, filter);
}

void TFRAME_VERTRAEGE_RECHNUNGEN::setupGrid()
{
    TZorvDevDbGrid* grid = ZorvDevDbGrid_Masterdata();
    grid->BeginLoad();
    const struct {
        const char* field;
        const char* caption;
        int width;
        const char* description;
    } columns[] = {{"FSEL", "X", 22, "Auswahl bei Lastschrifterstellung (DTA)"},
                   {"VertragNr", "Vertr.Nr.", 80, nullptr},
                   {"AnzeigeTagesliste", "Vertragsart", 80, nullptr},
                   {"Kunde", "Kunde", 180, nullptr},
                   {"ZahlungsBetrag", "Betrag", 80, nullptr},
                   {"IntervallEnde", "bis einschl.", 80, nullptr},
                   {"ZahlungWie", "ZA", 30, "Zahlungsart"},
                   {"Abrechnung_Am", "ZT", 30, "gewünschter Zahlungstag"},
                   {"StatusText", "Status", 80, nullptr},
                   {"StatusDatum", "seit", 80, "Statusänderung zum"}};
    for (const auto& column : columns) {
        TZorvDevColumn* added =
            grid->Columns().Add(QLatin1String(column.field), QString::fromUtf8(column.caption), column.width);
        if (column.description)
            added->SetDescription(QString::fromUtf8(column.description));
    }
    TZorvDevColumn* fsel = grid->Columns().FindByField(QStringLiteral("FSEL"));
    fsel->SetDrawStyle(TZorvColumnDrawStyle::cdsCheckBox);
    fsel->SetValueChecked(QStringLiteral("1"));
    fsel->SetValueUnchecked(QStringLiteral("0"));
    fsel->SetAlignment(Qt::AlignCenter);
    grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    grid->SetDataSource(&m_liste);
    grid->EndLoad();
    m_liste.fieldByName(QStringLiteral("StatusDatum")).setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    m_liste.fieldByName(QStringLiteral("IntervallEnde")).setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    grid->OnCellClick = [this](TZorvDevColumn* column) {
        if (column && column->FieldName() == QLatin1String("FSEL"))
            RunAtScreenBoundary([this] { ToggleSelection(); });
    };
    grid->OnCellDblClick = [this](TZorvDevColumn* column) {
        if (!column || column->FieldName() != QLatin1String("FSEL"))
            RunAtScreenBoundary(
                [this] { KundeAnzeigen(QApplication::keyboardModifiers().testFlag(Qt::ControlModifier)); });
    };
    grid->installEventFilter(this);
}

void TFRAME_VERTRAEGE_RECHNUNGEN::setupDetails()
{
    // The filters on the left, the grid with the detail panel under it on the right.
    auto* liste = new QWidget;
    liste->setObjectName(QStringLiteral("Panel_Rechnungen"));
    auto* spalte = new QVBoxLayout(liste);
    spalte->setContentsMargins(0, 0, 0, 0);
    // Says, after a click on a row's box that the filter does not allow, what the filter needs.
    m_auswahlHinweis = new QLabel(liste);
    m_auswahlHinweis->setObjectName(QStringLiteral("Label_AuswahlHinweis"));
    m_auswahlHinweis->setWordWrap(true);
    m_auswahlHinweis->setContentsMargins(4, 2, 4, 2);
    m_auswahlHinweis->hide();
    spalte->addWidget(m_auswahlHinweis);
    spalte->addWidget(ZorvDevDbGrid_Masterdata(), 1);
    QSplitter* splitter = Splitter_Filterpanel();
    splitter->insertWidget(0, Panel_Filter());
    splitter->insertWidget(1, liste);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);

    auto* details = new QWidget(liste);
    details->setObjectName(QStringLiteral("Panel_Details"));
    auto* row = new QHBoxLayout(details);
    row->setContentsMargins(4, 2, 4, 2);
    auto* texts = new QGridLayout;
    int line = 0;
    for (auto [caption, label, name] :
         {std::tuple{"Abrechnung:", &m_abrechnung, "LabelAbrechnung"},
          std::tuple{"Dienstleister:", &m_dienstleister, "LabelDienstleister"},
          std::tuple{"Vertrag:", &m_vertrag, "LabelVertrag"}, std::tuple{"Kunde:", &m_kunde, "LabelKunde"}}) {
        texts->addWidget(new QLabel(QString::fromUtf8(caption), details), line, 0);
        *label = new QLabel(details);
        (*label)->setObjectName(QLatin1String(name));
        texts->addWidget(*label, line++, 1);
    }
    texts->setColumnStretch(1, 1);
    row->addLayout(texts, 1);
    auto* summe = new QGroupBox(QStringLiteral(" Summe der angez. Beträge "), details);
    summe->setObjectName(QStringLiteral("GroupBox_Summe"));
    auto* summeLayout = new QVBoxLayout(summe);
    m_summe = new QLabel(QStringLiteral("0,00 EUR"), summe);
    m_summe->setObjectName(QStringLiteral("LabelSumme"));
    m_summe->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = m_summe->font();
    bold.setBold(true);
    m_summe->setFont(bold);
    summeLayout->addWidget(m_summe);
    summe->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    row->addWidget(summe, 0, Qt::AlignTop);
    spalte->addWidget(details);
}

void TFRAME_VERTRAEGE_RECHNUNGEN::setupActions()
{
    QWidget* buttons = ToolBar_Buttons();
    QAction* exportSepa = AddToolAction(buttons, "Action_ExportSEPA", "ToolButtonExportDTA",
                                        QStringLiteral("DTA-Export starten"), [this] { runExport(true); });
    m_exportButton = buttons->findChild<QToolButton*>(QStringLiteral("ToolButtonExportDTA"));
    m_exportButton->setToolTip(QStringLiteral("DTA-Export starten"));
    exportSepa->setText(QStringLiteral("DTA-Export starten"));
    // Images, the text as the hint; the export's image tells whether the filters allow it.
    m_exportErlaubt = KeptIcon(QStyle::SP_DialogSaveButton, QStringLiteral("document-send"));
    m_exportGesperrt = QIcon(m_exportErlaubt.pixmap(QSize(16, 16), QIcon::Disabled));
    exportSepa->setIcon(m_exportGesperrt);
    QAction* edit = AddToolAction(buttons, "Action_Rechnung_Edit", "ToolButtonEditRechnung",
                                  QStringLiteral("Abrechnungsstatus bearbeiten"), [this] { EditRechnung(); });
    edit->setIcon(KeptIcon(QStyle::SP_FileDialogDetailedView, QStringLiteral("document-edit")));
    m_editButton = buttons->findChild<QToolButton*>(QStringLiteral("ToolButtonEditRechnung"));
    for (QToolButton* button : {m_exportButton, m_editButton})
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    KeepButtonRowAtBottom(buttons, ZorvDevPanelControl_Default());

    const auto action = [this](const char* name, const QString& text, const std::function<void()>& run) {
        auto* added = new QAction(text, this);
        added->setObjectName(QLatin1String(name));
        connect(added, &QAction::triggered, this, [run] { RunAtScreenBoundary(run); });
        return added;
    };
    // No control is bound to it: its right governs the export button.
    action("Action_ExportDTA", QStringLiteral("DTA-Export starten"), [this] { runExport(false); });
    action("Action_ToggleSelection", QStringLiteral("Auswahl umschalten"), [this] { ToggleSelection(); });
    action("ActionRefreshFilter", QStringLiteral("Filter anwenden"), [this] { RefreshFilter(); });
    action("Action_RefreshVertraegeRechnungen", QStringLiteral("Aktualisieren"),
           [this] { RefreshVertraegeRechnungen(); });
    QAction* kunde = action("Action_KundeAnzeigen", QStringLiteral("Kundendaten anzeigen"),
                            [this] { KundeAnzeigen(QApplication::keyboardModifiers().testFlag(Qt::ControlModifier)); });
    // The rights dialog asks the frame to apply a changed definition.
    action("Action_RefreshAfterRights", QStringLiteral("Aktualisierung Objektrechte"), [this] {
        applyRights();
        UpdateExportActions();
    });
    TZorvDevDbGrid* grid = ZorvDevDbGrid_Masterdata();
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid->addAction(kunde);
    grid->addAction(Action("Action_Rechnung_Edit"));
}

QAction* TFRAME_VERTRAEGE_RECHNUNGEN::Action(const char* objectName) const
{
    return findChild<QAction*>(QLatin1String(objectName));
}

QCheckBox* TFRAME_VERTRAEGE_RECHNUNGEN::CheckBox(const QString& objectName) const
{
    return findChild<QCheckBox*>(objectName);
}

void TFRAME_VERTRAEGE_RECHNUNGEN::AfterConstruction()
{
    TFRAME_DEFAULT_LIST_ZorvDevCtrl::AfterConstruction();
    if (TZorvDevSecureObjects* rights = SecObjList()) {
        for (const char* name : {"Action_Rechnung_Edit", "Action_ExportDTA", "Action_KundeAnzeigen"})
            rights->AddAction(Action(name));
    }
    applyRights();
    SetAbrechnungsDatum(Session().workstationDate());
    m_target.setConnection(&Session().connection());
    m_target.setCommandText(SqlDienstleisterAuswahl());
    m_target.open();
    ExtRefreshExecute();
}

void TFRAME_VERTRAEGE_RECHNUNGEN::applyRights()
{
    TZorvDevSecureObjects* rights = SecObjList();
    const SessionContext session = Session();
    QAction* exportDta = Action("Action_ExportDTA");
    if (DbConnection* db = session.connectionOrNull(); rights && session.user && db)
        (void)rights->Apply(*db, session.user->Benutzergruppen_ID, session.isAdmin());
    m_exportRechtSichtbar = exportDta->isVisible();
    m_exportRechtAktiv = exportDta->isEnabled();
    m_exportButton->setVisible(m_exportRechtSichtbar);
    m_editButton->setVisible(Action("Action_Rechnung_Edit")->isVisible());
}

void TFRAME_VERTRAEGE_RECHNUNGEN::ExtRefreshExecute()
{
    m_providers.close();
    m_providers.setConnection(&Session().connection());
    m_providers.setCommandText(SqlDienstleisterListe());
    m_providers.open();
    LoadDienstleister();
    RefreshVertraegeRechnungen();
}

void TFRAME_VERTRAEGE_RECHNUNGEN::SelectDienstleister(const QString& dienstleisterId)
{
    if (m_target.fieldByName(QStringLiteral("Dienstleister_ID")).asString() == dienstleisterId)
        return;
    m_target.edit();
    m_target.fieldByName(QStringLiteral("Dienstleister_ID")).setValue(dienstleisterId);
    m_target.post();
}

QString TFRAME_VERTRAEGE_RECHNUNGEN::DienstleisterName() const
{
    const QString id =
        m_target.active() ? m_target.fieldByName(QStringLiteral("Dienstleister_ID")).asString() : QString();
    if (id == kKeinDienstleisterGewaehlt || !m_providers.active())
        return {};
    return m_providers.lookup(QStringLiteral("Dienstleister_ID"), {id}, QStringLiteral("Dienstleister")).toString();
}

void TFRAME_VERTRAEGE_RECHNUNGEN::LoadDienstleister()
{
    const QString id = m_target.fieldByName(QStringLiteral("Dienstleister_ID")).asString();
    const QString name = DienstleisterName();
    QString title = QStringLiteral("Vertragsabrechnungen");
    if (!name.isEmpty())
        title += QStringLiteral("  -  ") + name;
    SetFrameTitle(title);
    const char* felder[] = {"BK1_ID", "BK2_ID", "BK3_ID"};
    DbConnection& db = Session().connection();
    for (int i = 0; i < 3; ++i) {
        m_konten[i] = name.isEmpty()
                          ? QString()
                          : m_providers.lookup(QStringLiteral("Dienstleister_ID"), {id}, QLatin1String(felder[i]))
                                .toString()
                                .trimmed();
        QCheckBox* box = CheckBox(QStringLiteral("CheckBox_Konto%1").arg(i + 1));
        const SqlRows konto = m_konten[i].isEmpty() ? SqlRows() : db.select(SqlBankverbindung(m_konten[i], 1));
        if (konto.isEmpty()) {
            box->setEnabled(false);
            box->setChecked(false);
            box->setToolTip({});
        } else {
            box->setEnabled(true);
            box->setToolTip(QStringLiteral("BLZ %1 / KTO %2")
                                .arg(konto.value(0, QStringLiteral("BLZ")).toString(),
                                     konto.value(0, QStringLiteral("Kontonummer")).toString().trimmed()));
        }
    }
}

QDate TFRAME_VERTRAEGE_RECHNUNGEN::GetAbrechnungsDatum() const
{
    return m_datum->date();
}

void TFRAME_VERTRAEGE_RECHNUNGEN::SetAbrechnungsDatum(const QDate& datum)
{
    m_datum->setDate(datum);
}

RechnungsFilter TFRAME_VERTRAEGE_RECHNUNGEN::Filter() const
{
    RechnungsFilter filter;
    const auto on = [this](const char* name) { return CheckBox(QLatin1String(name))->isChecked(); };
    filter.faellig = on("CheckBox_Faellig");
    filter.gefordert = on("CheckBox_Gefordert");
    filter.gemahnt = on("CheckBox_Gemahnt");
    filter.bezahlt = on("CheckBox_Bezahlt");
    filter.bar = on("CheckBox_Barzahlung");
    filter.lastschrift = on("CheckBox_Lastschrift");
    filter.rechnung = on("CheckBox_Rechnung");
    filter.karte = on("CheckBox_Kartenzahlung");
    filter.zahlungstag = qMax(0, m_zahlungstag->currentIndex());
    filter.tageImMonat = m_tageImMonat;
    filter.suche = Edit_Suchen()->text();
    return filter;
}

RechnungsAuswahl TFRAME_VERTRAEGE_RECHNUNGEN::auswahl() const
{
    const SessionContext session = Session();
    RechnungsAuswahl auswahl;
    auswahl.dienstleisterId = m_target.fieldByName(QStringLiteral("Dienstleister_ID")).asString();
    auswahl.bk1 = m_konten[0];
    auswahl.bk2 = m_konten[1];
    auswahl.bk3 = m_konten[2];
    auswahl.konto1 = CheckBox(QStringLiteral("CheckBox_Konto1"))->isChecked();
    auswahl.konto2 = CheckBox(QStringLiteral("CheckBox_Konto2"))->isChecked();
    auswahl.konto3 = CheckBox(QStringLiteral("CheckBox_Konto3"))->isChecked();
    auswahl.andereKonten = CheckBox(QStringLiteral("CheckBox_AndereKonten"))->isChecked();
    auswahl.standorte = LocationsSeen(session.user, EveryLocationFor::AdministratorsOrSupervisors);
    auswahl.abrechnungsDatum = GetAbrechnungsDatum();
    auswahl.bezahlte = CheckBox(QStringLiteral("CheckBox_Bezahlt"))->isChecked();
    return auswahl;
}

void TFRAME_VERTRAEGE_RECHNUNGEN::rebuildZahlungstage()
{
    const QDate datum = GetAbrechnungsDatum();
    m_tageImMonat = datum.isValid() ? datum.daysInMonth() : 31;
    const int vorher = m_zahlungstag->currentIndex();
    const QSignalBlocker quiet(m_zahlungstag);
    m_zahlungstag->clear();
    m_zahlungstag->addItem(QStringLiteral(" ---"));
    for (int tag = 1; tag <= m_tageImMonat; ++tag)
        m_zahlungstag->addItem(QStringLiteral(" %1.").arg(tag, 2, 10, QLatin1Char('0')));
    m_zahlungstag->setCurrentIndex(vorher < 1 ? -1 : qMin(vorher, m_tageImMonat));
}

void TFRAME_VERTRAEGE_RECHNUNGEN::RefreshVertraegeRechnungen()
{
    if (m_loading)
        return;
    const ScopedValue<bool> loading(m_loading, true);
    rebuildZahlungstage();
    m_providerGroup->setEnabled(false);
    m_anzahlAusgewaehlt = 0;
    const RechnungsAuswahl gewaehlt = auswahl();
    {
        m_liste.disableControls();
        ScopeGuard enable([this] {
            m_liste.enableControls();
            m_providerGroup->setEnabled(true);
        });
        DbConnection& db = Session().connection();
        m_liste.setFiltered(false);
        if (gewaehlt.dienstleisterId == kKeinDienstleisterGewaehlt) {
            m_liste.close();
            m_liste.setCommandText(QString());
            m_liste.open();
        } else {
            LoadRechnungen(db, gewaehlt, m_liste);
            if (CheckBox(QStringLiteral("CheckBox_Faellig"))->isChecked())
                LoadFaelligeVertraege(db, gewaehlt, m_liste, [](int maximum, int position, const QString& text) {
                    ShowProgress(0, maximum, position, text);
                });
        }
        m_geladenAm = gewaehlt.abrechnungsDatum;
        m_bezahlteGeladen = gewaehlt.bezahlte;
        applyFilter();
    }
    m_liste.first();
    UpdateExportActions();
    showDetails();
}

void TFRAME_VERTRAEGE_RECHNUNGEN::RefreshFilter()
{
    if (m_loading)
        return;
    // Paid invoices were not read while "bezahlt" was off.
    if (CheckBox(QStringLiteral("CheckBox_Bezahlt"))->isChecked() && !m_bezahlteGeladen) {
        RefreshVertraegeRechnungen();
        return;
    }
    m_liste.disableControls();
    {
        ScopeGuard enable([this] { m_liste.enableControls(); });
        applyFilter();
    }
    m_liste.first();
    UpdateExportActions();
    showDetails();
}

void TFRAME_VERTRAEGE_RECHNUNGEN::applyFilter()
{
    if (!m_liste.active())
        return;
    m_liste.setFilterText(RechnungsFilterText(Filter()));
    m_liste.setFiltered(true);
}

void TFRAME_VERTRAEGE_RECHNUNGEN::UpdateExportActions()
{
    ShowRecordCount(&m_liste);
    const bool leer = !m_liste.active() || m_liste.isEmpty();
    Action("Action_Rechnung_Edit")->setEnabled(!leer);
    Action("Action_KundeAnzeigen")->setEnabled(!leer);
    const RechnungsFilter filter = Filter();
    const auto on = [this](const char* name) { return CheckBox(QLatin1String(name))->isChecked(); };
    const bool erlaubt = ExportErlaubt(filter, on("CheckBox_Konto1"), on("CheckBox_Konto2"), on("CheckBox_Konto3"),
                                       on("CheckBox_AndereKonten"), leer);
    setExportEnabled(erlaubt);
    // A hint shown follows the filter and goes once the filter allows the selection.
    if (erlaubt || leer)
        m_auswahlHinweis->hide();
    else if (m_auswahlHinweis->isVisible())
        m_auswahlHinweis->setText(AuswahlHinweis());
    Money summe;
    if (m_liste.active()) {
        const Field& betrag = m_liste.fieldByName(QStringLiteral("ZahlungsBetrag"));
        for (int row = 0; row < m_liste.recordCount(); ++row)
            summe = summe + m_liste.rowValue(row, betrag).value<Money>();
    }
    m_summe->setText(summe.format(QStringLiteral("0.00 EUR")));
}

void TFRAME_VERTRAEGE_RECHNUNGEN::setExportEnabled(bool allowed)
{
    Action("Action_ToggleSelection")->setEnabled(allowed);
    Action("Action_ExportDTA")->setEnabled(allowed && m_exportRechtAktiv);
    // The button runs the SEPA export, which stays enabled; the rights of the DTA action hold for it.
    // The image first: a changed action hands its own state to the button again.
    m_exportButton->defaultAction()->setIcon(allowed ? m_exportErlaubt : m_exportGesperrt);
    m_exportButton->setVisible(m_exportRechtSichtbar);
    m_exportButton->setEnabled(m_exportRechtAktiv);
    m_anzahlAusgewaehlt = SelectForExport(m_liste, allowed);
}

void TFRAME_VERTRAEGE_RECHNUNGEN::showDetails()
{
    if (m_liste.controlsDisabled())
        return;
    const bool leer = !m_liste.active() || m_liste.isEmpty();
    m_abrechnung->setText(leer ? QString() : GetAbrechnungText(m_liste));
    m_dienstleister->setText(leer ? QString() : GetDienstleisterText(DienstleisterName(), m_liste));
    m_vertrag->setText(leer ? QString() : GetVertragText(m_liste));
    m_kunde->setText(leer ? QString() : GetKundeText(m_liste));
}

QString TFRAME_VERTRAEGE_RECHNUNGEN::AuswahlHinweis() const
{
    const auto on = [this](const char* name) { return CheckBox(QLatin1String(name))->isChecked(); };
    return ExportHinweis(Filter(), on("CheckBox_Konto1"), on("CheckBox_Konto2"), on("CheckBox_Konto3"),
                         on("CheckBox_AndereKonten"));
}

void TFRAME_VERTRAEGE_RECHNUNGEN::ToggleSelection()
{
    if (!Action("Action_ToggleSelection")->isEnabled()) {
        showAuswahlHinweis();
        return;
    }
    m_anzahlAusgewaehlt = ::ToggleSelection(m_liste, m_anzahlAusgewaehlt);
}

void TFRAME_VERTRAEGE_RECHNUNGEN::showAuswahlHinweis()
{
    if (!m_liste.active() || m_liste.isEmpty())
        return;
    const QString hinweis = AuswahlHinweis();
    if (hinweis.isEmpty())
        return;
    m_auswahlHinweis->setText(hinweis);
    m_auswahlHinweis->show();
    // And at the box the user clicked or pressed Space on.
    TZorvDevDbGrid* grid = ZorvDevDbGrid_Masterdata();
    const QModelIndex current = grid->currentIndex();
    const QRect box = grid->visualRect(grid->model()->index(current.isValid() ? current.row() : 0, 0));
    QToolTip::showText(grid->viewport()->mapToGlobal(box.center()), hinweis, grid->viewport(), box);
}

void TFRAME_VERTRAEGE_RECHNUNGEN::ExtSelectAllExecute()
{
    if (m_liste.active())
        m_anzahlAusgewaehlt = ::ExtSelectAll(m_liste);
}

void TFRAME_VERTRAEGE_RECHNUNGEN::EditRechnung()
{
    // A right that hides the action holds for Enter too.
    if (!m_liste.active() || m_liste.isEmpty() || !Action("Action_Rechnung_Edit")->isEnabled() ||
        !Action("Action_Rechnung_Edit")->isVisible())
        return;
    (void)EditRechnungStatus(m_liste, DienstleisterName(), GetAbrechnungsDatum(), this);
    RefreshVertraegeRechnungen();
}

void TFRAME_VERTRAEGE_RECHNUNGEN::KundeAnzeigen(bool vertrag)
{
    if (!m_liste.active() || m_liste.isEmpty() || !Action("Action_KundeAnzeigen")->isEnabled() ||
        !Action("Action_KundeAnzeigen")->isVisible())
        return;
    const QString vertragId = ListenText(m_liste, "Vertrag_ID");
    const int standort = m_liste.fieldByName(QStringLiteral("Standort_ID")).asInteger();
    if (vertrag && Session().connection().scalar(SqlLaufendeVertraege(vertragId, standort)).toInt() == 0) {
        ShowInfo(QStringLiteral("Der Vertrag ist fertig und kann nicht mehr geöffnet werden!"));
        return;
    }
    if (MainWindowServices* window = MainWindow())
        (void)window->ShowKundeWithVerordnung(ListenText(m_liste, "Kunden_ID"), standort,
                                              vertrag ? vertragId : QString());
}

void TFRAME_VERTRAEGE_RECHNUNGEN::runExport(bool sepa)
{
    if (sepa && !m_exportRechtAktiv)
        return;
    if (m_anzahlAusgewaehlt == 0) {
        ShowInfo(QStringLiteral("Es wurden keine als Lastschrift exportierbaren Abrechnungen ausgewählt."));
        return;
    }
    if (sepa)
        ExportSEPA();
    else
        ExportDTA();
    RefreshVertraegeRechnungen();
}

void TFRAME_VERTRAEGE_RECHNUNGEN::ExportSEPA()
{
    RunLastschriftExport(m_liste, GetAbrechnungsDatum(), true, this);
}

void TFRAME_VERTRAEGE_RECHNUNGEN::ExportDTA()
{
    RunLastschriftExport(m_liste, GetAbrechnungsDatum(), false, this);
}

bool TFRAME_VERTRAEGE_RECHNUNGEN::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ZorvDevDbGrid_Masterdata() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && key->modifiers().testFlag(Qt::ControlModifier)) {
            RunAtScreenBoundary([this] { KundeAnzeigen(true); });
            return true;
        }
        if (enter) {
            RunAtScreenBoundary([this] { EditRechnung(); });
            return true;
        }
        if (key->key() == Qt::Key_Space) {
            RunAtScreenBoundary([this] { ToggleSelection(); });
            return true;
        }
    }
    return TFRAME_DEFAULT_LIST_ZorvDevCtrl::eventFilter(watched, event);
}

bool TFRAME_VERTRAEGE_RECHNUNGEN::CanPrint()
{
    if (!TFRAME_DEFAULT_LIST_ZorvDevCtrl::CanPrint())
        return false;
    AddReportDataSet(QStringLiteral("Vertraege_Rechnungen"), &m_liste);
    return true;
}
