/*
 * The editor frame for rehabilitation sport and functional training on the form of 2011 adds its
 * pages to the base frame and binds them to the prescription row. Edits arrive through the
 * dataset's fieldChanged signal in RezeptFieldChanged, which derives dependent values and
 * refreshes displays that are not plainly bound. The flag m_applying keeps values written by these
 * rules from setting off the rules again. Billed service and consent are left to two helper
 * objects, and the illness list is a small dataset of its own that is translated to and from a bit
 * mask. InitRezeptFrame has to run before a prescription is shown, since it chooses pages and
 * check boxes by kind.
 */
#include "prescriptions/editor/rezept_frame_2011.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <optional>

#include "components/calendar/db_date_time_picker.h"
#include "components/grid/db_grid.h"
#include "components/grid/grid_designer.h"
#include "components/panels/tabs_control.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/core/sql_literals.h"
#include "data/core/widget_helpers.h"
#include "data/dataset/check_box_links.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/field_link.h"
#include "data/domain/prescription_kinds.h"
#include "data/session/main_data_module.h"
#include "data/session/signature_setting.h"
#include "prescriptions/common/frame_parts.h"
#include "prescriptions/editor/reha_billed_service.h"
#include "prescriptions/editor/reha_frame_common.h"
#include "prescriptions/editor/rezept_consent.h"
#include "prescriptions/record/prescription_codes.h"
#include "prescriptions/reports/prescription_reports.h"
#include "shell/session/session_context.h"
#include "ui_rezept_frame_2011.h"
#include "ui_rezept_frame_default.h"

namespace {
// The free count as typed: empty is 0; text that is no number has none.
std::optional<int> TypedFreeCount(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    bool number = false;
    const int count = trimmed.toInt(&number);
    // toInt accepts a sign, so negative numbers need their own test: "12" gives 12, while "12a"
    // and "-3" give no value. Blank text has already returned 0 above.
    if (!number || count < 0)
        return std::nullopt;
    return count;
}
} // namespace

TFRAME_Rezept_REHA_FUNKTION_2011::TFRAME_Rezept_REHA_FUNKTION_2011(QWidget* parent)
    : TFRAME_Rezept_DEFAULT(parent), m_ui(std::make_unique<Ui::Panel_Rezept_2011>()),
      m_consent(new TRezeptConsent(this)), m_sonderfaelle(new Dataset(this))
{
    setObjectName(QStringLiteral("TFRAME_Rezept_REHA_FUNKTION_2011"));
    // The form is built on a hidden holder, and its panels are then moved into the containers of
    // the base frame. What is not moved stays on the holder, which belongs to the frame.
    auto* holder = new QWidget(this);
    holder->hide();
    m_ui->setupUi(holder);
    Ui::Panel_Rezept& base = BaseUi();
    PlaceInContainer(m_ui->Panel_Basis_2011, base.Panel_Basisdaten_Details);
    PlaceInContainer(m_ui->Panel_Verwaltung_2011, base.Panel_Verwaltung_Details);
    for (QWidget* page : {m_ui->TabSheet_EmpfRehasport, m_ui->TabSheet_EmpfFunktionstraining,
                          m_ui->TabSheet_EmpfHerzsport, m_ui->TabSheet_Kostenuebernahme})
        AddPage(page);
    for (int i = 0; i <= 3; ++i)
        m_ui->ComboBox_EmpfAnzProWoche->addItem(QString::number(i));
    SetupSonderfallGrid();
    // The service is made before the bindings, because the handlers connected there call it.
    m_billedService = new TRehaBilledService(*this, m_ui->ComboBox_RehaKatNr, m_ui->ComboBox_RehaPosNr);
    SetupBindings();
}

TFRAME_Rezept_REHA_FUNKTION_2011::~TFRAME_Rezept_REHA_FUNKTION_2011()
{
    // Grid and dataset are both destroyed later as children of the frame. Cutting the link now
    // keeps either from reaching the other after it is gone.
    m_ui->DBGrid_Sonderfaelle->SetDataSource(nullptr);
}

