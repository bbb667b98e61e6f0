/*
 * Connects the form for Rehabilitationssport and Funktionstraining to the prescription row and
 * keeps its dependent fields and boxes in step. The constructor makes the bindings both kinds
 * share, and InitRezeptFrame then picks tabs and box names and binds the rest. Clicks write to the
 * row, RezeptFieldChanged derives further fields from that, and the Show methods redraw boxes and
 * counters from the row; m_applying stops derived writes from setting off others. The heart-group
 * data live in a separate row with its own modified mark and are written through
 * SaveRezeptDetails.
 */
#include "prescriptions/reha/rezept_frame_reha_funktion.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "components/calendar/db_date_time_picker.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/core/widget_helpers.h"
#include "data/dataset/field_link.h"
#include "data/domain/domain_sql.h"
#include "data/domain/prescription_kinds.h"
#include "prescriptions/common/frame_parts.h"
#include "prescriptions/editor/reha_billed_service.h"
#include "prescriptions/editor/reha_frame_common.h"
#include "prescriptions/record/prescription_codes.h"
#include "prescriptions/record/prescription_store.h"
#include "prescriptions/reha/free_count_dialog.h"
#include "prescriptions/reha/heart_group_panel.h"
#include "prescriptions/reha/reha_form_v1_rules.h"
#include "prescriptions/reports/prescription_reports.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "ui_rezept_frame_reha_funktion.h"

namespace {

// Gives the seventeen names DBCheckBox_Sonderfall_0 to DBCheckBox_Sonderfall_16. BindKind finds
// the widgets by these strings, so a box renamed in the form would no longer be found.
QStringList RehasportIllnessBoxNames()
{
    QStringList names;
    for (int i = 0; i < 17; ++i)
        names << QStringLiteral("DBCheckBox_Sonderfall_%1").arg(i);
    return names;
}

// Used where a box merely mirrors the row: with its signals blocked, the redraw is not taken for a
// change by anything listening to the box.
void SetCheckedSilently(QCheckBox* box, bool checked)
{
    const QSignalBlocker blocker(box);
    box->setChecked(checked);
}

} // namespace

TFRAME_Rezept_REHA_FUNKTION::TFRAME_Rezept_REHA_FUNKTION(QWidget* parent)
    : TFRAME_Rezept_DEFAULT(parent), m_ui(std::make_unique<Ui::Panel_Rezept_REHA_FUNKTION>()),
      m_heartGroup(new TRezeptHeartGroup(this))
{
    setObjectName(QStringLiteral("TFRAME_Rezept_REHA_FUNKTION"));
    // The generated form needs one parent to be built in. The hidden holder serves as that, and
    // the panels and pages are then handed from it to the base frame.
    auto* holder = new QWidget(this);
    holder->hide();
    m_ui->setupUi(holder);
    PlaceInContainer(m_ui->Panel_Basis_V1, BasePart<QWidget>(this, "Panel_Basisdaten_Details"));
    PlaceInContainer(m_ui->Panel_Verwaltung_V1, BasePart<QWidget>(this, "Panel_Verwaltung_Details"));
    for (QWidget* page :
         {m_ui->TabSheet_Verordnungsangaben, m_ui->TabSheet_EmpfRehasport, m_ui->TabSheet_EmpfFunktionstraining,
          m_ui->TabSheet_Koronarsport, m_ui->TabSheet_Kostenuebernahme})
        AddPage(page);
    m_billedService = new TRehaBilledService(*this, m_ui->ComboBox_RehaKatNr, m_ui->ComboBox_RehaPosNr);
    SetupBindings();
}

// Defined here because destroying the unique_ptr needs the complete Ui type, which the generated
// header included above supplies.
TFRAME_Rezept_REHA_FUNKTION::~TFRAME_Rezept_REHA_FUNKTION() = default;

std::vector<PrescriptionReportText> TFRAME_Rezept_REHA_FUNKTION::BuiltInReports() const
{
    return RehaFunktionReports();
}

