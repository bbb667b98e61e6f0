/*
 * Runs the base editor of one prescription: it loads the row, shows it in bound controls, guards
 * corrected and finished ones, and saves row and details together. The prescription row, the visit
 * list, the visit being edited and the lookup lists are separate datasets, and their callbacks
 * carry control between form and database. The frame is built, then given its owner by
 * InitRezeptFrame, then filled by LoadRezept. SaveRezept ends by loading the same row again, so
 * stored values replace edited ones. Derived frames join in through virtual hooks for loading,
 * checking, saving and cancelling their own data.
 */
#include "prescriptions/editor/rezept_frame_default.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "components/calendar/db_date_time_picker.h"
#include "components/grid/db_grid.h"
#include "components/panels/chevron_panel.h"
#include "components/panels/tabs_control.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/questions.h"
#include "data/core/scope_guard.h"
#include "data/dataset/ado_components.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/dataset_model.h"
#include "data/dataset/field_link.h"
#include "data/domain/prescription_kinds.h"
#include "data/session/global_lookup.h"
#include "prescriptions/common/drop_down_combo_box.h"
#include "prescriptions/record/prescription_store.h"
#include "shell/session/session_context.h"
#include "ui_rezept_frame_default.h"

namespace {

// Controls that show or edit data and that the correction mode disables.
bool IsDataControl(QWidget* w)
{
    // The casts match subclasses too, so a promoted control counts by its Qt base class. Labels,
    // buttons and group boxes fail every cast and stay as they are in correction mode.
    return qobject_cast<QDateTimeEdit*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
           qobject_cast<QAbstractItemView*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QAbstractSpinBox*>(w);
}

} // namespace

// ---------------------------------------------------------------- creation