void TFRAME_Rezept_REHA_FUNKTION_2011::InitRezeptFrame(PrescriptionFrameOwner& owner, int rezeptArtId)
{
    // The base call comes first, as the rest of this method works on the base frame's label,
    // colours and tabs.
    TFRAME_Rezept_DEFAULT::InitRezeptFrame(owner, rezeptArtId);
    const bool reha = rezeptArtId == raRehasport;
    SetColors(kRehaTextColor, reha ? kRehasportBackColor : kFunktionstrainingBackColor);
    BaseUi().Label_Art->setText(reha ? QStringLiteral("für Rehabilitationssport")
                                     : QStringLiteral("für Funktionstraining"));
    BaseUi().Label_Art->show();
    if (reha) {
        // Titles and pages are parallel lists: the n-th title belongs to the n-th page, so both
        // must change together.
        SetTabs({QStringLiteral("Basisdaten"), QStringLiteral("Empfohlener Rehasport"),
                 QStringLiteral("Empfohlener Herzsport"), QStringLiteral("Kostenübernahme"),
                 QStringLiteral("Rezeptverlauf"), QStringLiteral("Verwaltung")},
                {Page_Basisdaten(), m_ui->TabSheet_EmpfRehasport, m_ui->TabSheet_EmpfHerzsport,
                 m_ui->TabSheet_Kostenuebernahme, Page_Rezeptverlauf(), Page_Verwaltung()});
        m_ui->GroupBox_EmpfAnzProWoche->setTitle(
            QStringLiteral(" Empf. Anzahl wöchentl. Übungsveranstaltungen für Rehasport "));
        // The shared panels start on the rehabilitation-sport page; MoveSharedRecommendationParts
        // carries them to the heart-sport page when that one is shown.
        PlaceInContainer(m_ui->Panel_Wochen, m_ui->Panel_Wochen_Rehasport);
        PlaceInContainer(m_ui->Panel_AnzEmpfohlen, m_ui->Panel_Rehasport_AnzEmpfohlen);
        // The illness names stay empty for this kind, because its illnesses are ticked in the grid
        // and not in numbered boxes.
        m_sportBoxes = RehasportSportBoxNames();
    } else {
        SetTabs({QStringLiteral("Basisdaten"), QStringLiteral("Empfohlenes Funktionstraining"),
                 QStringLiteral("Kostenübernahme"), QStringLiteral("Rezeptverlauf"), QStringLiteral("Verwaltung")},
                {Page_Basisdaten(), m_ui->TabSheet_EmpfFunktionstraining, m_ui->TabSheet_Kostenuebernahme,
                 Page_Rezeptverlauf(), Page_Verwaltung()});
        m_ui->GroupBox_EmpfAnzProWoche->setTitle(
            QStringLiteral(" Empf. Anzahl wöchentl. Übungsveranstaltungen für Funktionstraining "));
        PlaceInContainer(m_ui->Panel_Wochen, m_ui->Panel_Wochen_FT);
        m_ui->Panel_AnzEmpfohlen->hide();
        // Both kinds store their boxes in Sportart, so the list must name the boxes of the own
        // kind alone; otherwise the same bits would be shown by boxes with another meaning.
        m_sportBoxes = FunktionstrainingArtBoxNames();
        m_illnessBoxes = FunktionstrainingIllnessBoxNames();
    }
    ShowApprovalOfKind(m_ui->GroupBox_Genehmigung_Reha, m_ui->GroupBox_Genehmigung_FT, reha);
    m_ui->CheckBox_Diagnosen_aktiv->setChecked(false);
    UpdateDiagnosesEnabled();
}

// ---------------------------------------------------------------- bindings

void TFRAME_Rezept_REHA_FUNKTION_2011::SetupBindings()
{
    BindRezeptFields();
    ConnectRezeptEdits();
    BindConsent();
}

void TFRAME_Rezept_REHA_FUNKTION_2011::BindRezeptFields()
{
    // Fields fall into four groups here: plain editors, bit boxes sharing one mask field, code
    // boxes of which each stands for one value of a field, and date pickers.
    Dataset& rezept = ADOQuery_Rezept();
    const std::pair<QWidget*, const char*> plain[] = {
        {m_ui->DBMemo_Diagnose1, "Diagnose1"},
        {m_ui->DBMemo_Diagnose2, "Diagnose2"},
        {m_ui->DBMemo_Diagnose3, "Diagnose3"},
        {m_ui->DBEdit_Nebendiagnose, "Nebendiagnose"},
        {m_ui->DBEdit_ICD10_HD, "ICD10_HD"},
        {m_ui->DBEdit_ICD10_ND, "ICD10_ND"},
        {m_ui->DBCheckBox_eThB, "eThB"},
        {m_ui->DBEdit_Sonstige, "SonstigerEmpfohlenerRehasport"},
        {m_ui->DBEdit_AnzEmpfohlen, "AnzEmpfohlen"},
        {m_ui->ComboBox_EmpfAnzProWoche, "EmpfAnzProWoche"},
        {m_ui->DBEdit_Begruendung, "BegruendungDurchfuehrungProWoche"},
        {m_ui->DBCheckBox_BegFoVo, "BegFoVo"},
        {m_ui->DBMemo_BegFoVo_Text, "BegFoVo_Text"},
        {m_ui->DBEdit_AnzGenMon_Fkt, "AnzGenMon_Fkt"},
        {m_ui->DBEdit_GKZ, "GKZ"},
        {m_ui->DBCheckBox_DMP, "DMP"},
    };
    for (const auto& [editor, field] : plain)
        Bind(editor, QLatin1String(field));
    // These boxes share one field. Which values count as ticked and unticked depends on the other
    // bits and is set later by RebindBitBoxes.
    for (QCheckBox* box : {m_ui->DBCheckBox_Sportart_0, m_ui->DBCheckBox_Sportart_1, m_ui->DBCheckBox_Sportart_2,
                           m_ui->DBCheckBox_Sportart_3, m_ui->DBCheckBox_Sportart_4, m_ui->DBCheckBox_Sportart_5,
                           m_ui->DBCheckBox_FT_Art_0, m_ui->DBCheckBox_FT_Art_1})
        Bind(box, QStringLiteral("Sportart"));
    // The boxes are looked up by name, so the numbers 0 to 6 must match the object names in the
    // form and the list from FunktionstrainingIllnessBoxNames.
    for (int i = 0; i < 7; ++i)
        Bind(findChild<QCheckBox*>(QStringLiteral("DBCheckBox_FT_Sonderfall_%1").arg(i)),
             QStringLiteral("Sonderfaelle"));

    // Code 1, 2 and 3 each appear twice, once per kind; both boxes write the same field, and the
    // pages shown depend on the kind.
    BindCodeBoxes(rezept, QStringLiteral("UebungseinheitenEmpfohlen"),
                  {{m_ui->DBCheckBox_UE_1, 1},
                   {m_ui->DBCheckBox_UE_2, 2},
                   {m_ui->DBCheckBox_UE_3, 3},
                   {m_ui->DBCheckBox_UE_4, 4},
                   {m_ui->DBCheckBox_UE_5, 5},
                   {m_ui->DBCheckBox_UE_7, 7},
                   {m_ui->DBCheckBox_UE_8, 8},
                   {m_ui->DBCheckBox_UE_9, 9},
                   {m_ui->DBCheckBox_UE_10, kRecommendationFreeCount},
                   {m_ui->DBCheckBox_FT_UE_1, 1},
                   {m_ui->DBCheckBox_FT_UE_2, 2},
                   {m_ui->DBCheckBox_FT_UE_3, 3}});
    BindCodeBoxes(rezept, QStringLiteral("EinheitenUndLaufzeit"),
                  {{m_ui->DBCheckBox_EuL_1, 1},
                   {m_ui->DBCheckBox_EuL_2, 2},
                   {m_ui->DBCheckBox_EuL_3, 3},
                   {m_ui->DBCheckBox_EuL_4, 4},
                   {m_ui->DBCheckBox_EuL_6, 6},
                   {m_ui->DBCheckBox_FT_EuL_1, 1},
                   {m_ui->DBCheckBox_FT_EuL_2, 2}});
    BindCodeBoxes(rezept, QStringLiteral("DurchfuehrungProWoche"),
                  {{m_ui->DBCheckBox_DPW_1, 1}, {m_ui->DBCheckBox_DPW_2, 2}, {m_ui->DBCheckBox_DPW_3, 3}});
    BindCodeBoxes(rezept, QStringLiteral("Herzgruppenart"),
                  {{m_ui->DBCheckBox_Herzgruppe, 1}, {m_ui->DBCheckBox_Herzinsuffizienzgruppe, 2}});

    BindPicker(m_ui->DBDateTimePicker_GueltigAb, QStringLiteral("GueltigAb"));
    BindPicker(m_ui->DBDateTimePicker_GueltigBis, QStringLiteral("GueltigBis"));
    BindPicker(m_ui->DBDateTimePicker_Genehmigungsdatum, QStringLiteral("Genehmigungsdatum"));
    BindPicker(m_ui->DBDateTimePicker_AbgebrochenAm, QStringLiteral("AbgebrochenAm"));
}

