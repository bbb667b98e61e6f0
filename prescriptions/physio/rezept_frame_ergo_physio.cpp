/*
 * Extends the default prescription editor with two remedy positions, their quantities, a price
 * catalogue and the services ticked per visit. The constructor moves its panels into the base
 * frame, then creates the datasets, binds the editors and wires the visit boxes. After that the
 * datasets drive the screen: their change signals call back into the frame, which rebinds the
 * boxes or reloads the catalogue. Visit counts are cached behind a stale flag, set when the
 * prescription dataset opens and when visits were written. The handlers leave the catalogue alone
 * until the remedy page has been shown with a prescription open.
 */
#include "prescriptions/physio/rezept_frame_ergo_physio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QToolButton>

#include "data/core/db_error.h"
#include "data/dataset/check_box_links.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/dataset_model.h"
#include "data/dataset/field_link.h"
#include "data/domain/prescription_kinds.h"
#include "prescriptions/common/frame_parts.h"
#include "prescriptions/physio/physio_reports.h"
#include "shell/frames/screen_boundary.h"
#include "ui_rezept_frame_ergo_physio.h"

namespace {

const QColor kTextColor(238, 29, 38);
const QColor kPhysioBackColor(185, 230, 251);
const QColor kErgoBackColor(203, 232, 211);

// The order matters: the calculated-field handler pairs entry i with the i-th value of its own
// counts array, so both lists and the loop bound of 4 have to change together.
const char* const kCountFields[] = {"Count_HM1", "Count_HM2", "Count_Hausbesuch1", "Count_Hausbesuch2"};
const char* const kQuantityFields[] = {"VM1", "VM2", "DPW1", "DPW2"};

void Paint(QWidget* widget, QPalette::ColorRole role, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

} // namespace

TFRAME_Rezept_ERGO_PHYSIO::TFRAME_Rezept_ERGO_PHYSIO(QWidget* parent)
    : TFRAME_Rezept_DEFAULT(parent), m_ui(std::make_unique<Ui::Panel_Rezept_ERGO_PHYSIO>())
{
    setObjectName(QStringLiteral("TFRAME_Rezept_ERGO_PHYSIO"));
    // setupUi wants one parent for the whole form, but the form's parts belong in different places
    // of the base frame. The hidden holder takes the form, the panels and pages are moved out, and
    // whatever is left stays invisible.
    auto* holder = new QWidget(this);
    holder->hide();
    m_ui->setupUi(holder);
    PlaceInContainer(m_ui->Panel_Basis_PT, BasePart<QWidget>(this, "Panel_Basisdaten_Details"));
    PlaceInContainer(m_ui->Panel_Leistung_PT, BasePart<QWidget>(this, "Panel_Leistung"));
    AddPage(m_ui->TabSheet_Heilmittel);
    AddPage(m_ui->TabSheet_Diagnose);
    // Datasets come first: SetupBindings uses m_quantities, m_categoryModel, m_categories and
    // m_catalogue, which are null until SetupDatasets has run.
    SetupDatasets();
    SetupBindings();
    SetupVisitServiceBoxes();
}

TFRAME_Rezept_ERGO_PHYSIO::~TFRAME_Rezept_ERGO_PHYSIO() = default;

std::vector<PrescriptionReportText> TFRAME_Rezept_ERGO_PHYSIO::BuiltInReports() const
{
    return ErgoPhysioReports();
}

void TFRAME_Rezept_ERGO_PHYSIO::InitRezeptFrame(PrescriptionFrameOwner& owner, int rezeptArtId)
{
    TFRAME_Rezept_DEFAULT::InitRezeptFrame(owner, rezeptArtId);
    SetColors(kTextColor, rezeptArtId == raErgotherapie ? kErgoBackColor : kPhysioBackColor);
    for (QLabel* footnote : {m_ui->Label_Fussnote1, m_ui->Label_Fussnote2})
        Paint(footnote, QPalette::WindowText, Qt::gray);
    for (QWidget* boxes : {m_ui->Panel_CheckBoxen_Art, m_ui->Panel_CheckBoxen_Flags})
        Paint(boxes, QPalette::Window, Qt::white);
    // Captions and pages are paired by position, so a tab added to one list needs its partner at
    // the same place in the other.
    SetTabs({QStringLiteral("Basisdaten"), QStringLiteral("Heilmittel gemäß Katalog"),
             QStringLiteral("Diagnose - Therapieziele - MBAR"), QStringLiteral("Rezeptverlauf"),
             QStringLiteral("Verwaltung")},
            {Page_Basisdaten(), m_ui->TabSheet_Heilmittel, m_ui->TabSheet_Diagnose, Page_Rezeptverlauf(),
             Page_Verwaltung()});
}

// ---------------------------------------------------------------- datasets and bindings

void TFRAME_Rezept_ERGO_PHYSIO::SetupDatasets()
{
    Dataset& rezept = ADOQuery_Rezept();
    // The treatments per position, counted from the visits whenever the row is read.
    for (const char* name : kCountFields)
        rezept.addField(QLatin1String(name), FieldType::Integer, 0, FieldKind::Calculated)
            .setDisplayFormat(QStringLiteral("00"));
    // The base handler is kept and called first; assigning OnCalcFields without it would drop what
    // the base frame calculates. BeforeOpen and BeforePost are chained the same way.
    auto baseCalc = rezept.OnCalcFields;
    rezept.OnCalcFields = [this, baseCalc](Dataset& row) {
        if (baseCalc)
            baseCalc(row);
        const Field* id = row.findField(QStringLiteral("Rezept_ID"));
        const Field* standort = row.findField(QStringLiteral("StandortID"));
        // A row without the key fields, or a failed read, leaves the count fields untouched. Once
        // the counts are read, further calculations reuse m_counts until they go stale.
        if (!id || !standort || !LoadPositionCounts(id->asString(), standort->asInteger()))
            return;
        const int counts[] = {m_counts.hm1, m_counts.hm2, m_counts.hausbesuch1, m_counts.hausbesuch2};
        for (int i = 0; i < 4; ++i) {
            if (Field* field = row.findField(QLatin1String(kCountFields[i])))
                field->setValue(counts[i]);
        }
    };
    auto baseOpen = rezept.BeforeOpen;
    rezept.BeforeOpen = [this, baseOpen](Dataset& row) {
        if (baseOpen)
            baseOpen(row);
        // The dataset may be about to show another prescription, and LoadPositionCounts does not
        // compare ids, so the cached counts must be marked stale here.
        m_countsStale = true;
    };
    // An emptied quantity is stored as 0.
    auto basePost = rezept.BeforePost;
    rezept.BeforePost = [basePost](Dataset& row) {
        if (basePost)
            basePost(row);
        for (const char* name : kQuantityFields) {
            Field& field = row.fieldByName(QLatin1String(name));
            if (field.isNull())
                field.setValue(0);
        }
    };
    connect(&rezept, &Dataset::fieldChanged, this, &TFRAME_Rezept_ERGO_PHYSIO::RezeptFieldChanged);
    connect(&rezept, &Dataset::stateChanged, this, [this] {
        // Back from an edit: the catalogue rows follow the stored positions again.
        if (ADOQuery_Rezept().state() == DatasetState::Browse && m_remedyPageLoaded && RezeptOpen())
            RunAtScreenBoundary([this] { LoadCatalogueData(Category()); });
    });

    m_categories = new Dataset(this);
    m_categories->setObjectName(QStringLiteral("ClientDataSet_Kategorien"));
    m_categories->addField(QStringLiteral("AK_ID"), FieldType::String, 10);
    m_categories->addField(QStringLiteral("Bezeichnung"), FieldType::String, 150);
    m_categories->createDataSet();
    m_categoryModel = new DatasetModel(m_categories, this);

    m_catalogue = new Dataset(this);
    m_catalogue->setObjectName(QStringLiteral("ADOQuery_HMK_Daten"));
    // The suffix is the position: the pass for "1" declares AK_ID_1, PosNr_1, Bez_1, Ep_1, Ez_1
    // and MAV_1. SetupBindings links labels to these names, so a renamed column has to be renamed
    // there too.
    for (const QString& n : {QStringLiteral("1"), QStringLiteral("2")}) {
        m_catalogue->addField(QStringLiteral("AK_ID_") + n, FieldType::String, 10);
        m_catalogue->addField(QStringLiteral("PosNr_") + n, FieldType::Integer);
        m_catalogue->addField(QStringLiteral("Bez_") + n, FieldType::Memo);
        for (const QString& money : {QStringLiteral("Ep_"), QStringLiteral("Ez_")})
            m_catalogue->addField(money + n, FieldType::Bcd).setDisplayFormat(QStringLiteral("#,##0.00 EUR"));
        m_catalogue->addField(QStringLiteral("MAV_") + n, FieldType::Integer);
    }

    // "01" to "12" and the empty entry for the quantities.
    m_quantities = new QStandardItemModel(13, 2, this);
    // Column 0 holds the value to store, column 1 the text to show: row 7 has "7" and "07". Row 0
    // is blank in both and serves to empty a quantity.
    for (int row = 1; row <= 12; ++row) {
        m_quantities->setItem(row, 0, new QStandardItem(QString::number(row)));
        m_quantities->setItem(row, 1, new QStandardItem(QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'))));
    }
    m_quantities->setItem(0, 0, new QStandardItem(QString()));
    m_quantities->setItem(0, 1, new QStandardItem(QString()));
}

void TFRAME_Rezept_ERGO_PHYSIO::SetupBindings()
{
    Dataset& rezept = ADOQuery_Rezept();
    const std::pair<QWidget*, const char*> plain[] = {
        {m_ui->DBMemo_HM1, "HM1"},
        {m_ui->DBMemo_HM2, "HM2"},
        {m_ui->DBEdit_HMP1, "HMP1"},
        {m_ui->DBEdit_HMP2, "HMP2"},
        {m_ui->DBEdit_Indikationsschluessel, "Indikationsschluessel"},
        {m_ui->DBMemo_Diagnose1, "Diagnose1"},
        {m_ui->DBMemo_Diagnose2, "Diagnose2"},
        {m_ui->DBMemo_Diagnose3, "Diagnose3"},
        {m_ui->DBText_IK_PT, "IK"},
    };
    for (const auto& [editor, field] : plain)
        Bind(editor, QLatin1String(field));
    const std::pair<QComboBox*, const char*> quantities[] = {{m_ui->ComboBox_VM1, "VM1"},
                                                             {m_ui->ComboBox_VM2, "VM2"},
                                                             {m_ui->ComboBox_DPW1, "DPW1"},
                                                             {m_ui->ComboBox_DPW2, "DPW2"}};
    for (const auto& [box, field] : quantities)
        Bind(box, QLatin1String(field))->setListSource(m_quantities, 0, 1);
    // AK_ID is the stored key and Bezeichnung the text shown. Their columns come from the fields'
    // own indexes, so reordering the fields of m_categories does not break the box.
    Bind(m_ui->ComboBox_AbrechnungsKat_ID, QStringLiteral("AbrechnungsKat_ID"))
        ->setListSource(m_categoryModel, m_categories->fieldByName(QStringLiteral("AK_ID")).index(),
                        m_categories->fieldByName(QStringLiteral("Bezeichnung")).index());

    // The prescription type is one choice on Erstverordnung.
    BindCodeBoxes(rezept, QStringLiteral("Erstverordnung"),
                  {{m_ui->DBCheckBox_Erstverordnung, 1},
                   {m_ui->DBCheckBox_Folgeverordnung, 2},
                   {m_ui->DBCheckBox_AusserhalbRegelfall, 3}});
    BindCodeBoxes(rezept, QStringLiteral("Gruppentherapie"), {{m_ui->DBCheckBox_Gruppentherapie, 1}});
    const std::pair<QCheckBox*, const char*> flags[] = {
        {m_ui->DBCheckBox_EWRCH, "EWRCH"},
        {m_ui->DBCheckBox_BVG, "BVG"},
        {m_ui->DBCheckBox_UnfallFolgen, "UnfallFolgen"},
        {m_ui->DBCheckBox_Hausbesuch, "Hausbesuch"},
        {m_ui->DBCheckBox_Therapiebericht, "Therapiebericht"},
    };
    for (const auto& [box, field] : flags) {
        BindCodeBoxes(rezept, QLatin1String(field), {{box, 1}});
        NullCheckBoxes() << box->objectName();
    }
    // "Gebührpflicht." is ticked while the prescription is not exempt.
    Bind(m_ui->DBCheckBox_Gebuehrpflicht, QStringLiteral("Zuzahlungsbefreiung"))->setCheckValues(0, 1);
    NullCheckBoxes() << m_ui->DBCheckBox_Gebuehrpflicht->objectName();

    // The pattern admits zero to five digits, so the edit can be emptied but takes no letters and
    // no sixth digit. The event filter is what brings key presses to eventFilter.
    for (QLineEdit* edit : {m_ui->DBEdit_HMP1, m_ui->DBEdit_HMP2}) {
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), edit));
        edit->installEventFilter(this);
    }
    // textEdited reports the user's typing and not text set by code, so a number the binding
    // writes into the edit does not come back as PositionTyped.
    connect(m_ui->DBEdit_HMP1, &QLineEdit::textEdited, this,
            [this](const QString& text) { RunAtScreenBoundary([&] { PositionTyped(1, text); }); });
    connect(m_ui->DBEdit_HMP2, &QLineEdit::textEdited, this,
            [this](const QString& text) { RunAtScreenBoundary([&] { PositionTyped(2, text); }); });
    connect(m_ui->Button_HMP1_Suchen, &QToolButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { SearchPosition(1); }); });
    connect(m_ui->Button_HMP2_Suchen, &QToolButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { SearchPosition(2); }); });

    const std::pair<QLabel*, const char*> catalogue[] = {
        {m_ui->DBText_PosNr_1, "PosNr_1"}, {m_ui->DBText_Bez_1, "Bez_1"}, {m_ui->DBText_Ep_1, "Ep_1"},
        {m_ui->DBText_Ez_1, "Ez_1"},       {m_ui->DBText_MAV_1, "MAV_1"}, {m_ui->DBText_PosNr_2, "PosNr_2"},
        {m_ui->DBText_Bez_2, "Bez_2"},     {m_ui->DBText_Ep_2, "Ep_2"},   {m_ui->DBText_Ez_2, "Ez_2"},
        {m_ui->DBText_MAV_2, "MAV_2"},
    };
    for (const auto& [label, field] : catalogue)
        new FieldLink(label, m_catalogue, QLatin1String(field), label);
}