TFRAME_Rezept_DEFAULT::TFRAME_Rezept_DEFAULT(QWidget* parent)
    : QFrame(parent), m_ui(std::make_unique<Ui::Panel_Rezept>()), m_rezeptId(kNoRezeptId)
{
    setObjectName(QStringLiteral("TFRAME_Rezept_DEFAULT"));
    // The form is set up on an inner widget, which leaves the frame's own layout free to hold just
    // that widget without margins.
    auto* content = new QWidget(this);
    m_ui->setupUi(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    m_ui->GroupBox_AR_Verlauf->hide(); // the billing history fills and shows it
    m_ui->Label_Art->hide();

    // The datasets come first because the controls are bound to m_rezept and m_ikModel as they are
    // set up. Virtual methods reached while this constructor runs are the ones of this class, so a
    // derived frame has to do its own part in its constructor or in InitRezeptFrame.
    SetupDatasets();
    SetupControls();
    SetupVisitControls();
    SetupVerwaltung();
    SetTabs({QStringLiteral("Basisdaten"), QStringLiteral("Rezeptverlauf"), QStringLiteral("Verwaltung")},
            {Page_Basisdaten(), Page_Rezeptverlauf(), Page_Verwaltung()});
    SetColors(QColor(Qt::black), QApplication::palette().color(QPalette::Button));
}

TFRAME_Rezept_DEFAULT::~TFRAME_Rezept_DEFAULT()
{
    // Controls must not reach the datasets while they go.
    m_ui->DBGrid_Rezeptverlauf->SetDataSource(nullptr);
}

// The cast goes sideways from the widget to the owner interface, so it succeeds only when the
// widget's class implements both. A null or unsuitable owner gives the message and a null result,
// which the caller has to test.
PrescriptionFrameOwner* TFRAME_Rezept_DEFAULT::RequireCardOwner(QWidget* owner)
{
    auto* card = dynamic_cast<PrescriptionFrameOwner*>(owner);
    if (!card)
        ShowError(kWrongRezeptOwnerText);
    return card;
}

void TFRAME_Rezept_DEFAULT::InitRezeptFrame(PrescriptionFrameOwner& owner, int rezeptArtId)
{
    // Only the address is kept, so the owner has to outlive its use here. It has to be set before
    // the first LoadRezept, because DefineLookupFields takes the card rows from it and runs its
    // definitions once.
    m_owner = &owner;
    m_rezeptArtId = rezeptArtId;
    // This is the fallback date for a new visit when the server's time can't be read.
    m_newVisitDatum = Session().now();
    SetColors(QColor(Qt::black), QApplication::palette().color(QPalette::Button));
    const bool reha = IsRehaKind(rezeptArtId);
    m_ui->ToolButton_Schnellerfassung->setVisible(reha);
    m_ui->ToolButton_Tastaturerfassung->setVisible(reha);
    m_ui->DBCheckBox_korrigiert->setVisible(reha);
}

void TFRAME_Rezept_DEFAULT::SetupDatasets()
{
    m_rezept = new TZorvDevADODataSet(this);
    m_rezept->setObjectName(QStringLiteral("ADOQuery_Rezept"));
    m_rezept->setUpdateMode(UpdateMode::Immediate);
    // Posting an edited row ends up here and is written by UpdatePrescriptionRow. Inserts and
    // deletes pass through without a write.
    m_rezept->BeforeUpdateRecord = [this](Dataset& rezept, UpdateKind kind) {
        if (kind == UpdateKind::Modify)
            UpdatePrescriptionRow(m_rezeptArtId, rezept);
        return true;
    };
    m_rezept->OnCalcFields = [this](Dataset& rezept) { CalcRezeptFields(rezept); };
    AddCalcFields();
    connect(m_rezept, &Dataset::stateChanged, this, &TFRAME_Rezept_DEFAULT::RezeptStateChanged);
    connect(m_rezept, &Dataset::fieldChanged, this, &TFRAME_Rezept_DEFAULT::RezeptFieldChanged);

    m_list = new Dataset(this);
    m_list->setObjectName(QStringLiteral("ClientDataSet_Rezeptverlauf"));
    connect(m_list, &Dataset::currentChanged, this, &TFRAME_Rezept_DEFAULT::ListCurrentChanged);

    m_visitEdit = new Dataset(this);
    m_visitEdit->setObjectName(QStringLiteral("ClientDataSet_Rezeptverlauf_Edit"));
    m_visitEdit->addField(QStringLiteral("Verlauf_ID"), FieldType::String, 10);
    m_visitEdit->addField(QStringLiteral("RKV_ID"), FieldType::String, 10);
    m_visitEdit->addField(QStringLiteral("Datum"), FieldType::DateTime);
    m_visitEdit->addField(QStringLiteral("Bemerkung"), FieldType::String, 255);
    m_visitEdit->addField(QStringLiteral("StandortID"), FieldType::Integer);
    m_visitEdit->addField(QStringLiteral("Leistung"), FieldType::Integer);
    m_visitEdit->addField(QStringLiteral("Source"), FieldType::String, 2);
    m_visitEdit->addField(QStringLiteral("DS_Display"), FieldType::String, 1);
    m_visitEdit->setUpdateMode(UpdateMode::Immediate);
    m_visitEdit->BeforeInsert = [this](Dataset& visits) { CheckVisitBeforeInsert(visits); };
    // Rows that are added while m_fillingList is set keep the values they are given; the defaults
    // are for a visit the user adds. Leistung comes from the virtual NewVisitLeistung, so the form
    // decides it: the 2011 form gives 2.
    m_visitEdit->OnNewRecord = [this](Dataset& visits) {
        if (m_fillingList)
            return;
        visits.fieldByName(QStringLiteral("Source")).setValue(QStringLiteral("RD"));
        QDateTime now = m_newVisitDatum;
        try {
            now = Session().serverNow();
        } catch (const DataError&) {
            // The date of a new visit set when the frame was made stands in.
        }
        visits.fieldByName(QStringLiteral("Datum")).setValue(now);
        visits.fieldByName(QStringLiteral("RKV_ID")).setValue(m_rezeptId);
        visits.fieldByName(QStringLiteral("StandortID")).setValue(m_standort);
        visits.fieldByName(QStringLiteral("Leistung")).setValue(NewVisitLeistung());
    };
    // A visit is checked twice, before the insert and before the post, and then goes through
    // WriteVisit, whose result is handed back to the dataset.
    m_visitEdit->BeforePost = [this](Dataset& visits) { CheckVisitBeforePost(visits); };
    m_visitEdit->BeforeUpdateRecord = [this](Dataset& visits, UpdateKind kind) { return WriteVisit(visits, kind); };
    connect(m_visitEdit, &Dataset::stateChanged, this, &TFRAME_Rezept_DEFAULT::VisitStateChanged);

    m_aerzte = new Dataset(this);
    m_aerzte->setObjectName(QStringLiteral("ADOQuery_Aerzte"));

    m_bsnr = new Dataset(this);
    m_bsnr->setObjectName(QStringLiteral("ADOQuery_BSNR"));
    m_bsnr->addField(QStringLiteral("Betriebsstaette_ID"), FieldType::String, 10);
    m_bsnr->addField(QStringLiteral("Arzt_ID"), FieldType::String, 10);
    m_bsnr->addField(QStringLiteral("BSNR"), FieldType::String, 9);

    m_ik = new Dataset(this);
    m_ik->setObjectName(QStringLiteral("ClientDataSet_IK"));
    m_ik->addField(QStringLiteral("IK_lfd"), FieldType::Integer);
    m_ik->addField(QStringLiteral("Standort_ID"), FieldType::Integer);
    m_ik->addField(QStringLiteral("RezeptArtID"), FieldType::Integer);
    m_ik->addField(QStringLiteral("IK_Nummer"), FieldType::String, 9);
    m_ik->addField(QStringLiteral("Beschreibung"), FieldType::String, 100);
    // The fields have to be complete before the dataset is created and before SetupControls asks
    // for their column indexes.
    m_ik->createDataSet();
    m_ikModel = new DatasetModel(m_ik, this);
}

void TFRAME_Rezept_DEFAULT::SetupControls()
{
    // Customer panel of "Basisdaten": lookups into the card's insurance-card rows.
    const std::pair<QLabel*, const char*> texts[] = {
        {m_ui->DBText_Kassenname, "Kassenname"},
        {m_ui->DBText_Kunde, "Kunde"},
        {m_ui->DBText_Geburtsdatum, "Geburtsdatum"},
        {m_ui->DBText_Strasse, "Strasse"},
        {m_ui->DBText_PLZ_Ort, "PLZ_Ort"},
        {m_ui->DBText_KassenNummer, "KassenNummer"},
        {m_ui->DBText_VersichertenNr, "VersichertenNr"},
        {m_ui->DBText_Calc_VersichertenStatus, "Calc_VersichertenStatus"},
        {m_ui->DBText_VertragsarztNr, "VertragsarztNr"},
        {m_ui->DBText_BSNR, "BSNR"},
        {m_ui->DBText_KVK_GueltigBis, "KVK_GueltigBis"},
        {m_ui->DBText_Ausstellungsdatum, "Ausstellungsdatum"},
        {m_ui->DBText_FertigDatum, "FertigDatum"},
    };
    for (const auto& [label, field] : texts)
        Bind(label, QLatin1String(field));
    Bind(m_ui->DBCheckBox_istFertig, QStringLiteral("istFertig"));
    Bind(m_ui->DBCheckBox_korrigiert, QStringLiteral("korrigiert"));
    // The box is bound for display, but clicks and the space key are caught in eventFilter and
    // sent to ToggleKorrigiert, where the user's right is checked.
    m_ui->DBCheckBox_korrigiert->installEventFilter(this);
    BindPicker(m_ui->DBDateTimePicker_Ausstellungsdatum, QStringLiteral("Ausstellungsdatum"));

    FieldLink* ik = Bind(m_ui->ComboBox_IK, QStringLiteral("IK_lfd"));
    // The box shows Beschreibung while the row stores IK_lfd, the key of the chosen entry.
    ik->setListSource(m_ikModel, m_ik->fieldByName(QStringLiteral("IK_lfd")).index(),
                      m_ik->fieldByName(QStringLiteral("Beschreibung")).index());

    // The cast is unchecked, so the form has to declare ComboBox_Arzt and ComboBox_BSNR as
    // TDropDownComboBox. Their lists are read when the box is opened.
    auto* arzt = static_cast<TDropDownComboBox*>(m_ui->ComboBox_Arzt);
    arzt->OnDropDown = [this] { LoadArztList(true); };
    // Qt sends activated only for a choice made by the user, so filling or selecting from code
    // doesn't run ArztChosen.
    connect(arzt, &QComboBox::activated, this, &TFRAME_Rezept_DEFAULT::ArztChosen);
    auto* bsnr = static_cast<TDropDownComboBox*>(m_ui->ComboBox_BSNR);
    bsnr->OnDropDown = [this] { LoadBsnrList(); };
    connect(bsnr, &QComboBox::activated, this, &TFRAME_Rezept_DEFAULT::BsnrChosen);

    m_ui->Panel_Kunde->setBackgroundRole(QPalette::Base);
    TZorvDevTabsControl* tabs = m_ui->TabSet_Rezept;
    // A tab without a page can't be selected. With three pages, index 3 or -1 is refused, as is an
    // index whose page is null.
    tabs->OnBeforeChange = [this](QObject*, int index, bool& allow) {
        if (index < 0 || index >= static_cast<int>(m_tabPages.size()) || !m_tabPages[index])
            allow = false;
    };
    tabs->OnChange = [this](QObject*, int index) { TabChanging(index); };
    connect(m_ui->PageControl_Rezept, &QStackedWidget::currentChanged, this, &TFRAME_Rezept_DEFAULT::PageChanged);
}

// ---------------------------------------------------------------- accessors

QLabel* TFRAME_Rezept_DEFAULT::Label_Titel() const
{
    return m_ui->Label_Titel;
}

QLabel* TFRAME_Rezept_DEFAULT::Label_Untertitel() const
{
    return m_ui->Label_Untertitel;
}

TZorvDevTabsControl* TFRAME_Rezept_DEFAULT::TabSet_Rezept() const
{
    return m_ui->TabSet_Rezept;
}

Dataset& TFRAME_Rezept_DEFAULT::ADOQuery_Rezept()
{
    return *m_rezept;
}

QString TFRAME_Rezept_DEFAULT::ReportDatasetName() const
{
    return IsRehaKind(m_rezeptArtId) ? QStringLiteral("RezeptdatenRehaFunktion")
                                     : QStringLiteral("RezeptdatenErgoPhysio");
}

QWidget* TFRAME_Rezept_DEFAULT::Page_Basisdaten() const
{
    return m_ui->TabSheet_Basisdaten;
}

QWidget* TFRAME_Rezept_DEFAULT::Page_Rezeptverlauf() const
{
    return m_ui->TabSheet_Rezeptverlauf;
}

QWidget* TFRAME_Rezept_DEFAULT::Page_Verwaltung() const
{
    return m_ui->TabSheet_Verwaltung;
}

TZorvDevDbGrid* TFRAME_Rezept_DEFAULT::DBGrid_Rezeptverlauf() const
{
    return m_ui->DBGrid_Rezeptverlauf;
}

QLabel* TFRAME_Rezept_DEFAULT::Label_Teilnahmen() const
{
    return m_ui->Label_Teilnahmen;
}

QLabel* TFRAME_Rezept_DEFAULT::Label_IK_Beschreibung() const
{
    return m_ui->Label_IK_Beschreibung;
}

QComboBox* TFRAME_Rezept_DEFAULT::ComboBox_BSNR() const
{
    return m_ui->ComboBox_BSNR;
}

QComboBox* TFRAME_Rezept_DEFAULT::ComboBox_Arzt() const
{
    return m_ui->ComboBox_Arzt;
}

QCheckBox* TFRAME_Rezept_DEFAULT::DBCheckBox_korrigiert() const
{
    return m_ui->DBCheckBox_korrigiert;
}

TZorvDevChevronPanel* TFRAME_Rezept_DEFAULT::ChevronPanel_Besuch() const
{
    return m_ui->ChevronPanel_Besuch;
}

// The id counts as well as the row: LoadRezept sets it to kNoRezeptId when the query fails or
// doesn't give exactly one row.
bool TFRAME_Rezept_DEFAULT::RezeptOpen() const
{
    return m_rezept->active() && m_rezept->recordCount() == 1 && m_rezeptId != kNoRezeptId;
}

bool TFRAME_Rezept_DEFAULT::RezeptEditing() const
{
    return IsEditing(*m_rezept);
}

// A closed dataset, or one without the field, counts as not corrected.
bool TFRAME_Rezept_DEFAULT::Korrigiert() const
{
    const Field* field = RezeptField(QStringLiteral("korrigiert"));
    return field && field->asInteger() == 1;
}

// The result is null while the dataset is closed or when the kind's table has no such field, so
// callers have to test it.
Field* TFRAME_Rezept_DEFAULT::RezeptField(const QString& name) const
{
    return m_rezept->active() ? m_rezept->findField(name) : nullptr;
}

QString TFRAME_Rezept_DEFAULT::KundenText() const
{
    if (!m_owner)
        return {};
    return m_owner->KundeNachname() + QStringLiteral(", ") + m_owner->KundeVorname();
}

FieldLink* TFRAME_Rezept_DEFAULT::Bind(QWidget* editor, const QString& fieldName)
{
    // The link becomes a child of its editor. It goes when the editor goes, and
    // RefreshNullCheckBoxes finds it there.
    return new FieldLink(editor, m_rezept, fieldName, editor);
}

void TFRAME_Rezept_DEFAULT::BindPicker(TZorvDevDbDateTimePicker* picker, const QString& fieldName)
{
    picker->SetDataSource(m_rezept);
    picker->SetDataField(fieldName);
}

// ---------------------------------------------------------------- loading

void TFRAME_Rezept_DEFAULT::DefineLookupFields()
{
    if (m_lookupsDefined)
        return;
    m_lookupsDefined = true;
    // Each lookup takes the key from the prescription row, finds the matching row in the source
    // and shows its result column. LookupFieldDef isn't given the type, so it is set afterwards.
    auto lookup = [this](const char* name, FieldType type, int size, Dataset* source, const char* key,
                         const char* sourceKey, const char* result) {
        FieldDef def = LookupFieldDef(QLatin1String(name), size, source, QLatin1String(key), QLatin1String(sourceKey),
                                      QLatin1String(result));
        def.type = type;
        m_rezept->addField(def);
    };
    if (Dataset* kvk = m_owner ? m_owner->KvkLookupRows() : nullptr) {
        // Rows that go before the frame take the card fields with them, unseen by the controls.
        connect(kvk, &QObject::destroyed, this, [this] {
            // The lookup fields point into the card rows, so the dataset is closed before they are
            // removed. clearFields drops the calculated fields too, hence the new AddCalcFields,
            // and the reset flag lets the next LoadRezept define the lookups again.
            m_rezept->disableControls();
            m_rezept->close();
            m_rezept->clearFields();
            AddCalcFields();
            m_lookupsDefined = false;
            m_rezept->enableControls();
        });
        const std::tuple<const char*, FieldType, const char*> cardFields[] = {
            {"Nachname", FieldType::String, "Familienname"},
            {"Vorname", FieldType::String, "Vorname"},
            {"Strasse", FieldType::String, "Strasse"},
            {"Ort", FieldType::String, "Ortsname"},
            {"PLZ", FieldType::String, "PLZ"},
            {"Geburtsdatum", FieldType::Date, "Calc_Geburtsdatum"},
            {"KassenNummer", FieldType::String, "KK_Nummer"},
            {"KVK_GueltigBis", FieldType::String, "Gueltigkeit"},
            {"VersichertenNr", FieldType::String, "VersichertenNr"},
            {"Versichertenstatus", FieldType::String, "Versichertenstatus"},
            {"Statusergaenzung", FieldType::String, "Statusergaenzung"},
        };
        for (const auto& [name, type, result] : cardFields)
            lookup(name, type, 30, kvk, "KVK_ID", "KVK_ID", result);
        // Kassenname is a lookup on a lookup: KVK_ID gives KassenNummer, and that gives the name.
        // It therefore has to follow the card fields.
        if (TDM_GlobalLookup* global = TDM_GlobalLookup::instance())
            lookup("Kassenname", FieldType::String, 100, &global->ADOQuery_Kassen(), "KassenNummer", "KassenNr",
                   "KK_Name");
    }
    // These two depend on the frame's own IK list and are defined even without card rows.
    lookup("IK", FieldType::String, 9, m_ik, "IK_lfd", "IK_lfd", "IK_Nummer");
    lookup("IK_Beschreibung", FieldType::String, 100, m_ik, "IK_lfd", "IK_lfd", "Beschreibung");
}

// Called when the frame is built and again after clearFields, so these fields exist before any row
// is opened.
void TFRAME_Rezept_DEFAULT::AddCalcFields()
{
    m_rezept->addField(QStringLiteral("Kunde"), FieldType::String, 120, FieldKind::Calculated);
    m_rezept->addField(QStringLiteral("PLZ_Ort"), FieldType::String, 60, FieldKind::Calculated);
    m_rezept->addField(QStringLiteral("Calc_VersichertenStatus"), FieldType::String, 10, FieldKind::Calculated);
}

void TFRAME_Rezept_DEFAULT::CalcRezeptFields(Dataset& rezept)
{
    // A field that isn't defined gives an empty text, but the separators stay. With PLZ "12345"
    // and Ort "Musterstadt", PLZ_Ort is "12345 Musterstadt"; without card fields Kunde is just ",
    // ".
    auto text = [&rezept](const char* name) {
        const Field* field = rezept.findField(QLatin1String(name));
        return field ? field->asString() : QString();
    };
    rezept.fieldByName(QStringLiteral("Kunde"))
        .setValue(QString(text("Nachname") + QStringLiteral(", ") + text("Vorname")));
    rezept.fieldByName(QStringLiteral("PLZ_Ort")).setValue(QString(text("PLZ") + QLatin1Char(' ') + text("Ort")));
    rezept.fieldByName(QStringLiteral("Calc_VersichertenStatus"))
        .setValue(QString(text("Versichertenstatus") + QLatin1Char(' ') + text("Statusergaenzung")));
}

bool TFRAME_Rezept_DEFAULT::LoadRezept(const QString& kundenId, const QString& standort, int rezeptArtId,
                                       const QString& rezeptId)
{
    // The frame takes no input while the row is exchanged. The guard enables it again on every way
    // out, including the early returns.
    setEnabled(false);
    ScopeGuard enable([this] { setEnabled(true); });
    m_rezeptArtId = rezeptArtId;
    const QString table = PrescriptionTable(rezeptArtId);
    m_ui->DBCheckBox_korrigiert->setVisible(IsRehaKind(rezeptArtId));
    if (table.isEmpty())
        return false;

    bool numeric = false;
    const int location = standort.toInt(&numeric);
    // A location that is no number becomes -1: "12" gives 12, while "" or "abc" gives -1.
    m_standort = numeric ? location : -1;
    FillIkList();
    DefineLookupFields();

    m_rezept->close();
    // The right is read anew for each load and decides, through m_geld, how the query is built.
    m_geld = Session().may(Right::UseMoneyScreens);
    m_rezept->setSQL(SqlPrescriptionRow(rezeptArtId, kundenId, m_standort, rezeptId, m_geld));
    try {
        m_rezept->open();
    } catch (const DataError& e) {
        ShowError(e.message());
        // With the id reset, RezeptOpen is false, so saving and loading of visits find nothing to
        // work on.
        m_rezeptId = kNoRezeptId;
        m_standort = -1;
        return false;
    }
    Field& datum = m_rezept->fieldByName(QStringLiteral("Ausstellungsdatum"));
    datum.setDisplayFormat(QStringLiteral("dd.mm.yyyy"));

    // No row and more than one row are treated alike: the ids are cleared and the result is false.
    const bool found = m_rezept->recordCount() == 1;
    if (found) {
        m_kundenId = kundenId;
        m_rezeptId = rezeptId;
    } else {
        m_kundenId.clear();
        m_rezeptId = kNoRezeptId;
        m_standort = -1;
    }
    m_correctionDate = QDate();
    // The visits belong to the previous row from here on. They are read again when their page is
    // next shown, or at the end of this method if it is showing already.
    m_listLoaded = false;
    LoadArztList(false);
    FillBsnrBox();
    UpdateIkText();
    RefreshNullCheckBoxes();
    if (found)
        RezeptLoaded();
    // This runs after RezeptLoaded so that controls a derived frame has just enabled or disabled
    // are judged in their new state.
    ApplyKorrigiertState();
    // A page that is already in front causes no page change, so PageShown wouldn't load its data.
    // The visits need a row that was found; the billing history is loaded either way.
    if (found && CurrentPage() == Page_Rezeptverlauf())
        LoadRezeptverlauf(QString::number(m_standort), m_rezeptId);
    else if (CurrentPage() == Page_Verwaltung())
        LoadAbrechnungsverlauf();
    return found;
}

void TFRAME_Rezept_DEFAULT::ApplyKorrigiertState()
{
    // Undo what an earlier row disabled, then disable again for a corrected one.
    const QList<QWidget*> controls = findChildren<QWidget*>();
    for (QWidget* w : controls) {
        // The property marks just the controls disabled further down. A control that is disabled
        // for another reason has no mark and isn't switched on here.
        if (w->property("korrigiertDisabled").toBool()) {
            w->setProperty("korrigiertDisabled", false);
            w->setEnabled(true);
        }
    }
    const bool corrected = IsRehaKind(m_rezeptArtId) && RezeptOpen() && Korrigiert();
    if (m_rezept->active()) {
        // The loop also clears the read-only state when the row isn't corrected, so nothing is
        // carried over from a row shown earlier. The korrigiert field stays out of it and follows
        // the user's right below.
        for (Field* field : m_rezept->fields()) {
            if (field->isDataField())
                field->setReadOnly(corrected && field->fieldName() != QLatin1String("korrigiert"));
        }
        if (Field* flag = m_rezept->findField(QStringLiteral("korrigiert")))
            flag->setReadOnly(!MayChangeKorrigiert());
    }
    if (!corrected)
        return;
    const QWidget* visitPanel = m_ui->ChevronPanel_Besuch;
    for (QWidget* w : controls) {
        // isEnabledTo leaves the frame's own state out. LoadRezept has the frame disabled at this
        // point, so isEnabled would be false for every child and no control would be marked.
        if (!IsDataControl(w) || !w->isEnabledTo(this) || w == m_ui->DBCheckBox_korrigiert)
            continue;
        // The visits stay editable: their own rules guard the corrected period.
        if (w == m_ui->DBGrid_Rezeptverlauf || visitPanel->isAncestorOf(w) || w->parentWidget() == nullptr)
            continue;
        // Parts of composite controls (the line edit inside a combo box) follow their control.
        if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            continue;
        w->setEnabled(false);
        w->setProperty("korrigiertDisabled", true);
    }
}

bool TFRAME_Rezept_DEFAULT::MayChangeKorrigiert() const
{
    return Session().may(Right::ChangeBilling);
}

// Flips the flag in the edited row only; it is stored by the next SaveRezept. Any value other than
// 1 becomes 1, and 1 becomes 0.
bool TFRAME_Rezept_DEFAULT::ToggleKorrigiert()
{
    if (!RezeptOpen())
        return false;
    if (!MayChangeKorrigiert()) {
        ShowError(QStringLiteral("Für diese Aktion benötigen Sie Sonderrechte!"));
        return false;
    }
    Field& flag = m_rezept->fieldByName(QStringLiteral("korrigiert"));
    // The field may be read-only from ApplyKorrigiertState and has to be opened before it can be
    // set.
    flag.setReadOnly(false);
    if (!RezeptEditing())
        m_rezept->edit();
    flag.setValue(flag.asInteger() == 1 ? 0 : 1);
    return true;
}

bool TFRAME_Rezept_DEFAULT::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->DBCheckBox_korrigiert) {
        const bool click =
            event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        const bool space = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
        if (click || space) {
            ToggleKorrigiert();
            return true; // the box follows the field, not the click
        }
        // The rest of the click or key stroke is swallowed too, or the check box would handle it
        // by itself. A double click arrives as press, release, double click, release, so the flag
        // flips once.
        if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick ||
            (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space))
            return true;
    }
    // Escape in the remark drops the visit being edited and goes back to the list. When no visit
    // is being edited the key takes its normal way.
    if (watched == m_ui->DBMemo_Bemerkung && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && IsEditing(*m_visitEdit)) {
        CancelVisitEdit();
        m_ui->DBGrid_Rezeptverlauf->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void TFRAME_Rezept_DEFAULT::RefreshNullCheckBoxes()
{
    for (const QString& name : std::as_const(m_nullCheckBoxes)) {
        auto* box = findChild<QCheckBox*>(name);
        // Only boxes whose unchecked value contains "NULL" are refreshed. Names without a box, and
        // boxes without a link, are passed over.
        if (auto* link = box ? box->findChild<FieldLink*>() : nullptr;
            link && link->uncheckedValue().toString().contains(QLatin1String("NULL")))
            link->refresh();
    }
}

// ---------------------------------------------------------------- saving

bool TFRAME_Rezept_DEFAULT::Check_DataComplete()
{
    // A derived frame has to override this check; the base version only reports that and lets the
    // save go on.
    DebugMessage(QStringLiteral("DEBUG-MESSAGE:\n\rCheck_DataComplete muss überschrieben werden!"));
    return true;
}

// True means that nothing stands in the way of going on, which includes having nothing to save.
// False means that the user or an error stopped the save and the data isn't stored.
bool TFRAME_Rezept_DEFAULT::SaveRezept()
{
    if (!m_rezept->active())
        return true;
    try {
        // The visit comes first and is posted outside the transaction below, so it stays stored
        // even if the prescription itself is refused afterwards.
        if (!PostVisitEdit())
            return false;
        if (!RezeptOpen())
            return true;
        // Input still held by a control has to reach the row before the row is tested for changes.
        m_rezept->updateRecord();
        const bool rowChanged = RezeptEditing() && IsRecordModified(m_rezept);
        // Derived frames keep data outside the row, so an untouched row alone doesn't mean there
        // is nothing to save.
        if (!rowChanged && !RezeptDetailsModified())
            return true;
        // The status is asked for at the moment of saving. If the prescription is finished, both
        // the row and the details are cancelled, so the refused input doesn't stay on the form.
        if (PrescriptionFinished(m_rezeptArtId, m_rezeptId, m_standort)) {
            ShowError(QStringLiteral("Die Verordnung kann nicht mehr verändert werden\r\nda es mit dem Status "
                                     "\"istFertig\" gekennzeichnet ist!"));
            if (RezeptEditing())
                m_rezept->cancel();
            CancelRezeptDetails();
            return false;
        }
        if (!Check_DataComplete())
            return false;
        // The extra data and the row go together, or neither does.
        Transaction transaction(Session().connection());
        // The details are written while the row is still being edited; the post then sends the row
        // through BeforeUpdateRecord. An exception from either leaves the block before the commit.
        SaveRezeptDetails();
        if (RezeptEditing())
            m_rezept->post();
        transaction.commit();
    } catch (const AbortOperation&) {
        // An aborted operation ends the save without a message here, unlike a database error.
        return false;
    } catch (const DataError& e) {
        ShowError(e.message());
        return false;
    }
    // The hook runs after the commit and before the reload, while the derived frame still holds
    // the data it has just saved.
    RezeptDetailsCommitted();
    AfterRezeptPosted();
    return true;
}

void TFRAME_Rezept_DEFAULT::AfterRezeptPosted()
{
    // LoadRezept takes its ids by reference and clears the members when no row is found, so copies
    // are passed instead of the members themselves.
    const QString kundenId = m_kundenId;
    const QString rezeptId = m_rezeptId;
    const int standort = m_standort;
    m_rezept->close();
    // The recount stands between closing and loading, so whatever it changes in the row is read by
    // the reload.
    RecountFunktionstraining(rezeptId);
    Session().unlockRecord(PrescriptionTable(m_rezeptArtId), rezeptId, standort);
    LoadRezept(kundenId, QString::number(standort), m_rezeptArtId, rezeptId);
}

bool TFRAME_Rezept_DEFAULT::CancelRezeptChanges()
{
    // Edits are dropped only if the owner reports changed data, but the details are reloaded in
    // either case. The result is true on both ways.
    if (m_owner && m_owner->KundeDataChanged()) {
        // From the last dataset to the first.
        CancelVisitEdit();
        CancelRezeptDetails();
        if (RezeptEditing())
            m_rezept->cancel();
        LoadBsnrList();
    }
    ReloadRezeptDetails();
    return true;
}

void TFRAME_Rezept_DEFAULT::ReloadRezeptDetails()
{
    // Visits that were never loaded are left alone; PageShown reads them when their page is
    // opened.
    if (m_listLoaded && RezeptOpen())
        LoadRezeptverlauf(QString::number(m_standort), m_rezeptId);
}

// ---------------------------------------------------------------- notifications, closing

void TFRAME_Rezept_DEFAULT::NotifyDataChanged()
{
    // Nothing is reported while m_muted is set or before an owner is known.
    if (!m_muted && m_owner)
        m_owner->SetDataChangedSubframe();
}

void TFRAME_Rezept_DEFAULT::RezeptStateChanged()
{
    // Entering the edit state reports a change to the owner. Leaving it, by post, cancel or close,
    // fills the doctor box again from the row.
    if (RezeptEditing())
        NotifyDataChanged();
    else
        FillArztBox();
}

void TFRAME_Rezept_DEFAULT::RezeptFieldChanged(Field* field)
{
    if (!field)
        return;
    const QString& name = field->fieldName();
    if (name == QLatin1String("IK_lfd")) {
        UpdateIkText();
    } else if (name == QLatin1String("Arzt_ID") || name == QLatin1String("VertragsarztNr")) {
        // A new doctor takes his practice site anew.
        if (!m_changingDoctor && RezeptEditing()) {
            // While the flag is set, a further change of Arzt_ID or VertragsarztNr doesn't clear
            // the site again. Clearing BSNR raises this signal once more and refills the site box
            // through the branch below.
            ScopedValue<bool> changing(m_changingDoctor, true);
            Field& bsnr = m_rezept->fieldByName(QStringLiteral("BSNR"));
            if (!bsnr.isNull())
                bsnr.clear();
        }
        FillArztBox();
    } else if (name == QLatin1String("BSNR")) {
        FillBsnrBox();
    }
}

void TFRAME_Rezept_DEFAULT::CloseRezeptFrame()
{
    if (!m_owner)
        return;
    // Set before the owner is called, so that a page change during closing doesn't load the
    // billing history.
    m_closing = true;
    m_owner->OwnerExtRefresh();
    m_owner->CloseActiveRezept();
}

// ---------------------------------------------------------------- pages and colours

void TFRAME_Rezept_DEFAULT::AddPage(QWidget* page)
{
    m_ui->PageControl_Rezept->addWidget(page);
    page->setAutoFillBackground(true);
}

// Captions and pages belong together by position, and a null page gives a tab that can't be
// selected.
void TFRAME_Rezept_DEFAULT::SetTabs(const QStringList& captions, const std::vector<QWidget*>& pages)
{
    m_tabCaptions = captions;
    // The pages are stored before the tab control is touched, because its handlers look them up in
    // m_tabPages.
    m_tabPages.assign(pages.begin(), pages.end());
    m_ui->TabSet_Rezept->SetTabItems(captions);
    m_ui->TabSet_Rezept->SetTabIndex(0);
}

void TFRAME_Rezept_DEFAULT::TabChanging(int index)
{
    if (index >= 0 && index < static_cast<int>(m_tabPages.size()) && m_tabPages[index])
        ShowPage(m_tabPages[index]);
}

void TFRAME_Rezept_DEFAULT::ShowPage(QWidget* page)
{
    if (!page)
        return;
    // Only the page is switched here; PageChanged then moves the tab, whether the switch came from
    // a tab or from code.
    m_ui->PageControl_Rezept->setCurrentWidget(page);
}

QWidget* TFRAME_Rezept_DEFAULT::CurrentPage() const
{
    return m_ui->PageControl_Rezept->currentWidget();
}

void TFRAME_Rezept_DEFAULT::PageChanged(int index)
{
    QWidget* page = m_ui->PageControl_Rezept->widget(index);
    // Whoever switched the page, the tab follows.
    for (int tab = 0; tab < static_cast<int>(m_tabPages.size()); ++tab) {
        // Comparing the index ends the circle: setting the tab can lead back to ShowPage, but
        // setting the page already in front causes no further change. A page that has no tab
        // leaves the tabs as they are.
        if (m_tabPages[tab] == page && m_ui->TabSet_Rezept->TabIndex() != tab) {
            m_ui->TabSet_Rezept->SetTabIndex(tab);
            break;
        }
    }
    PageShown(page);
}

void TFRAME_Rezept_DEFAULT::PageShown(QWidget* page)
{
    // The visits are read once per loaded row, the billing history each time its page is shown.
    if (page == Page_Rezeptverlauf() && !m_listLoaded && RezeptOpen())
        LoadRezeptverlauf(QString::number(m_standort), m_rezeptId);
    else if (page == Page_Verwaltung() && !m_closing)
        LoadAbrechnungsverlauf();
}

void TFRAME_Rezept_DEFAULT::SetColors(const QColor& textColor, const QColor& backColor)
{
    m_textColor = textColor;
    m_backColor = backColor;
    ApplyColors();
}

void TFRAME_Rezept_DEFAULT::ApplyColors()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, m_backColor);
    palette.setColor(QPalette::WindowText, m_textColor);
    setPalette(palette);
    setAutoFillBackground(true);
    // A page fills its background itself only with this switch on; otherwise the new colour
    // wouldn't be painted there.
    for (int i = 0; i < m_ui->PageControl_Rezept->count(); ++i)
        m_ui->PageControl_Rezept->widget(i)->setAutoFillBackground(true);

    QPalette white = palette;
    white.setColor(QPalette::Window, Qt::white);
    m_ui->Panel_Kunde->setPalette(white);
    m_ui->Panel_Kunde->setAutoFillBackground(true);

    // The toolbar takes the application's colours back, so it doesn't follow the colours of the
    // form.
    QPalette toolbar = palette;
    toolbar.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    toolbar.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    m_ui->ToolBar_Rezeptverlauf->setPalette(toolbar);

    QPalette buttons = palette;
    buttons.setColor(QPalette::Button, m_backColor);
    buttons.setColor(QPalette::ButtonText, m_textColor);
    m_ui->Panel_Verwaltung_Buttons->setPalette(buttons);

    TZorvDevTabsControl* tabs = m_ui->TabSet_Rezept;
    tabs->SetColor(m_backColor);
    // All four colours of the active tab are the same as the background, so it shows as one plain
    // area with the page.
    tabs->TabColors().Set(TZorvDevTabColors::ActiveColor1, m_backColor);
    tabs->TabColors().Set(TZorvDevTabColors::ActiveColor2, m_backColor);
    tabs->TabColors().Set(TZorvDevTabColors::ActiveColor3, m_backColor);
    tabs->TabColors().Set(TZorvDevTabColors::ActiveColor4, m_backColor);
    // This is reached from the constructor as well, so UpdateIkText has to cope with a
    // prescription dataset that isn't open yet.
    UpdateIkText();
}