// What follows an edit of the prescription: its row, the typed counts and the first participation.
void TFRAME_Rezept_REHA_FUNKTION_2011::ConnectRezeptEdits()
{
    Dataset& rezept = ADOQuery_Rezept();
    // Typing and writes by code both come through this signal, so a derived value updates its
    // display the same way as a typed one.
    connect(&rezept, &Dataset::fieldChanged, this, &TFRAME_Rezept_REHA_FUNKTION_2011::RezeptFieldChanged);
    connect(&rezept, &Dataset::stateChanged, this, [this] {
        if (ADOQuery_Rezept().state() == DatasetState::Browse) {
            // Back from an edit (saved or cancelled): boxes, grid and lists show the row again.
            RebindBitBoxes();
            MarkSonderfaelle();
            ShowFreeCount();
            ShowFirstParticipation();
            m_billedService->Validate();
        }
    });

    for (QLineEdit* number : {m_ui->DBEdit_Anzahl, m_ui->DBEdit_AnzEmpfohlen, m_ui->DBEdit_AnzGenMon_Fkt})
        AcceptDigitsOnly(number, 5);

    // Typing a free recommended count chooses the free recommendation.
    connect(m_ui->DBEdit_AnzEmpfohlen, &QLineEdit::textEdited, this, [this] {
        Field* code = RezeptField(QStringLiteral("UebungseinheitenEmpfohlen"));
        if (m_applying || !code || code->readOnly() || !RezeptEditing())
            return;
        // The write of the code would otherwise lead through RezeptFieldChanged to
        // ApplyRecommendedUnits, which computes Anzahl from AnzEmpfohlen while the user is still
        // typing that count.
        ScopedValue<bool> applying(m_applying, true);
        code->setValue(kRecommendationFreeCount);
    });
    // The free count of approved units; shown empty while no approval code is set.
    connect(m_ui->DBEdit_Anzahl, &QLineEdit::textEdited, this, [this](const QString& text) {
        Field* anzahl = RezeptField(QStringLiteral("Anzahl"));
        if (!anzahl || anzahl->readOnly())
            return;
        if (!RezeptEditing())
            ADOQuery_Rezept().edit();
        // Text that is no number leaves count and approval alone; the save refuses it.
        const std::optional<int> count = TypedFreeCount(text);
        // Set and cleared with each keystroke: "12a" sets the flag, and correcting it to "12"
        // clears it. While it is set, ShowFreeCount leaves the text alone.
        m_freeCountRefused = !count;
        if (!count)
            return;
        {
            ScopedValue<bool> applying(m_applying, true);
            // The flag is held in an inner block because ApplyApprovalCode below returns at once
            // while m_applying is true. Moving the call into the block would leave the approval
            // code unchanged.
            anzahl->setValue(*count);
        }
        ApplyApprovalCode(ApprovalTrigger::FreeCount);
    });
    connect(m_ui->DBEdit_AnzGenMon_Fkt, &QLineEdit::textEdited, this, [this] {
        ADOQuery_Rezept().updateRecord();
        ApplyApprovalCode(ApprovalTrigger::Months);
    });

    connect(m_ui->CheckBox_Diagnosen_aktiv, &QCheckBox::toggled, this,
            &TFRAME_Rezept_REHA_FUNKTION_2011::UpdateDiagnosesEnabled);
    // The box shows whether a date exists and cannot create one. A click on a ticked box clears
    // the date; a click on an empty one is taken back by ShowFirstParticipation. The clicked
    // signal is used because it does not fire when code sets the box.
    connect(m_ui->CheckBox_Erstteilnahme, &QCheckBox::clicked, this, [this] {
        Field* first = RezeptField(QStringLiteral("Erstteilnahme"));
        if (first && !first->readOnly() && !first->isNull()) {
            if (!RezeptEditing())
                ADOQuery_Rezept().edit();
            first->clear();
        }
        ShowFirstParticipation();
    });
    // editingFinished comes on Enter or on leaving the field, so a half-typed month is not parsed
    // at each keystroke.
    connect(m_ui->Edit_Erstteilnahme, &QLineEdit::editingFinished, this,
            [this] { SetFirstParticipation(m_ui->Edit_Erstteilnahme->text()); });
    // Needed for Ctrl+Delete, which eventFilter handles before the line edit sees it.
    m_ui->Edit_Erstteilnahme->installEventFilter(this);
}