// Settles what depends on the kind of prescription. The base class goes first, and the box name
// lists must be filled before BindKind at the end walks through them.
void TFRAME_Rezept_REHA_FUNKTION::InitRezeptFrame(PrescriptionFrameOwner& owner, int rezeptArtId)
{
    TFRAME_Rezept_DEFAULT::InitRezeptFrame(owner, rezeptArtId);
    const bool reha = rezeptArtId == raRehasport;
    SetColors(kRehaTextColor, reha ? kRehasportBackColor : kFunktionstrainingBackColor);
    auto* art = BasePart<QLabel>(this, "Label_Art");
    art->setText(reha ? QStringLiteral("für Rehabilitationssport") : QStringLiteral("für Funktionstraining"));
    art->show();
    // Captions and pages are paired by position, so both lists must keep the same length and
    // order. Rehasport has seven tabs; functional training has six, without "Koronarsport".
    if (reha) {
        SetTabs({QStringLiteral("Basisdaten"), QStringLiteral("Verordnungsangaben"), QStringLiteral("Empf. Rehasport"),
                 QStringLiteral("Koronarsport"), QStringLiteral("Kostenübernahme"), QStringLiteral("Rezeptverlauf"),
                 QStringLiteral("Verwaltung")},
                {Page_Basisdaten(), m_ui->TabSheet_Verordnungsangaben, m_ui->TabSheet_EmpfRehasport,
                 m_ui->TabSheet_Koronarsport, m_ui->TabSheet_Kostenuebernahme, Page_Rezeptverlauf(),
                 Page_Verwaltung()});
        m_sportBoxes = RehasportSportBoxNames();
        m_illnessBoxes = RehasportIllnessBoxNames();
    } else {
        SetTabs({QStringLiteral("Basisdaten"), QStringLiteral("Verordnungsangaben"),
                 QStringLiteral("Empf. Funktionstraining"), QStringLiteral("Kostenübernahme"),
                 QStringLiteral("Rezeptverlauf"), QStringLiteral("Verwaltung")},
                {Page_Basisdaten(), m_ui->TabSheet_Verordnungsangaben, m_ui->TabSheet_EmpfFunktionstraining,
                 m_ui->TabSheet_Kostenuebernahme, Page_Rezeptverlauf(), Page_Verwaltung()});
        m_sportBoxes = FunktionstrainingArtBoxNames();
        m_illnessBoxes = FunktionstrainingIllnessBoxNames();
    }
    // Functional training's approval takes the freed place; the free count and the counters are
    // Rehasport's.
    ShowApprovalOfKind(m_ui->GroupBox_Genehmigung_Reha, m_ui->GroupBox_Genehmigung_FT, reha);
    m_ui->Panel_FreieAnzahl->setVisible(reha);
    m_ui->GroupBox_Zaehler->setVisible(reha);
    BindKind();
}

// ---------------------------------------------------------------- bindings