bool TFRAME_Rezept_ERGO_PHYSIO::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+Enter in a number edit searches without asking for a category first, unlike the button,
    // which leaves categoryRequired at true. Returning true consumes the key, so the edit and the
    // base frame do not see it.
    if ((watched == m_ui->DBEdit_HMP1 || watched == m_ui->DBEdit_HMP2) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers().testFlag(Qt::ControlModifier)) {
            const int position = watched == m_ui->DBEdit_HMP1 ? 1 : 2;
            RunAtScreenBoundary([&] { SearchPosition(position, false); });
            return true;
        }
    }
    return TFRAME_Rezept_DEFAULT::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the services of a visit

void TFRAME_Rezept_ERGO_PHYSIO::SetupVisitServiceBoxes()
{
    // In bit order from bit 1; bit 3 (value 8) has no box.
    m_serviceBoxes = {m_ui->DBCheckBox_Leistung_HM1->objectName(),
                      m_ui->DBCheckBox_Leistung_HM2->objectName(),
                      QStringLiteral("dummy"),
                      m_ui->DBCheckBox_Leistung_HB1->objectName(),
                      m_ui->DBCheckBox_Leistung_HB2->objectName(),
                      m_ui->DBCheckBox_Leistung_Wege->objectName()};
    Dataset& visit = ClientDataSet_Rezeptverlauf_Edit();
    for (QCheckBox* box : {m_ui->DBCheckBox_Leistung_HM1, m_ui->DBCheckBox_Leistung_HM2, m_ui->DBCheckBox_Leistung_HB1,
                           m_ui->DBCheckBox_Leistung_HB2, m_ui->DBCheckBox_Leistung_Wege})
        new FieldLink(box, &visit, QStringLiteral("Leistung"), box);
    // The boxes are bound to the value Leistung had at that moment, so a change has to bind them
    // again. With Leistung 2, ticking HB1 gives 18; a further tick must start from 18, not from 2.
    connect(&visit, &Dataset::fieldChanged, this, [this](Field* field) {
        if (field && field->fieldName() == QLatin1String("Leistung"))
            BindVisitServiceBoxes();
    });
    connect(&visit, &Dataset::currentChanged, this, &TFRAME_Rezept_ERGO_PHYSIO::BindVisitServiceBoxes);
    connect(&visit, &Dataset::stateChanged, this, &TFRAME_Rezept_ERGO_PHYSIO::BindVisitServiceBoxes);
    BindVisitServiceBoxes();
}