void TFRAME_Rezept_REHA_FUNKTION_2011::BindConsent()
{
    Dataset& consent = m_consent->ClientDataSet_Einverstaendnis();
    // The consent lives in its own dataset, so its controls are linked directly instead of through
    // the frame's binding to the prescription row.
    new FieldLink(m_ui->DBCheckBox_Erteilt, &consent, QStringLiteral("Erteilt"), m_ui->DBCheckBox_Erteilt);
    m_ui->DBDateTimePicker_Consent_GueltigAb->SetDataSource(&consent);
    m_ui->DBDateTimePicker_Consent_GueltigAb->SetDataField(QStringLiteral("GueltigAb"));
    m_ui->DBDateTimePicker_Consent_GueltigBis->SetDataSource(&consent);
    m_ui->DBDateTimePicker_Consent_GueltigBis->SetDataField(QStringLiteral("GueltigBis"));
    // The consent is no field of the prescription row, so the frame has to be told of a change as
    // soon as an edit begins there.
    connect(&consent, &Dataset::stateChanged, this, [this] {
        if (m_consent->ClientDataSet_Einverstaendnis().state() == DatasetState::Edit)
            NotifyDataChanged();
    });
    connect(m_ui->Button_Einverstaendnis_Drucken, &QPushButton::clicked, this,
            &TFRAME_Rezept_REHA_FUNKTION_2011::PrintConsent);
    // Disabled until LoadConsent has found out whether signatures are on and a consent record is
    // loaded.
    SetEnabledConsentControls(false);
}

void TFRAME_Rezept_REHA_FUNKTION_2011::SetupSonderfallGrid()
{
    Dataset& grid = *m_sonderfaelle;
    grid.setObjectName(QStringLiteral("ClientDataSet_Sonderfaelle"));
    grid.addField(QStringLiteral("SEL"), FieldType::Integer);
    grid.addField(QStringLiteral("lfdNr"), FieldType::Integer);
    grid.addField(QStringLiteral("Krankheit"), FieldType::String, 100);
    grid.createDataSet();
    // The grid is filled once with the texts of rehabilitation sport. lfdNr keeps each text's
    // index from 0, which stays attached to the row when the sorting moves it.
    const QStringList texts = SonderfaelleTexts(raRehasport);
    for (int i = 0; i < texts.size(); ++i) {
        grid.append();
        grid.fieldByName(QStringLiteral("SEL")).setValue(0);
        grid.fieldByName(QStringLiteral("lfdNr")).setValue(i);
        grid.fieldByName(QStringLiteral("Krankheit")).setValue(texts.at(i));
        grid.post();
    }
    // The rows filled in here are the starting state and must not count as changes.
    grid.mergeChangeLog();
    // "Idx_SEL_Krankeit": ticked illnesses first.
    grid.setIndexFieldNames(QStringLiteral("SEL DESC;Krankheit"));

    TZorvDevDbGrid* view = m_ui->DBGrid_Sonderfaelle;
    view->BeginLoad();
    view->SetDesigner(ZorvDevDbGridDesigner_Global());
    view->SetOptions(view->Options() | TDBGridOption::dgRowSelect);
    view->Columns().Clear();
    TZorvDevColumn* sel = view->Columns().Add(QStringLiteral("SEL"), QStringLiteral("X"), 24);
    sel->SetDrawStyle(TZorvColumnDrawStyle::cdsCheckBox);
    sel->SetValueChecked(QStringLiteral("1"));
    sel->SetValueUnchecked(QStringLiteral("0"));
    view->Columns().Add(QStringLiteral("Krankheit"), QStringLiteral("Krankheit"), 330);
    view->SetDataSource(&grid);
    // The grid accepts no typing; the tick is changed by the click handler below alone, so row and
    // mask change together.
    view->SetReadOnly(true);
    view->EndLoad();
    // A click in the text column only selects the row; just the SEL column toggles.
    view->OnCellClick = [this](TZorvDevColumn* column) {
        if (column && column->FieldName() == QLatin1String("SEL"))
            ToggleSonderfall();
    };
}

// ---------------------------------------------------------------- loading

void TFRAME_Rezept_REHA_FUNKTION_2011::RezeptLoaded()
{
    // The diagnoses are entered on demand: the box is ticked only while all three are empty.
    bool allEmpty = true;
    // A missing field and a text of blanks both count as empty. One filled diagnosis is enough to
    // untick the box and lock the three memos.
    for (const char* name : {"Diagnose1", "Diagnose2", "Diagnose3"}) {
        const Field* field = RezeptField(QLatin1String(name));
        allEmpty = allEmpty && (!field || field->asString().trimmed().isEmpty());
    }
    m_ui->CheckBox_Diagnosen_aktiv->setChecked(allEmpty);
    UpdateDiagnosesEnabled();
    RebindBitBoxes();
    MarkSonderfaelle();
    // Reset before ShowFreeCount, which returns early while the flag is set and would keep the
    // refused text of the previous prescription.
    m_freeCountRefused = false;
    ShowFreeCount();
    ShowFirstParticipation();
    UpdateWeeklyHint();
    // Filling the lists may also empty stored values that are no longer offered.
    m_billedService->Load();
    const Field* ik = RezeptField(QStringLiteral("IK_Beschreibung"));
    m_ui->Label_IK_Antrag->setText(ik ? ik->asString() : QString());
    LoadConsent();
}