void TFRAME_Rezept_REHA_FUNKTION::SetupBindings()
{
    // These bindings hold for both kinds and are made once, from the constructor. Whatever differs
    // between the kinds waits for BindKind.
    Dataset& rezept = ADOQuery_Rezept();
    const std::pair<QWidget*, const char*> plain[] = {
        {m_ui->DBMemo_Diagnose1, "Diagnose1"},
        {m_ui->DBMemo_Diagnose2, "Diagnose2"},
        {m_ui->DBMemo_Diagnose3, "Diagnose3"},
        {m_ui->DBEdit_Begruendung, "BegruendungDurchfuehrungProWoche"},
        {m_ui->DBEdit_Sonstige, "SonstigerEmpfohlenerRehasport"},
        {m_ui->DBText_Ausstellungsdatum_V1, "Ausstellungsdatum"},
    };
    for (const auto& [editor, field] : plain)
        Bind(editor, QLatin1String(field));
    // Several boxes share one integer field, each standing for one value: 3 in EmpfAnzProWoche
    // belongs to DBCheckBox_EAPW_3 and is the value for which the check demands a reason.
    BindCodeBoxes(rezept, QStringLiteral("EmpfAnzProWoche"),
                  {{m_ui->DBCheckBox_EAPW_1, 1}, {m_ui->DBCheckBox_EAPW_2, 2}, {m_ui->DBCheckBox_EAPW_3, 3}});
    BindCodeBoxes(rezept, QStringLiteral("istLaengstensBis"), {{m_ui->DBCheckBox_istLaengstensBis, 1}});

    BindPicker(m_ui->DBDateTimePicker_Erstteilnahme, QStringLiteral("Erstteilnahme"));
    BindPicker(m_ui->DBDateTimePicker_GeplanteErstteilnahme, QStringLiteral("GeplanteErstteilnahme"));
    BindPicker(m_ui->DBDateTimePicker_GueltigAb, QStringLiteral("GueltigAb"));
    BindPicker(m_ui->DBDateTimePicker_GueltigBis, QStringLiteral("GueltigBis"));
    BindPicker(m_ui->DBDateTimePicker_AbgebrochenAm, QStringLiteral("AbgebrochenAm"));

    // A click (or the space key) on the boxes the frame handles itself.
    auto onClick = [this](QCheckBox* box, void (TFRAME_Rezept_REHA_FUNKTION::*handler)(bool)) {
        // clicked() comes from the user and not from setChecked(), so redrawing a box from the row
        // does not run its handler.
        connect(box, &QCheckBox::clicked, this,
                [this, handler](bool checked) { RunAtScreenBoundary([&] { (this->*handler)(checked); }); });
    };
    onClick(m_ui->DBCheckBox_istLaengstensBis, &TFRAME_Rezept_REHA_FUNKTION::LaengstensBisClicked);
    onClick(m_ui->DBCheckBox_Abbruch, &TFRAME_Rezept_REHA_FUNKTION::AbbruchClicked);
    onClick(m_ui->CheckBox_EuL_5, &TFRAME_Rezept_REHA_FUNKTION::FreeCountClicked);
    // Both boxes share one handler. The argument tells which box was clicked, not whether it is
    // now ticked, because the handler decides from the dates in the row.
    connect(m_ui->DBCheckBox_Teilnahme_Laeuft, &QCheckBox::clicked, this,
            [this] { RunAtScreenBoundary([this] { FirstParticipationClicked(true); }); });
    connect(m_ui->DBCheckBox_Teilnahme_Geplant, &QCheckBox::clicked, this,
            [this] { RunAtScreenBoundary([this] { FirstParticipationClicked(false); }); });

    // The heart-group data have their own row.
    Dataset& heart = m_heartGroup->ClientDataSet_Herzgruppe();
    m_ui->DBDateTimePicker_BFD->SetDataSource(&heart);
    m_ui->DBDateTimePicker_BFD->SetDataField(QStringLiteral("BFD"));
    const std::pair<QLineEdit*, const char*> heartEdits[] = {
        {m_ui->DBEdit_EFR, "EFR"}, {m_ui->DBEdit_MBL, "MBL"}, {m_ui->DBEdit_MPL, "MPL"}, {m_ui->DBEdit_MHG, "MHG"},
        {m_ui->DBEdit_DB1, "DB1"}, {m_ui->DBEdit_DB2, "DB2"}, {m_ui->DBEdit_ABR, "ABR"}, {m_ui->DBEdit_MED, "MED"},
    };
    for (const auto& [edit, field] : heartEdits)
        new FieldLink(edit, &heart, QLatin1String(field), edit);
    // An edit here does not touch the prescription row, so the frame has to be told of it
    // separately.
    connect(m_heartGroup, &TRezeptHeartGroup::edited, this, &TFRAME_Rezept_REHA_FUNKTION::NotifyDataChanged);

    connect(&rezept, &Dataset::fieldChanged, this, &TFRAME_Rezept_REHA_FUNKTION::RezeptFieldChanged);
    connect(&rezept, &Dataset::stateChanged, this, &TFRAME_Rezept_REHA_FUNKTION::RezeptStateChanged);
}

// Binds the boxes of the chosen kind. Both kinds store into the same fields, such as Sportart and
// EinheitenUndLaufzeit, but through different widgets, so only one set may be bound.
void TFRAME_Rezept_REHA_FUNKTION::BindKind()
{
    Dataset& rezept = ADOQuery_Rezept();
    for (const QString& name : m_sportBoxes)
        Bind(findChild<QCheckBox*>(name), QStringLiteral("Sportart"));
    for (const QString& name : m_illnessBoxes)
        Bind(findChild<QCheckBox*>(name), QStringLiteral("Sonderfaelle"));
    if (RezeptArtID() == raRehasport) {
        BindCodeBoxes(rezept, QStringLiteral("UebungseinheitenEmpfohlen"),
                      {{m_ui->DBCheckBox_UE_1, 1},
                       {m_ui->DBCheckBox_UE_2, 2},
                       {m_ui->DBCheckBox_UE_3, 3},
                       {m_ui->DBCheckBox_UE_4, 4},
                       {m_ui->DBCheckBox_UE_5, 5},
                       {m_ui->DBCheckBox_UE_6, 6}});
        // The free-count box CheckBox_EuL_5 is not bound here: its click also opens a dialog for
        // the number, so FreeCountClicked writes the code and ShowFreeCount draws the box.
        BindCodeBoxes(rezept, QStringLiteral("EinheitenUndLaufzeit"),
                      {{m_ui->DBCheckBox_EuL_1, 1},
                       {m_ui->DBCheckBox_EuL_2, 2},
                       {m_ui->DBCheckBox_EuL_3, 3},
                       {m_ui->DBCheckBox_EuL_4, 4}});
    } else {
        BindCodeBoxes(rezept, QStringLiteral("UebungseinheitenEmpfohlen"),
                      {{m_ui->DBCheckBox_FT_UE_1, 1}, {m_ui->DBCheckBox_FT_UE_2, 2}, {m_ui->DBCheckBox_FT_UE_3, 3}});
        BindCodeBoxes(rezept, QStringLiteral("EinheitenUndLaufzeit"),
                      {{m_ui->DBCheckBox_FT_EuL_1, 1}, {m_ui->DBCheckBox_FT_EuL_2, 2}});
        // Only functional training has these boxes. Its weekly count goes into the approved number
        // together with the duration code, see RezeptFieldChanged.
        BindCodeBoxes(rezept, QStringLiteral("DurchfuehrungProWoche"),
                      {{m_ui->DBCheckBox_DPW_1, 1}, {m_ui->DBCheckBox_DPW_2, 2}, {m_ui->DBCheckBox_DPW_3, 3}});
    }
}