// Runs on row, state and Leistung changes and after each load of the visits, so it has to cope
// with a closed or empty dataset: the value is then 0 and the source empty. As an example of the
// bits, Leistung 18 (2 + 16) stands for HM1 and HB1.
void TFRAME_Rezept_ERGO_PHYSIO::BindVisitServiceBoxes()
{
    Dataset& visit = ClientDataSet_Rezeptverlauf_Edit();
    const bool row = visit.active() && !visit.isEmpty();
    const int leistung = row ? visit.fieldByName(QStringLiteral("Leistung")).asInteger() : 0;
    // Each box toggles its own bit of the current value.
    BindBitCheckBoxes(this, leistung, 2, m_serviceBoxes);
    // The links are children of their boxes and are refreshed here to show the value under the new
    // binding. "dummy" matches no check box and is passed over.
    for (const QString& name : std::as_const(m_serviceBoxes)) {
        if (auto* box = findChild<QCheckBox*>(name); box && box->findChild<FieldLink*>())
            box->findChild<FieldLink*>()->refresh();
    }
    // Only real visits carry services; a new one shows the boxes from the start.
    const QString source = row ? visit.fieldByName(QStringLiteral("Source")).asString() : QString();
    // An edited visit shows the panel whatever its Source. With no row and no edit going on, the
    // panel is hidden.
    m_ui->Panel_Leistung_PT->setVisible(IsEditing(visit) || source == QLatin1String("RD"));
}