void TFRAME_Rezept_REHA_FUNKTION_2011::ReloadRezeptDetails()
{
    TFRAME_Rezept_DEFAULT::ReloadRezeptDetails();
    // The grid is locked while its ticks are set anew, and opened again only if the prescription
    // is not Korrigiert.
    m_ui->DBGrid_Sonderfaelle->setEnabled(false);
    MarkSonderfaelle();
    m_ui->DBGrid_Sonderfaelle->setEnabled(!Korrigiert());
}

void TFRAME_Rezept_REHA_FUNKTION_2011::RebindBitBoxes()
{
    // The values of each box depend on the other bits, so they are renewed on every change of the
    // mask. With Sportart 5, bits 0 and 2 are set; once box 1 is ticked the field holds 7, and
    // unticking box 0 must then lead to 6 and not to 4. A closed prescription passes null and
    // shows nothing ticked.
    const bool open = RezeptOpen();
    ::RebindBitBoxes(this, open ? RezeptField(QStringLiteral("Sportart")) : nullptr, m_sportBoxes);
    ::RebindBitBoxes(this, open ? RezeptField(QStringLiteral("Sonderfaelle")) : nullptr, m_illnessBoxes);
}

void TFRAME_Rezept_REHA_FUNKTION_2011::MarkSonderfaelle()
{
    Field* mask = RezeptField(QStringLiteral("Sonderfaelle"));
    // Functional training uses numbered check boxes for the same field, so its mask must not be
    // spread over this grid.
    if (RezeptArtID() != raRehasport || !mask || !RezeptOpen())
        return;
    // Every row may change and the sorting by SEL moves rows, so the controls are held back until
    // the whole list is marked.
    m_sonderfaelle->disableControls();
    (void)MaskToGridChecks(&m_sonderfaelle->fieldByName(QStringLiteral("SEL")), mask);
    m_sonderfaelle->mergeChangeLog();
    m_sonderfaelle->enableControls();
    // Ticked illnesses sort to the top, so going to the first row brings them into view.
    m_sonderfaelle->first();
}

void TFRAME_Rezept_REHA_FUNKTION_2011::ToggleSonderfall()
{
    Field* mask = RezeptField(QStringLiteral("Sonderfaelle"));
    if (!mask || mask->readOnly() || !RezeptOpen() || m_sonderfaelle->isEmpty())
        return;
    Field& sel = m_sonderfaelle->fieldByName(QStringLiteral("SEL"));
    m_sonderfaelle->edit();
    // Flips the current row: 1 becomes 0, and 0 becomes 1. The mask is then built from the ticks
    // of the grid, so the row has to be posted first.
    sel.setValue(sel.asInteger() == 1 ? 0 : 1);
    m_sonderfaelle->post();
    // SEL is only a view of the mask; the change that counts is the one in the prescription row.
    m_sonderfaelle->mergeChangeLog();
    (void)GridChecksToMask(&sel, mask);
}

void TFRAME_Rezept_REHA_FUNKTION_2011::RezeptFieldChanged(Field* field)
{
    // Each branch handles what depends on one field. Branches that compute values return at once
    // while m_applying is set, but those that only refresh a display still run, so values written
    // by the rules become visible.
    if (!field)
        return;
    const QString& name = field->fieldName();
    if (name == QLatin1String("EinheitenUndLaufzeit")) {
        // The code may bring a new count, so the rule runs before the count is shown.
        ApplyApprovalCode(ApprovalTrigger::Code);
        ShowFreeCount();
    } else if (name == QLatin1String("Anzahl")) {
        ShowFreeCount();
    } else if (name == QLatin1String("UebungseinheitenEmpfohlen")) {
        ApplyRecommendedUnits();
    } else if (name == QLatin1String("Sportart") || name == QLatin1String("Sonderfaelle")) {
        // Redraws the boxes but not the illness grid, so ticking an illness does not make the
        // selection jump to the first row through this path.
        RebindBitBoxes();
    } else if (name == QLatin1String("EmpfAnzProWoche")) {
        UpdateWeeklyHint();
    } else if (name == QLatin1String("Erstteilnahme")) {
        ShowFirstParticipation();
    } else if (name == QLatin1String("RehaKatNr") || name == QLatin1String("RehaPosNr")) {
        m_billedService->FieldChanged(field);
    } else if (name == QLatin1String("IK_lfd")) {
        // The label is not bound to the row, so the description is copied again when another IK is
        // chosen.
        const Field* ik = RezeptField(QStringLiteral("IK_Beschreibung"));
        m_ui->Label_IK_Antrag->setText(ik ? ik->asString() : QString());
    }
}

// ---------------------------------------------------------------- recommendation and approval

void TFRAME_Rezept_REHA_FUNKTION_2011::ApplyRecommendedUnits()
{
    // Outside an edit a field change comes from loading or cancelling, and deriving values from it
    // would alter a row nobody touched. The flag also stops the writes below from starting the
    // rule again.
    if (m_applying || !RezeptEditing())
        return;
    ScopedValue<bool> applying(m_applying, true);
    const int code = RezeptField(QStringLiteral("UebungseinheitenEmpfohlen"))->asInteger();
    Field* free = RezeptField(QStringLiteral("AnzEmpfohlen"));
    // The free count is read here before it may be cleared below, so this order has to stay.
    RezeptField(QStringLiteral("Anzahl"))->setValue(AnzahlForRecommendation(code, free->asInteger()));
    // A free count belongs to the free recommendation alone; with any other code a leftover number
    // would contradict the ticked box.
    if (code != kRecommendationFreeCount && !free->isNull())
        free->clear();
}