// ---------------------------------------------------------------- loading and showing the row

void TFRAME_Rezept_REHA_FUNKTION::RezeptLoaded()
{
    // Redraws everything that is derived from the row. Heart-group data with unsaved edits are
    // kept; if they were never loaded, they wait until PageShown needs them.
    ShowRowState();
    m_billedService->Load();
    // After a save of the heart-group data they are read again from the row.
    if (m_heartGroup->Loaded() && !m_heartGroup->Modified())
        LoadHeartGroupData();
    // Counting visits takes a database query, so it is done only while the page with the counters
    // is open.
    if (RezeptArtID() == raRehasport && CurrentPage() == m_ui->TabSheet_Kostenuebernahme)
        RefreshCounters();
}

void TFRAME_Rezept_REHA_FUNKTION::RezeptStateChanged()
{
    // Back from an edit (saved or cancelled): the boxes show the row again.
    if (ADOQuery_Rezept().state() != DatasetState::Browse)
        return;
    ShowRowState();
    m_billedService->Validate();
}

// Only draws and writes nothing to the row. ShowCounters uses the last m_visitsMade, so no query
// runs here.
void TFRAME_Rezept_REHA_FUNKTION::ShowRowState()
{
    RebindBitBoxes();
    ShowFirstParticipation();
    ShowAbbruch();
    ShowFreeCount();
    ShowCounters();
}

void TFRAME_Rezept_REHA_FUNKTION::RebindBitBoxes()
{
    // With no open row the helper gets nullptr instead of a field. The leading :: below is needed
    // because this method hides the free function of the same name.
    const bool open = RezeptOpen();
    ::RebindBitBoxes(this, open ? RezeptField(QStringLiteral("Sportart")) : nullptr, m_sportBoxes);
    ::RebindBitBoxes(this, open ? RezeptField(QStringLiteral("Sonderfaelle")) : nullptr, m_illnessBoxes);
}

// Draws both boxes and pickers from the two dates. With no open row or a missing field the default
// state applies: both boxes unticked, both pickers disabled.
void TFRAME_Rezept_REHA_FUNKTION::ShowFirstParticipation()
{
    const Field* erst = RezeptField(QStringLiteral("Erstteilnahme"));
    const Field* geplant = RezeptField(QStringLiteral("GeplanteErstteilnahme"));
    const bool open = RezeptOpen() && erst && geplant;
    const FirstParticipationState state =
        open ? FirstParticipationOf(erst->asDate(), geplant->asDate()) : FirstParticipationState{};
    SetCheckedSilently(m_ui->DBCheckBox_Teilnahme_Laeuft, state.bereitsChecked);
    SetCheckedSilently(m_ui->DBCheckBox_Teilnahme_Geplant, state.geplantChecked);
    // Only the date the box stands for can be chosen.
    const bool writable = open && !Korrigiert();
    m_ui->DBDateTimePicker_Erstteilnahme->setEnabled(writable && state.bereitsChecked);
    m_ui->DBDateTimePicker_GeplanteErstteilnahme->setEnabled(writable && state.geplantChecked);
}

// The box has no field of its own; it is ticked exactly while an open row holds a date in
// AbgebrochenAm.
void TFRAME_Rezept_REHA_FUNKTION::ShowAbbruch()
{
    const Field* abgebrochen = RezeptField(QStringLiteral("AbgebrochenAm"));
    SetCheckedSilently(m_ui->DBCheckBox_Abbruch, RezeptOpen() && abgebrochen && !abgebrochen->isNull());
}

void TFRAME_Rezept_REHA_FUNKTION::ShowFreeCount()
{
    const Field* code = RezeptField(QStringLiteral("EinheitenUndLaufzeit"));
    SetCheckedSilently(m_ui->CheckBox_EuL_5, RezeptOpen() && code && code->asInteger() == kApprovalFreeCount);
}

// Shows approved, made and remaining visits. With 50 approved and 12 made, 38 remain; more visits
// than approved give a negative number.
void TFRAME_Rezept_REHA_FUNKTION::ShowCounters()
{
    const Field* anzahl = RezeptField(QStringLiteral("Anzahl"));
    const int approved = RezeptOpen() && anzahl ? anzahl->asInteger() : 0;
    m_ui->Label_Genehmigt->setText(QString::number(approved));
    m_ui->Label_Bisher->setText(QString::number(m_visitsMade));
    m_ui->Label_Verbleibend->setText(QString::number(approved - m_visitsMade));
}