// ---------------------------------------------------------------- counts of the positions

bool TFRAME_Rezept_ERGO_PHYSIO::LoadPositionCounts(const QString& rezeptId, int standort)
{
    // The arguments matter only while the flag is set: a caller that wants another prescription
    // counted has to have the counts marked stale first.
    if (!m_countsStale)
        return true;
    try {
        m_counts = ReadRemedyVisitCounts(rezeptId, standort);
    } catch (const DataError&) {
        // The flag stays set, so the next call tries again; m_counts keeps its former numbers.
        return false;
    }
    m_countsStale = false;
    return true;
}

void TFRAME_Rezept_ERGO_PHYSIO::ShowCounts()
{
    const bool open = RezeptOpen();
    // Pads to two digits: 3 shows as 03, while 123 is shown in full. With no prescription open the
    // labels are blank rather than 00.
    auto show = [open](QLabel* label, int count) {
        label->setText(open ? QStringLiteral("%1").arg(count, 2, 10, QLatin1Char('0')) : QString());
    };
    show(m_ui->DBText_Count_HM1, m_counts.hm1);
    show(m_ui->DBText_Count_HM2, m_counts.hm2);
    show(m_ui->DBText_Count_Hausbesuch1, m_counts.hausbesuch1);
    show(m_ui->DBText_Count_Hausbesuch2, m_counts.hausbesuch2);
}