void TFRAME_Rezept_REHA_FUNKTION_2011::ApplyApprovalCode(ApprovalTrigger trigger)
{
    // Dereferences its fields without a test, which relies on an edit being open on a row that has
    // them all.
    if (m_applying || !RezeptEditing())
        return;
    ScopedValue<bool> applying(m_applying, true);
    Field& code = *RezeptField(QStringLiteral("EinheitenUndLaufzeit"));
    Field& anzahl = *RezeptField(QStringLiteral("Anzahl"));
    // For rehabilitation sport a typed count decides the code: 30 chooses kApprovalFreeCount, and
    // 0 or an empty entry sets the code back to 0. For functional training the code stays as it
    // is.
    if (trigger == ApprovalTrigger::FreeCount && RezeptArtID() == raRehasport)
        code.setValue(anzahl.asInteger() > 0 ? kApprovalFreeCount : 0);
    Field& bis = *RezeptField(QStringLiteral("GueltigBis"));
    // The value from before the edit is tested, not the current one. An end date filled in by a
    // first choice therefore does not look like a stored date when the user picks another code in
    // the same edit.
    const bool bisEmptyAtStart = IsNullValue(bis.oldValue());
    // The leading colons are needed: without them the name would find this method and not the free
    // function that holds the rule.
    const ApprovalChange change = ::ApplyApprovalCode(
        RezeptArtID(), code.asInteger(), RezeptField(QStringLiteral("DurchfuehrungProWoche"))->asInteger(),
        RezeptField(QStringLiteral("Ausstellungsdatum"))->asDate(), bisEmptyAtStart);
    // The rule hands back only what should change; an invalid date or a missing count leaves the
    // field as it is.
    if (change.gueltigBis.isValid())
        bis.setValue(change.gueltigBis);
    if (change.anzahl)
        anzahl.setValue(*change.anzahl);
}

void TFRAME_Rezept_REHA_FUNKTION_2011::ShowFreeCount()
{
    // A typed count that is no number stays shown for the save to refuse.
    if (m_freeCountRefused)
        return;
    const Field* code = RezeptField(QStringLiteral("EinheitenUndLaufzeit"));
    const Field* anzahl = RezeptField(QStringLiteral("Anzahl"));
    // Without an approval code the count is shown empty, even if Anzahl holds a number. With code
    // 0 and Anzahl 50 the field is blank; with any other code it shows 50.
    const bool shown = RezeptOpen() && code && anzahl && code->asInteger() != 0;
    const QString text = shown ? QString::number(anzahl->asInteger()) : QString();
    // The text is not replaced while the user is in the field, as that would move the cursor and
    // rewrite what is being typed.
    if (m_ui->DBEdit_Anzahl->text() != text && !m_ui->DBEdit_Anzahl->hasFocus())
        m_ui->DBEdit_Anzahl->setText(text);
}

bool TFRAME_Rezept_REHA_FUNKTION_2011::Check_DataComplete()
{
    // Comes before the test for an open edit, because a refused text is not in the row. This is
    // the one case in which the check returns false and stops the save.
    if (m_freeCountRefused) {
        RevealAndFocus(m_ui->DBEdit_Anzahl, this);
        ShowError(QStringLiteral("Die Anzahl der Übungseinheiten „%1“ ist keine Zahl. Bitte nur Ziffern eingeben.")
                      .arg(m_ui->DBEdit_Anzahl->text()));
        return false;
    }
    if (!RezeptEditing())
        return true;
    Dataset& rezept = ADOQuery_Rezept();
    // Pending input must be in the fields before they are compared below.
    rezept.updateRecord();
    // Values filled in below are meant to stand as written, so the rules for code and
    // recommendation are held off until the check is done.
    ScopedValue<bool> applying(m_applying, true);
    QStringList notes;
    Field& code = rezept.fieldByName(QStringLiteral("EinheitenUndLaufzeit"));
    Field& ab = rezept.fieldByName(QStringLiteral("GueltigAb"));
    Field& bis = rezept.fieldByName(QStringLiteral("GueltigBis"));
    Field& genehmigt = rezept.fieldByName(QStringLiteral("Genehmigungsdatum"));
    // Warns only when a stored approval was taken away: an old code 3 that is now 0 gives the
    // note, while a prescription that had no code before passes without one.
    if (code.oldValue().toInt() > 0 && code.asInteger() == 0) {
        RevealAndFocus(m_ui->GroupBox_Genehmigungszeitraum, this);
        notes << QStringLiteral("Kostenübernahme - Anzahl Übungseinheiten / Zeitraum muss angegeben werden!");
    }
    // The approval date stands in for a missing start. This has to come before the next test,
    // which would otherwise complain of a period the form can complete itself. A missing end date
    // is not filled in.
    if (!genehmigt.isNull() && ab.isNull())
        ab.setValue(genehmigt.value());
    if (code.asInteger() > 0 && (ab.isNull() || bis.isNull()))
        notes << QStringLiteral("Zeitraum der Kostenübernahme muss angegeben werden!");
    if (RezeptArtID() == raFunktionstraining) {
        Field& perWeek = rezept.fieldByName(QStringLiteral("DurchfuehrungProWoche"));
        // Without an approved number per week the recommended one is taken over. It is settled
        // first because the count computed below depends on it.
        if (perWeek.asInteger() == 0)
            perWeek.setValue(rezept.fieldByName(QStringLiteral("EmpfAnzProWoche")).asInteger());
        if (perWeek.asInteger() == 0)
            notes << QStringLiteral("Anzahl wöchentl. Übungsveranstaltungen muss angegeben werden!");
        // A result of 0 means that no count could be worked out, and Anzahl then keeps its value.
        if (const int anzahl =
                FunktionstrainingAnzahlAtSave(code.asInteger(), perWeek.asInteger(), ab.asDate(), bis.asDate()))
            rezept.fieldByName(QStringLiteral("Anzahl")).setValue(anzahl);
    }
    // The notes are collected so that the user sees one message and not several in a row.
    if (!notes.isEmpty())
        ShowWarning(notes.join(QStringLiteral("\r\n")));
    // Missing approval data only warns on the form of 2011.
    return true;
}