// The first number is the visits made (TN), the second the billed ones (TNAR). A closed row, an
// empty result and a DataError all give two zeros, so callers need no error handling.
std::pair<int, int> TFRAME_Rezept_REHA_FUNKTION::VisitsMadeAndBilled() const
{
    if (!RezeptOpen())
        return {0, 0};
    try {
        const SqlRows rows = Session().connection().select(SqlCountAttendancesBilled(RezeptID(), StandortID()));
        if (rows.isEmpty())
            return {0, 0};
        return {rows.value(0, QStringLiteral("TN")).toInt(), rows.value(0, QStringLiteral("TNAR")).toInt()};
    } catch (const DataError&) {
        return {0, 0};
    }
}

// Stores the number of visits, so that ShowCounters can redraw on a change of Anzahl without
// asking the database again.
void TFRAME_Rezept_REHA_FUNKTION::RefreshCounters()
{
    m_visitsMade = VisitsMadeAndBilled().first;
    ShowCounters();
}

// Heart-group data are read the first time their page is shown, while the counters are read anew
// each time theirs is.
void TFRAME_Rezept_REHA_FUNKTION::PageShown(QWidget* page)
{
    TFRAME_Rezept_DEFAULT::PageShown(page);
    if (page == m_ui->TabSheet_Koronarsport && !m_heartGroup->Loaded())
        LoadHeartGroupData();
    else if (page == m_ui->TabSheet_Kostenuebernahme && RezeptArtID() == raRehasport)
        RefreshCounters();
}

// ---------------------------------------------------------------- changes of the row

bool TFRAME_Rezept_REHA_FUNKTION::EditableField(const QString& name)
{
    // A true result means more than permission: the row is now in edit state and can be written.
    // Callers therefore test their other conditions first, so that a click with no effect does not
    // open an edit.
    const Field* field = RezeptField(name);
    if (!RezeptOpen() || !field || field->readOnly())
        return false;
    if (!RezeptEditing())
        ADOQuery_Rezept().edit();
    return true;
}

// Central reaction to field changes, whether they come from a bound editor or from this frame's
// own code. Redrawing happens in any case, while dependent fields are written only during an edit.
void TFRAME_Rezept_REHA_FUNKTION::RezeptFieldChanged(Field* field)
{
    if (!field)
        return;
    const QString& name = field->fieldName();
    // False while the row is not being edited, and also while this frame writes a dependent or
    // restored value under m_applying.
    const bool reacting = RezeptEditing() && !m_applying;
    if (name == QLatin1String("Sportart") || name == QLatin1String("Sonderfaelle")) {
        RebindBitBoxes();
    } else if (name == QLatin1String("EinheitenUndLaufzeit") || name == QLatin1String("DurchfuehrungProWoche")) {
        // A code sets its units; functional training counts the approved weekly events.
        const int code = RezeptField(QStringLiteral("EinheitenUndLaufzeit"))->asInteger();
        // Code 0 leaves Anzahl as it is, and so does a combination for which AnzahlForApproval has
        // no number. A new Anzahl comes back through this method and redraws the counters.
        if (reacting && code != 0) {
            const std::optional<int> anzahl = AnzahlForApproval(
                RezeptArtID(), 1, code, RezeptField(QStringLiteral("DurchfuehrungProWoche"))->asInteger());
            if (anzahl)
                RezeptField(QStringLiteral("Anzahl"))->setValue(*anzahl);
        }
        ShowFreeCount();
    } else if (name == QLatin1String("Anzahl")) {
        ShowCounters();
    } else if (name == QLatin1String("istLaengstensBis")) {
        Field* bis = RezeptField(QStringLiteral("GueltigBis"));
        // Unticking the box drops the date. m_applying keeps the cleared date from writing
        // istLaengstensBis in the branch below while this change is still being handled.
        if (reacting && field->asInteger() != 1 && !bis->isNull()) {
            ScopedValue<bool> applying(m_applying, true);
            bis->clear();
        }
    } else if (name == QLatin1String("GueltigBis")) {
        // An emptied date unticks "längstens bis", a chosen one ticks it (without filling).
        Field* laengstens = RezeptField(QStringLiteral("istLaengstensBis"));
        const int wanted = field->isNull() ? 0 : 1;
        // Writes only on a real difference. A date chosen while the field holds 0 makes it 1; the
        // guard keeps that write from setting off the branch above.
        if (reacting && laengstens->asInteger() != wanted) {
            ScopedValue<bool> applying(m_applying, true);
            laengstens->setValue(wanted);
        }
    } else if (name == QLatin1String("Erstteilnahme") || name == QLatin1String("GeplanteErstteilnahme")) {
        Field* laeuft = RezeptField(QStringLiteral("Teilnahme_Laeuft"));
        const int wanted = FirstParticipationOf(RezeptField(QStringLiteral("Erstteilnahme"))->asDate(),
                                                RezeptField(QStringLiteral("GeplanteErstteilnahme"))->asDate())
                               .teilnahmeLaeuft;
        // Tests RezeptEditing() and not reacting, so Teilnahme_Laeuft follows the dates even when
        // they are written under m_applying.
        if (RezeptEditing() && laeuft->asInteger() != wanted)
            laeuft->setValue(wanted);
        ShowFirstParticipation();
    } else if (name == QLatin1String("AbgebrochenAm")) {
        ShowAbbruch();
    } else if (name == QLatin1String("korrigiert")) {
        // A corrected prescription has both date pickers disabled, so a change of this mark must
        // redraw them.
        ShowFirstParticipation();
    } else if (name == QLatin1String("RehaKatNr") || name == QLatin1String("RehaPosNr")) {
        m_billedService->FieldChanged(field);
    }
}