void TFRAME_Rezept_ERGO_PHYSIO::LoadRezeptverlauf(const QString& standort, const QString& rezeptId)
{
    // Asked before the base call, which may change the answer. A first load needs no recount; on a
    // later one visits may have been written, so VisitsWritten counts them again.
    const bool reload = RezeptverlaufLoaded();
    TFRAME_Rezept_DEFAULT::LoadRezeptverlauf(standort, rezeptId);
    BindVisitServiceBoxes();
    if (reload)
        VisitsWritten();
}

void TFRAME_Rezept_ERGO_PHYSIO::VisitsWritten()
{
    if (!RezeptOpen())
        return;
    // Has to be set before either path below: with the flag clear, LoadPositionCounts returns at
    // once and the old counts would be shown again.
    m_countsStale = true;
    // A row being edited keeps what was typed; its counts are shown all the same.
    if (IsEditing(ADOQuery_Rezept()))
        LoadPositionCounts(RezeptID(), StandortID());
    else
        ADOQuery_Rezept().refresh();
    ShowCounts();
}

// ---------------------------------------------------------------- the row

void TFRAME_Rezept_ERGO_PHYSIO::RezeptLoaded()
{
    ShowCounts();
    ShowCategory();
    BindVisitServiceBoxes();
    if (m_remedyPageLoaded)
        LoadCatalogueData(Category());
}