// ---------------------------------------------------------------- first participation, diagnoses

bool TFRAME_Rezept_REHA_FUNKTION_2011::SetFirstParticipation(const QString& monthYear)
{
    Field* first = RezeptField(QStringLiteral("Erstteilnahme"));
    if (!first || first->readOnly() || !RezeptOpen())
        return false;
    QString error;
    const std::optional<QDate> date = FirstOfMonthFromMonthYear(monthYear, &error);
    if (!date) {
        // An entry can be turned down without a text; then no message appears and the stored month
        // is simply shown again.
        if (!error.isEmpty())
            ShowError(error);
        ShowFirstParticipation();
        return false;
    }
    // Leaving the field with its month unchanged must not put the row into edit.
    if (first->asDate() != *date) {
        if (!RezeptEditing())
            ADOQuery_Rezept().edit();
        first->setValue(*date);
    }
    return true;
}

void TFRAME_Rezept_REHA_FUNKTION_2011::ShowFirstParticipation()
{
    const Field* first = RezeptField(QStringLiteral("Erstteilnahme"));
    // A missing field, a closed prescription and an empty date all end as an invalid date: the box
    // is unticked and the text comes from MonthYearText for that date.
    const QDate date = first && RezeptOpen() ? first->asDate() : QDate();
    const QSignalBlocker blocker(m_ui->CheckBox_Erstteilnahme);
    m_ui->CheckBox_Erstteilnahme->setChecked(date.isValid());
    // While the user is typing, the text is left alone; the tick is updated regardless.
    if (!m_ui->Edit_Erstteilnahme->hasFocus())
        m_ui->Edit_Erstteilnahme->setText(MonthYearText(date));
}

bool TFRAME_Rezept_REHA_FUNKTION_2011::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->Edit_Erstteilnahme && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers().testFlag(Qt::ControlModifier)) {
            Field* first = RezeptField(QStringLiteral("Erstteilnahme"));
            if (first && !first->readOnly() && AskYesNo(QStringLiteral("Datum der Erstteilnahme löschen?"))) {
                if (!RezeptEditing())
                    ADOQuery_Rezept().edit();
                first->clear();
            }
            // The key is used up even when the user answers no or the field is read-only;
            // otherwise the line edit would carry out its own Ctrl+Delete and remove part of the
            // text.
            return true;
        }
    }
    return TFRAME_Rezept_DEFAULT::eventFilter(watched, event);
}

void TFRAME_Rezept_REHA_FUNKTION_2011::UpdateDiagnosesEnabled()
{
    const bool on = m_ui->CheckBox_Diagnosen_aktiv->isChecked();
    // Two conditions must hold: the box is ticked and the prescription is not Korrigiert. Ticking
    // the box therefore does not open the memos of a corrected prescription.
    for (QWidget* memo : {m_ui->DBMemo_Diagnose1, m_ui->DBMemo_Diagnose2, m_ui->DBMemo_Diagnose3})
        memo->setEnabled(on && !Korrigiert());
    QPalette palette = m_ui->CheckBox_Diagnosen_aktiv->palette();
    palette.setColor(QPalette::WindowText, on ? QColor(Qt::black) : QColor(Qt::gray));
    m_ui->CheckBox_Diagnosen_aktiv->setPalette(palette);
}

void TFRAME_Rezept_REHA_FUNKTION_2011::UpdateWeeklyHint()
{
    const Field* perWeek = RezeptField(QStringLiteral("EmpfAnzProWoche"));
    // The hint on the justification stands out at exactly 3 events a week; 0 to 2 leave it greyed.
    m_ui->Label_Begruendung_Hinweis->setEnabled(perWeek && RezeptOpen() && perWeek->asInteger() == 3);
}

void TFRAME_Rezept_REHA_FUNKTION_2011::PageShown(QWidget* page)
{
    // The shared panels are moved each time a page is shown, so they are in place whichever way
    // the user got there.
    TFRAME_Rezept_DEFAULT::PageShown(page);
    MoveSharedRecommendationParts(page);
}

void TFRAME_Rezept_REHA_FUNKTION_2011::MoveSharedRecommendationParts(QWidget* page)
{
    // Kind 1 shows the weekly events and the free recommended count on both recommendation pages.
    if (RezeptArtID() != raRehasport)
        return;
    // A widget has one parent, so the panels are moved instead of existing twice, and both pages
    // show the same bound editors. On other pages they stay where they were last.
    if (page == m_ui->TabSheet_EmpfHerzsport) {
        PlaceInContainer(m_ui->Panel_Wochen, m_ui->Panel_Wochen_Herz);
        PlaceInContainer(m_ui->Panel_AnzEmpfohlen, m_ui->Panel_Herz_AnzEmpfohlen);
    } else if (page == m_ui->TabSheet_EmpfRehasport) {
        PlaceInContainer(m_ui->Panel_Wochen, m_ui->Panel_Wochen_Rehasport);
        PlaceInContainer(m_ui->Panel_AnzEmpfohlen, m_ui->Panel_Rehasport_AnzEmpfohlen);
    }
}