// Proposes an end date when the user ticks the box and none is set yet; an existing date is kept.
// Unticking is not handled here, since RezeptFieldChanged clears the date.
void TFRAME_Rezept_REHA_FUNKTION::LaengstensBisClicked(bool checked)
{
    Field* bis = RezeptField(QStringLiteral("GueltigBis"));
    if (!checked || !bis || !bis->isNull() || !RezeptOpen())
        return;
    const std::optional<int> months =
        DefaultMonths(RezeptArtID(), 1, RezeptField(QStringLiteral("EinheitenUndLaufzeit"))->asInteger());
    const QDate issued = RezeptField(QStringLiteral("Ausstellungsdatum"))->asDate();
    // The edit is opened last, after it is clear that a date can be worked out. With 6 default
    // months and an issue date of 10 March, GueltigBis becomes 10 September.
    if (!months || !issued.isValid() || !EditableField(QStringLiteral("GueltigBis")))
        return;
    bis->setValue(AddMonthsClamped(issued, *months));
}

// Moves the row to the clicked kind of participation: its date becomes today and the other one is
// emptied. The two boxes thus act as alternatives, and a further click on the active box does not
// untick it.
void TFRAME_Rezept_REHA_FUNKTION::FirstParticipationClicked(bool alreadyTakingPart)
{
    const Field* erst = RezeptField(QStringLiteral("Erstteilnahme"));
    const Field* geplant = RezeptField(QStringLiteral("GeplanteErstteilnahme"));
    if (!erst || !geplant)
        return;
    const FirstParticipationState state = FirstParticipationOf(erst->asDate(), geplant->asDate());
    const bool standsAlready = alreadyTakingPart ? state.bereitsChecked : state.geplantChecked;
    // A click on the box that already holds its date keeps that date.
    if (standsAlready || !EditableField(QStringLiteral("Erstteilnahme"))) {
        // The click has already flipped the box on screen, so it is drawn again from the unchanged
        // row.
        ShowFirstParticipation();
        return;
    }
    const QDate today = Session().serverDate();
    Field* set =
        RezeptField(alreadyTakingPart ? QStringLiteral("Erstteilnahme") : QStringLiteral("GeplanteErstteilnahme"));
    Field* emptied =
        RezeptField(alreadyTakingPart ? QStringLiteral("GeplanteErstteilnahme") : QStringLiteral("Erstteilnahme"));
    // Emptying first means the two dates are never set together, which matters because
    // FirstParticipationOf prefers Erstteilnahme. Teilnahme_Laeuft follows each step through
    // RezeptFieldChanged.
    emptied->clear();
    set->setValue(today);
    ShowFirstParticipation();
}

// Ticking stores the server's date and unticking clears it. If the row already agrees with the box
// or cannot be edited, the box is just redrawn, so an existing date is not replaced by today's.
void TFRAME_Rezept_REHA_FUNKTION::AbbruchClicked(bool checked)
{
    Field* abgebrochen = RezeptField(QStringLiteral("AbgebrochenAm"));
    if (!abgebrochen || checked == !abgebrochen->isNull() || !EditableField(QStringLiteral("AbgebrochenAm"))) {
        ShowAbbruch();
        return;
    }
    if (checked)
        abgebrochen->setValue(Session().serverDate());
    else
        abgebrochen->clear();
    ShowAbbruch();
}