void TFRAME_Rezept_ERGO_PHYSIO::PageShown(QWidget* page)
{
    TFRAME_Rezept_DEFAULT::PageShown(page);
    if (page != m_ui->TabSheet_Heilmittel || m_remedyPageLoaded || !RezeptOpen())
        return;
    // Set before loading, so showing the page again does not repeat the load, and from here on the
    // handlers for category and state changes keep the catalogue current.
    m_remedyPageLoaded = true;
    const Field* kasse = RezeptField(QStringLiteral("KassenNummer"));
    RunAtScreenBoundary([&] {
        LoadCatalogueCategories(kasse ? kasse->asString() : QString());
        LoadCatalogueData(Category());
    });
}

void TFRAME_Rezept_ERGO_PHYSIO::RezeptFieldChanged(Field* field)
{
    if (field && field->fieldName() == QLatin1String("AbrechnungsKat_ID")) {
        ShowCategory();
        if (m_remedyPageLoaded)
            RunAtScreenBoundary([this] { LoadCatalogueData(Category()); });
    }
}

// Asks and prepares in one step: unless the row is already being edited, a true answer has started
// the edit. Callers should write the field only after true; a closed prescription, a missing field
// or a read-only one gives false and starts nothing.
bool TFRAME_Rezept_ERGO_PHYSIO::EditableField(const QString& name)
{
    const Field* field = RezeptField(name);
    if (!RezeptOpen() || !field || field->readOnly())
        return false;
    if (!RezeptEditing())
        ADOQuery_Rezept().edit();
    return true;
}

QString TFRAME_Rezept_ERGO_PHYSIO::Category() const
{
    // An empty result covers a missing field, a closed prescription and a blank category alike.
    const Field* category = RezeptField(QStringLiteral("AbrechnungsKat_ID"));
    return category && RezeptOpen() ? category->asString().trimmed() : QString();
}

QString TFRAME_Rezept_ERGO_PHYSIO::PositionText(int position) const
{
    const Field* number = RezeptField(position == 1 ? QStringLiteral("HMP1") : QStringLiteral("HMP2"));
    // A number of 0 counts as no position, just like null: a stored 0 gives an empty text, while
    // 12345 comes back as "12345".
    const QString text = number && RezeptOpen() && !number->isNull() ? number->asString() : QString();
    return text == QLatin1String("0") ? QString() : text;
}