// ---------------------------------------------------------------- billed service

void TFRAME_Rezept_REHA_FUNKTION_2011::LoadRehaPositions()
{
    m_billedService->LoadPositions();
}

// ---------------------------------------------------------------- consent

Dataset& TFRAME_Rezept_REHA_FUNKTION_2011::ClientDataSet_Einverstaendnis() const
{
    return m_consent->ClientDataSet_Einverstaendnis();
}

bool TFRAME_Rezept_REHA_FUNKTION_2011::ConsentEnabled() const
{
    // One control answers for all four, since SetEnabledConsentControls switches them together.
    // isEnabled is also false while a parent widget is disabled.
    return m_ui->DBCheckBox_Erteilt->isEnabled();
}

void TFRAME_Rezept_REHA_FUNKTION_2011::SetEnabledConsentControls(bool on)
{
    for (QWidget* control : {static_cast<QWidget*>(m_ui->DBCheckBox_Erteilt),
                             static_cast<QWidget*>(m_ui->DBDateTimePicker_Consent_GueltigAb),
                             static_cast<QWidget*>(m_ui->DBDateTimePicker_Consent_GueltigBis),
                             static_cast<QWidget*>(m_ui->Button_Einverstaendnis_Drucken)})
        control->setEnabled(on);
}

void TFRAME_Rezept_REHA_FUNKTION_2011::LoadConsent()
{
    const bool on = Session().signaturesOn;
    // Called even with signatures off: Load then closes the dataset, which removes the consent of
    // the prescription shown before.
    m_consent->Load(RezeptID(), StandortID(), on && RezeptOpen());
    // Loaded is also false when the table held more than one row, and then the controls stay
    // locked so that nothing can be edited or written.
    SetEnabledConsentControls(on && m_consent->Loaded());
}

void TFRAME_Rezept_REHA_FUNKTION_2011::SaveConsent()
{
    if (!Session().signaturesOn)
        return;
    const Field* gueltigAb = RezeptField(QStringLiteral("GueltigAb"));
    // The start of the prescription is passed as the default for a consent ticked without a date;
    // an invalid one makes Save use the server's date.
    m_consent->Save(gueltigAb ? gueltigAb->asDate() : QDate(), Session().serverDate());
}

void TFRAME_Rezept_REHA_FUNKTION_2011::SaveRezeptDetails()
{
    // The prescription row itself is not written here. The consent goes on counting as modified
    // until RezeptDetailsCommitted is called.
    SaveConsent();
}

bool TFRAME_Rezept_REHA_FUNKTION_2011::RezeptDetailsModified() const
{
    // A free count that is no number reaches the data check, which refuses it.
    return (Session().signaturesOn && m_consent->Modified()) || m_freeCountRefused;
}

void TFRAME_Rezept_REHA_FUNKTION_2011::CancelRezeptDetails()
{
    // While the flag is set, ShowFreeCount keeps the refused text, so without the reset the
    // cancelled entry would stay on the screen.
    m_freeCountRefused = false;
    m_consent->Cancel();
}

void TFRAME_Rezept_REHA_FUNKTION_2011::RezeptDetailsCommitted()
{
    // Belongs after the commit: merging earlier would make a consent look stored even if the
    // transaction were rolled back.
    m_consent->Committed();
}

void TFRAME_Rezept_REHA_FUNKTION_2011::PrintConsent()
{
    if (!RezeptOpen())
        return;
    // The settings are read again before each print, so a change made since the session began is
    // taken into account.
    Session().readSignatureSettings();
    TDM* dm = TDM::instance();
    if (!dm) {
        ShowError(QStringLiteral("Die Einverständniserklärung kann ohne Datenbankverbindung nicht gedruckt werden."));
        return;
    }
    try {
        const std::optional<QString> setting = LoadLocationSignatureSetting(Session().connection(), StandortID());
        // Hands over the text as displayed, so dates appear formatted; a missing field gives an
        // empty string.
        auto text = [this](const char* name) {
            const Field* field = RezeptField(QLatin1String(name));
            return field ? field->displayText() : QString();
        };
        const int ikLfd = RezeptField(QStringLiteral("IK_lfd"))->asInteger();
        // Number and description are looked up with the same key, IK_lfd, so both belong to the
        // same entry of the list.
        const QString ikNummer =
            ClientDataSet_IK().lookup(QStringLiteral("IK_lfd"), {ikLfd}, QStringLiteral("IK_Nummer")).toString();
        const QString ikText =
            ClientDataSet_IK().lookup(QStringLiteral("IK_lfd"), {ikLfd}, QStringLiteral("Beschreibung")).toString();
        (void)dm->PrintConsentDeclaration(Owner() ? Owner()->KundeNachname() : QString(),
                                          Owner() ? Owner()->KundeVorname() : QString(), text("VersichertenNr"),
                                          RezeptArtID(), text("GueltigAb"), text("GueltigBis"), ikText, ikNummer,
                                          setting.value_or(QString()));
    } catch (const DataError& e) {
        // A database error ends the printing with a message and does not leave this handler, which
        // runs from a button click.
        ShowError(e.message());
    }
}

std::vector<PrescriptionReportText> TFRAME_Rezept_REHA_FUNKTION_2011::BuiltInReports() const
{
    return RehaFunktionReports();
}