// Ticking stores the free-count code and asks for the number in a dialog; cancelling that dialog
// restores both old values. The row stays in edit state either way.
void TFRAME_Rezept_REHA_FUNKTION::FreeCountClicked(bool checked)
{
    if (!EditableField(QStringLiteral("EinheitenUndLaufzeit"))) {
        ShowFreeCount();
        return;
    }
    Field* code = RezeptField(QStringLiteral("EinheitenUndLaufzeit"));
    Field* anzahl = RezeptField(QStringLiteral("Anzahl"));
    if (!checked) {
        // Anzahl keeps its number here, because RezeptFieldChanged works out no units for code 0.
        code->setValue(0);
        return;
    }
    // Both values are taken before the new code is set, since that write runs RezeptFieldChanged,
    // which can replace Anzahl.
    const int previousCode = code->asInteger();
    const int previousAnzahl = anzahl->asInteger();
    code->setValue(kApprovalFreeCount);
    const auto [made, billed] = VisitsMadeAndBilled();
    TFORM_DLG_VO_FREIE_ANZAHL dialog(this);
    dialog.SetValues(previousAnzahl, made, billed);
    if (RunModal(dialog) == QDialog::Accepted) {
        anzahl->setValue(dialog.Anzahl());
    } else {
        // Without m_applying, restoring a non-zero code would calculate Anzahl afresh. Its
        // previous value is put back explicitly, as it may have been entered by hand.
        ScopedValue<bool> applying(m_applying, true);
        code->setValue(previousCode);
        anzahl->setValue(previousAnzahl);
    }
    // After either outcome the box is matched to the stored code and the visits are counted again.
    ShowFreeCount();
    RefreshCounters();
}

// ---------------------------------------------------------------- new prescriptions, the check

void TFRAME_Rezept_REHA_FUNKTION::ApplyNewRezeptDefaults()
{
    // The base defaults come first; this frame then adds its starting number and posts the row at
    // once, without waiting for the user to save.
    TFRAME_Rezept_DEFAULT::ApplyNewRezeptDefaults();
    if (!EditableField(QStringLiteral("Anzahl")))
        return;
    {
        ScopedValue<bool> applying(m_applying, true);
        // Rehasport starts with 50 and functional training with 52; an approval code chosen later
        // can replace the number through RezeptFieldChanged.
        RezeptField(QStringLiteral("Anzahl"))->setValue(RezeptArtID() == raRehasport ? 50 : 52);
    }
    try {
        // A DataError from the post or the commit is shown and ends the method, so
        // AfterRezeptPosted runs only after a successful commit.
        Transaction transaction(Session().connection());
        ADOQuery_Rezept().post();
        transaction.commit();
    } catch (const DataError& e) {
        ShowError(e.message());
        return;
    }
    AfterRezeptPosted();
}

// A failed query is reported and gives an invalid date. The check then raises no finding 19,
// because its comparison needs two valid dates.
QDate TFRAME_Rezept_REHA_FUNKTION::LastVisit()
{
    try {
        return LastUsedVisitDay(RezeptID(), StandortID());
    } catch (const DataError& e) {
        ShowError(e.message());
        return {};
    }
}

// Gathers the row for CheckRehaFormV1, shows its message and moves the focus. The result is false
// only for a blocking finding; notes are shown but let the save go on, and with no open row there
// is nothing to check.
bool TFRAME_Rezept_REHA_FUNKTION::Check_DataComplete()
{
    if (!RezeptOpen())
        return true;
    Dataset& rezept = ADOQuery_Rezept();
    // Input still held in an editor must reach the row first, or the check would judge the
    // previous values.
    rezept.updateRecord();
    auto date = [&rezept](const char* name) { return rezept.fieldByName(QLatin1String(name)).asDate(); };
    auto number = [&rezept](const char* name) { return rezept.fieldByName(QLatin1String(name)).asInteger(); };
    auto text = [&rezept](const char* name) { return rezept.fieldByName(QLatin1String(name)).asString(); };
    const Field& geplant = rezept.fieldByName(QStringLiteral("GeplanteErstteilnahme"));

    RehaV1CheckInput row;
    row.rezeptArtId = RezeptArtID();
    row.today = Session().serverDate();
    row.erstteilnahme = date("Erstteilnahme");
    row.geplanteErstteilnahme = geplant.asDate();
    // Compares with the value before this edit. A planned date entered into an empty field counts
    // as changed, because the old value gives an invalid date.
    row.geplanteErstteilnahmeChanged = geplant.oldValue().toDate() != geplant.asDate();
    row.empfAnzProWoche = number("EmpfAnzProWoche");
    row.begruendung = text("BegruendungDurchfuehrungProWoche");
    row.sportart = number("Sportart");
    row.sonstigeSportart = text("SonstigerEmpfohlenerRehasport");
    row.sonderfaelle = number("Sonderfaelle");
    row.uebungseinheitenEmpfohlen = number("UebungseinheitenEmpfohlen");
    row.einheitenUndLaufzeit = number("EinheitenUndLaufzeit");
    row.durchfuehrungProWoche = number("DurchfuehrungProWoche");
    row.gueltigAb = date("GueltigAb");
    row.gueltigBis = date("GueltigBis");
    row.istLaengstensBis = number("istLaengstensBis");
    row.abgebrochenAm = date("AbgebrochenAm");
    // Visits are looked up only when there is an abort date to compare them with, which saves the
    // query otherwise.
    if (row.abgebrochenAm.isValid())
        row.lastVisit = LastVisit();

    const RehaV1CheckResult result = CheckRehaFormV1(row);
    if (!result.message.isEmpty()) {
        if (result.blocks)
            ShowError(result.message);
        else
            ShowWarning(result.message);
    }
    // Comes after the message, so that the focus ends on the control in question.
    if (QWidget* target = FocusTargetOf(result.focusFinding))
        RevealAndFocus(target, this);
    return !result.blocks;
}

// Maps a finding's number to the control where it can be corrected. Findings 10 to 12 all concern
// GueltigAb and share its picker. Numbers without a control, among them 15, 16 and the -1 for no
// finding, give nullptr, and the focus then stays where it is.
QWidget* TFRAME_Rezept_REHA_FUNKTION::FocusTargetOf(int finding) const
{
    const bool reha = RezeptArtID() == raRehasport;
    switch (finding) {
    case 0:
        return m_ui->DBCheckBox_Teilnahme_Laeuft;
    case 1:
        return m_ui->DBCheckBox_Teilnahme_Geplant;
    case 2:
        return m_ui->DBEdit_Begruendung;
    case 3:
        return m_ui->DBCheckBox_FT_Art_0;
    case 4:
        return m_ui->DBCheckBox_Sportart_0;
    case 5:
        return m_ui->DBEdit_Sonstige;
    case 6:
        return m_ui->DBCheckBox_Sportart_4;
    case 7:
        // Both kinds can raise finding 7, but each has its own boxes, and the other kind's are on
        // a page that is not among the tabs.
        return reha ? m_ui->DBCheckBox_Sonderfall_0 : m_ui->DBCheckBox_FT_Sonderfall_0;
    case 8:
        return m_ui->DBCheckBox_UE_2;
    case 9:
        return m_ui->DBCheckBox_FT_UE_2;
    case 10:
    case 11:
    case 12:
        return m_ui->DBDateTimePicker_GueltigAb;
    case 13:
        return reha ? m_ui->DBCheckBox_UE_1 : m_ui->DBCheckBox_FT_UE_1;
    case 14:
        return m_ui->DBCheckBox_FT_UE_1;
    case 17:
    case 18:
        return m_ui->DBDateTimePicker_GueltigBis;
    case 19:
        return m_ui->DBCheckBox_Abbruch;
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------- heart-group data

Dataset& TFRAME_Rezept_REHA_FUNKTION::ClientDataSet_Herzgruppe() const
{
    return m_heartGroup->ClientDataSet_Herzgruppe();
}

bool TFRAME_Rezept_REHA_FUNKTION::HeartGroupDataLoaded() const
{
    return m_heartGroup->Loaded();
}

// Replaces whatever the heart-group row holds, unsaved edits included, so RezeptLoaded tests
// Modified() before calling it. A closed row or missing field loads as empty text.
void TFRAME_Rezept_REHA_FUNKTION::LoadHeartGroupData()
{
    const Field* text = RezeptField(QStringLiteral("HerzgruppenZusatzAngaben"));
    m_heartGroup->Load(RezeptOpen() && text ? text->asString() : QString());
}

// Writes the text by prescription and location number, not through the prescription dataset. The
// modified mark stays set here and falls in RezeptDetailsCommitted, so a save that fails in
// between still counts as unsaved.
void TFRAME_Rezept_REHA_FUNKTION::SaveRezeptDetails()
{
    if (!m_heartGroup->Modified() || !RezeptOpen())
        return;
    WriteHeartGroupText(RezeptID(), StandortID(), m_heartGroup->Text());
}

bool TFRAME_Rezept_REHA_FUNKTION::RezeptDetailsModified() const
{
    return m_heartGroup->Modified();
}

void TFRAME_Rezept_REHA_FUNKTION::CancelRezeptDetails()
{
    m_heartGroup->Cancel();
}

// Clearing the mark also lets the next RezeptLoaded read the heart-group data from the row again.
void TFRAME_Rezept_REHA_FUNKTION::RezeptDetailsCommitted()
{
    m_heartGroup->Committed();
}
