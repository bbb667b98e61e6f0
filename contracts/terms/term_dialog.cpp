/*
 * Edits a contract's term in one in-memory row: linked controls change the row, handlers take a
 * copy of its values, let the rule functions judge or alter that copy, and write it back. While
 * the dialog writes the row itself, m_busy mutes the change handler, so those writes are not taken
 * for a user's edits. The calls come in the order InitLaufzeit, TakeValues where another dataset
 * supplies the values, ShowModal or PrepareShow, then Werte. EditVertragLaufzeit runs that
 * sequence for a stored contract and saves the result once the dialog is accepted.
 */
#include "contracts/terms/term_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "contracts/record/contract_values.h"
#include "contracts/terms/laufzeit_checks.h"
#include "contracts/terms/laufzeit_rules.h"
#include "contracts/terms/laufzeit_sql.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset_model.h"
#include "data/dataset/field_link.h"
#include "shell/session/session_context.h"
#include "ui_term_dialog.h"

namespace {
const QString kFieldAb = QStringLiteral("GueltigAb");
const QString kFieldBis = QStringLiteral("GueltigBis");
const QString kFieldKI = QStringLiteral("Laufzeit_KI");
const QString kFieldVI = QStringLiteral("Laufzeit_VI");
const QString kFieldPB = QStringLiteral("Laufzeit_PB");
const QString kFieldPE = QStringLiteral("Laufzeit_PE");

// An empty date goes into the row as null, not as an invalid QDate wrapped in a variant.
QVariant dateOrNull(const QDate& date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

// Empty text likewise becomes null, so an unticked interval or a cleared pause reason leaves no
// value behind.
QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}
} // namespace

TFORM_DLG_VERTRAG_LAUFZEIT::TFORM_DLG_VERTRAG_LAUFZEIT(QWidget* owner)
    : QDialog(owner), m_ui(std::make_unique<Ui::TFORM_DLG_VERTRAG_LAUFZEIT>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("FORM_DLG_VERTRAG_LAUFZEIT"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setUpRow();

    // Up to three digits, the width of the number in an interval text; an empty box passes too and
    // counts as 0 while its interval is ticked.
    for (QLineEdit* edit : {m_ui->Edit_Kuendigung, m_ui->Edit_Verlaengerung}) {
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), edit));
    }
    // The three signals fire on user input and stay silent on setChecked, setText and
    // setCurrentIndex, so syncIntervall can refill the controls without being called again. The
    // lambdas copy their captures because they outlive this constructor.
    const auto wire = [this](QCheckBox* box, QLineEdit* edit, QComboBox* unit, const QString& field, int anzahl,
                             int einheit) {
        connect(box, &QCheckBox::clicked, this, [=, this] { tickIntervall(box, edit, unit, field, anzahl, einheit); });
        connect(edit, &QLineEdit::textEdited, this, [=, this] { syncIntervall(box, edit, unit, field); });
        connect(unit, &QComboBox::activated, this, [=, this] { syncIntervall(box, edit, unit, field); });
    };
    // Ticking the notice box proposes 3 months, ticking the extension box 1 year.
    wire(m_ui->CheckBox_Kuendigung, m_ui->Edit_Kuendigung, m_ui->ComboBox_KuendigungEinheit, kFieldKI, 3,
         int(LaufzeitEinheit::Monate));
    wire(m_ui->CheckBox_Verlaengerung, m_ui->Edit_Verlaengerung, m_ui->ComboBox_VerlaengerungEinheit, kFieldVI, 1,
         int(LaufzeitEinheit::Jahre));
    connect(m_ui->ButtonStatus, &QPushButton::clicked, this, &TFORM_DLG_VERTRAG_LAUFZEIT::ButtonStatusClick);
    connect(m_ui->Button_Ok, &QPushButton::clicked, this, &TFORM_DLG_VERTRAG_LAUFZEIT::okClicked);
    connect(m_ui->Button_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

TFORM_DLG_VERTRAG_LAUFZEIT::~TFORM_DLG_VERTRAG_LAUFZEIT() = default;

void TFORM_DLG_VERTRAG_LAUFZEIT::setUpRow()
{
    m_row.setObjectName(QStringLiteral("ADOQueryLaufzeit"));
    // A member that is also a child: it is destroyed before the QObject base deletes its children
    // and has left that list by then, so it is not deleted twice.
    m_row.setParent(this);
    // The names must match the columns of SqlLaufzeitDialog and the fields of the dataset given to
    // TakeValues, because both loads copy by name.
    for (const QString& name : {kFieldAb, kFieldBis, kFieldPB, kFieldPE})
        m_row.addField(name, FieldType::Date);
    m_row.addField(QStringLiteral("istFertig"), FieldType::Integer);
    m_row.addField(QStringLiteral("FertigDatum"), FieldType::DateTime);
    m_row.addField(QStringLiteral("Laufzeit_ID"), FieldType::Integer);
    // Four characters: three digits for the number and one for the unit.
    m_row.addField(kFieldKI, FieldType::String, 4);
    m_row.addField(kFieldVI, FieldType::String, 4);
    m_row.addField(QStringLiteral("Laufzeit_PG"), FieldType::String, 1);
    m_row.addField(QStringLiteral("Laufzeit_PM"), FieldType::String, 1);
    m_row.addField(QStringLiteral("Laufzeit_PK"), FieldType::String, 255);

    m_pausenGruende.setObjectName(QStringLiteral("ADOQueryPausenGrund"));
    m_pausenGruende.setParent(this);
    m_pausenGruende.addField(QStringLiteral("PG_Key"), FieldType::String, 1);
    m_pausenGruende.addField(QStringLiteral("PG_Value"), FieldType::String, 30);
    m_pausenGruende.createDataSet();
    for (const QString& code : PauseGruende()) {
        m_pausenGruende.append();
        m_pausenGruende.fieldByName(QStringLiteral("PG_Key")).setValue(code);
        m_pausenGruende.fieldByName(QStringLiteral("PG_Value")).setValue(PauseGrundText(code));
        m_pausenGruende.post();
    }
    auto* gruende = new DatasetModel(&m_pausenGruende, this);
    // This order fixes the column numbers 0 and 1 that the reason box is given below.
    gruende->setColumns({QStringLiteral("PG_Key"), QStringLiteral("PG_Value")});

    const std::pair<TZorvDevDbDateTimePicker*, QString> pickers[] = {{m_ui->DateTimePicker_GueltigAb, kFieldAb},
                                                                     {m_ui->DateTimePicker_GueltigBis, kFieldBis},
                                                                     {m_ui->DateTimePicker_PauseBeginn, kFieldPB},
                                                                     {m_ui->DateTimePicker_PauseEnde, kFieldPE}};
    // Each of these dates may be empty; to the rules a missing end is an open term and a missing
    // pause end an open pause.
    for (const auto& [picker, field] : pickers) {
        picker->SetFormat(QStringLiteral("dd.MM.yyyy"));
        picker->SetNullAllowed(true);
        picker->SetConfirmDelete(false);
        picker->SetTimeSource([] { return Session().workstationNow(); });
        picker->SetDataField(field);
        picker->SetDataSource(&m_row);
    }
    (new FieldLink(m_ui->ComboBox_PauseGrund, &m_row, QStringLiteral("Laufzeit_PG"), this))
        ->setListSource(gruende, 0, 1);
    new FieldLink(m_ui->Edit_PauseKommentar, &m_row, QStringLiteral("Laufzeit_PK"), this);
    (new FieldLink(m_ui->CheckBox_PauseModus, &m_row, QStringLiteral("Laufzeit_PM"), this))
        ->setCheckValues(QStringLiteral("1"), QStringLiteral("0"));
    connect(&m_row, &Dataset::fieldChanged, this, &TFORM_DLG_VERTRAG_LAUFZEIT::fieldChanged);
}

// Closing first drops an earlier row, so exactly one row remains. With SetLoadStored on, the first
// result row fills the fields by name; without a result, or with it off, the row stays empty.
void TFORM_DLG_VERTRAG_LAUFZEIT::InitLaufzeit(const QString& vertragId, int standortId, const QDate& abgerechnetBis)
{
    m_vertragId = vertragId;
    m_standortId = standortId;
    m_abgerechnetBis = abgerechnetBis;
    // Loaded values must not pass as a user's edits: with m_busy off, setting GueltigBis here
    // could bring up the warning about an end in the past.
    const ScopedValue<bool> quiet(m_busy, true);
    m_row.close();
    m_row.createDataSet();
    m_row.append();
    if (m_loadStored) {
        const SqlRows rows = Session().connection().select(SqlLaufzeitDialog(vertragId, standortId));
        if (!rows.isEmpty())
            for (Field* field : m_row.fields())
                field->setValue(rows.value(0, field->fieldName()));
    }
    m_row.post();
    rememberLoaded();
}

// Needs the row that InitLaufzeit opened. A field the source lacks keeps its value. rememberLoaded
// then moves the baseline to the values taken, so a refused date returns to these and not to the
// empty template.
void TFORM_DLG_VERTRAG_LAUFZEIT::TakeValues(const Dataset& source)
{
    {
        const ScopedValue<bool> quiet(m_busy, true);
        m_row.edit();
        for (Field* field : m_row.fields()) {
            if (const Field* from = source.findField(field->fieldName()))
                field->setValue(from->value());
        }
        m_row.post();
    }
    rememberLoaded();
}

// m_statusVorher stays fixed while the user edits, because saving must know whether the contract
// was paused at the start; m_ab and m_bis move on with each accepted date.
void TFORM_DLG_VERTRAG_LAUFZEIT::rememberLoaded()
{
    m_statusVorher = m_row.fieldByName(QStringLiteral("istFertig")).asInteger();
    m_ab = m_row.fieldByName(kFieldAb).asDate();
    m_bis = m_row.fieldByName(kFieldBis).asDate();
}

// Runs after the values are loaded. The boxes are filled before ShowStatus, which reads their
// ticks to enable number and unit, and m_changed is cleared last, so the setup does not count as
// an edit.
void TFORM_DLG_VERTRAG_LAUFZEIT::PrepareShow()
{
    {
        const ScopedValue<bool> quiet(m_busy, true);
        // Keeps syncIntervall from writing the row while the boxes are half filled; the flag
        // starts out true, so nothing is synced before the first call here either.
        m_controlsOff = true;
        showIntervall(m_ui->CheckBox_Kuendigung, m_ui->Edit_Kuendigung, m_ui->ComboBox_KuendigungEinheit,
                      m_row.fieldByName(kFieldKI).asString());
        showIntervall(m_ui->CheckBox_Verlaengerung, m_ui->Edit_Verlaengerung, m_ui->ComboBox_VerlaengerungEinheit,
                      m_row.fieldByName(kFieldVI).asString());
        m_controlsOff = false;
    }
    ShowStatus();
    m_changed = false;
}

int TFORM_DLG_VERTRAG_LAUFZEIT::ShowModal()
{
    PrepareShow();
    return RunModal(*this);
}

// Returns a detached copy, so a handler can alter it and still compare it with the row or drop it.
LaufzeitWerte TFORM_DLG_VERTRAG_LAUFZEIT::Werte() const
{
    const auto f = [this](const char* name) -> Field& { return m_row.fieldByName(QString::fromLatin1(name)); };
    LaufzeitWerte w;
    w.gueltigAb = f("GueltigAb").asDate();
    w.gueltigBis = f("GueltigBis").asDate();
    w.istFertig = f("istFertig").asInteger();
    w.fertigDatum = f("FertigDatum").asDateTime();
    w.laufzeitId = f("Laufzeit_ID").asInteger();
    w.kuendigung = f("Laufzeit_KI").asString();
    w.verlaengerung = f("Laufzeit_VI").asString();
    w.pauseBeginn = f("Laufzeit_PB").asDate();
    w.pauseEnde = f("Laufzeit_PE").asDate();
    w.pauseGrund = f("Laufzeit_PG").asString();
    // An unset mode reads as "0", the same as an unticked box, so the two compare equal.
    w.pauseModus = f("Laufzeit_PM").isNull() ? QStringLiteral("0") : f("Laufzeit_PM").asString();
    w.pauseKommentar = f("Laufzeit_PK").asString();
    return w;
}

// Writes the copy back, touching just the fields that differ, and marks the dialog changed even
// when none did. Laufzeit_ID is not among them: the row keeps the number it was loaded with, which
// EditVertragLaufzeit needs to end the old pause.
void TFORM_DLG_VERTRAG_LAUFZEIT::setWerte(const LaufzeitWerte& w)
{
    const ScopedValue<bool> quiet(m_busy, true);
    // A user's edit may already hold the row in edit state; post below then closes that edit
    // together with these values.
    if (m_row.state() == DatasetState::Browse)
        m_row.edit();
    const std::pair<const char*, QVariant> values[] = {
        {"GueltigAb", dateOrNull(w.gueltigAb)},
        {"GueltigBis", dateOrNull(w.gueltigBis)},
        {"istFertig", w.istFertig},
        {"FertigDatum", w.fertigDatum.isValid() ? QVariant(w.fertigDatum) : QVariant()},
        {"Laufzeit_KI", textOrNull(w.kuendigung)},
        {"Laufzeit_VI", textOrNull(w.verlaengerung)},
        {"Laufzeit_PB", dateOrNull(w.pauseBeginn)},
        {"Laufzeit_PE", dateOrNull(w.pauseEnde)},
        {"Laufzeit_PG", textOrNull(w.pauseGrund)},
        {"Laufzeit_PM", w.pauseModus},
        {"Laufzeit_PK", textOrNull(w.pauseKommentar)},
    };
    for (const auto& [name, value] : values) {
        Field& field = m_row.fieldByName(QString::fromLatin1(name));
        if (field.value() != value)
            field.setValue(value);
    }
    m_row.post();
    m_changed = true;
}

// Sorts a user's edit by field: begin and end are checked, the pause dates refresh the state
// because a pause begin unlocks the other pause controls, and the rest just count as a change.
// Intervals do not come this way, since syncIntervall writes them through setWerte.
void TFORM_DLG_VERTRAG_LAUFZEIT::fieldChanged(Field* field)
{
    // Without this guard CheckGueltigBis would call itself again through the end that its own
    // setWerte writes.
    if (m_busy || !field)
        return;
    m_changed = true;
    const QString name = field->fieldName();
    if (name == kFieldAb)
        checkGueltigAb();
    else if (name == kFieldBis)
        CheckGueltigBis();
    else if (name == kFieldPB || name == kFieldPE)
        ShowStatus();
}

// The new begin is already in the row when it is checked, so a refusal writes the old one back.
// With an end of 31.03. and a begin changed from 01.03. to 05.04., the message appears and 01.03.
// returns.
void TFORM_DLG_VERTRAG_LAUFZEIT::checkGueltigAb()
{
    LaufzeitWerte w = Werte();
    const QString fehler = PruefeGueltigAb(w);
    if (!fehler.isEmpty()) {
        ShowInfo(fehler);
        w.gueltigAb = m_ab;
        setWerte(w);
    }
    m_ab = w.gueltigAb;
    ShowStatus();
}

// A refusal and a Cancel on the warning both bring back m_bis. The values are written back in each
// case, as the state may have changed along with the end.
void TFORM_DLG_VERTRAG_LAUFZEIT::CheckGueltigBis()
{
    LaufzeitWerte w = Werte();
    // Taken once, so that the check and its consequence use the same day even across midnight.
    const QDate heute = Session().workstationDate();
    const GueltigBisPruefung pruefung = PruefeGueltigBis(w, m_abgerechnetBis, heute);
    if (!pruefung.fehler.isEmpty()) {
        ShowInfo(pruefung.fehler);
        w.gueltigBis = m_bis;
    } else if (!pruefung.warnung.isEmpty() && Dialogs().message(DlgType::Information, windowTitle(), pruefung.warnung,
                                                                DlgButton::Ok | DlgButton::Cancel) != DlgButton::Ok) {
        w.gueltigBis = m_bis;
    }
    if (pruefung.fehler.isEmpty())
        GueltigBisUebernommen(w, m_reaktiviert, heute);
    setWerte(w);
    m_bis = w.gueltigBis;
    ShowStatus();
}

// Shows what StatusAnzeige decides and then refreshes the controls, so a handler that changed the
// values needs just this one call.
void TFORM_DLG_VERTRAG_LAUFZEIT::ShowStatus()
{
    const LaufzeitStatusAnzeige anzeige = StatusAnzeige(Werte(), m_reaktiviert);
    m_ui->LabelStatus->setText(anzeige.text);
    QPalette palette = m_ui->LabelStatus->palette();
    palette.setColor(QPalette::WindowText, anzeige.farbe);
    m_ui->LabelStatus->setPalette(palette);
    m_ui->ButtonStatus->setVisible(anzeige.reaktivieren);
    m_ui->ButtonStatus->setEnabled(anzeige.reaktivieren);
    EnableLaufzeitControls();
}

// An interval's number and unit need the tick of their box as well as the rule's permission; an
// unticked box itself stays clickable, so the interval can be switched on.
void TFORM_DLG_VERTRAG_LAUFZEIT::EnableLaufzeitControls()
{
    const LaufzeitBedienbarkeit b = Bedienbarkeit(Werte(), m_reaktiviert, m_abgerechnetBis);
    m_ui->DateTimePicker_GueltigAb->setEnabled(b.gueltigAb);
    m_ui->DateTimePicker_GueltigBis->setEnabled(b.gueltigBis);
    for (auto [box, edit, unit] :
         {std::tuple{m_ui->CheckBox_Kuendigung, m_ui->Edit_Kuendigung, m_ui->ComboBox_KuendigungEinheit},
          std::tuple{m_ui->CheckBox_Verlaengerung, m_ui->Edit_Verlaengerung, m_ui->ComboBox_VerlaengerungEinheit}}) {
        box->setEnabled(b.intervalle);
        edit->setEnabled(b.intervalle && box->isChecked());
        unit->setEnabled(b.intervalle && box->isChecked());
    }
    m_ui->DateTimePicker_PauseBeginn->setEnabled(b.pauseVon);
    // The element type is spelled out because the pointers differ in type and no common one would
    // be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{m_ui->DateTimePicker_PauseEnde, m_ui->ComboBox_PauseGrund,
                                                      m_ui->Edit_PauseKommentar, m_ui->CheckBox_PauseModus})
        w->setEnabled(b.pauseRest);
}

// Fills the controls from the stored text without writing the row: "0032" ticks the box and shows
// 3 with unit entry 2, a blank text unticks it and leaves no unit selected.
void TFORM_DLG_VERTRAG_LAUFZEIT::showIntervall(QCheckBox* box, QLineEdit* edit, QComboBox* unit, const QString& text)
{
    const bool gesetzt = !text.trimmed().isEmpty();
    box->setChecked(gesetzt);
    if (!gesetzt) {
        edit->clear();
        unit->setCurrentIndex(-1);
        return;
    }
    const auto [anzahl, einheit] = IntervallAnzeige(text);
    edit->setText(QString::number(anzahl));
    unit->setCurrentIndex(einheit);
}

// Ticking puts the proposed values into the controls first, since syncIntervall reads them from
// there; unticking skips that, and syncIntervall stores an empty text.
void TFORM_DLG_VERTRAG_LAUFZEIT::tickIntervall(QCheckBox* box, QLineEdit* edit, QComboBox* unit,
                                               const QString& fieldName, int anzahl, int einheit)
{
    if (box->isChecked()) {
        edit->setText(QString::number(anzahl));
        unit->setCurrentIndex(einheit);
    }
    syncIntervall(box, edit, unit, fieldName);
}

// Builds the stored text from the controls and shows that text again, so what is seen is what is
// stored. Typing 012 with unit entry 2 gives "0122" and the box then reads 12; an emptied number
// turns into 0 at once.
void TFORM_DLG_VERTRAG_LAUFZEIT::syncIntervall(QCheckBox* box, QLineEdit* edit, QComboBox* unit,
                                               const QString& fieldName)
{
    if (m_controlsOff)
        return;
    const QString text = IntervallText(box->isChecked(), edit->text(), unit->currentIndex());
    if (box->isChecked()) {
        const auto [anzahl, einheit] = IntervallAnzeige(text);
        edit->setText(QString::number(anzahl));
        unit->setCurrentIndex(einheit);
    } else {
        edit->clear();
        unit->setCurrentIndex(-1);
    }
    edit->setEnabled(box->isChecked());
    unit->setEnabled(box->isChecked());
    Field& field = m_row.fieldByName(fieldName);
    // setWerte marks the dialog changed, so an input that leaves the text as it was must not get
    // there.
    if (field.asString() != text) {
        LaufzeitWerte w = Werte();
        (fieldName == kFieldKI ? w.kuendigung : w.verlaengerung) = text;
        setWerte(w);
    }
}

// Reaktivieren works on the copy and on m_reaktiviert; an empty text means that the state allowed
// nothing and both are as before.
void TFORM_DLG_VERTRAG_LAUFZEIT::ButtonStatusClick()
{
    LaufzeitWerte w = Werte();
    const QString info = Reaktivieren(w, m_reaktiviert, Session().workstationDate());
    if (info.isEmpty())
        return;
    setWerte(w);
    // Reaktivieren may have moved the end by the days of the pause; a later refusal must return to
    // that new end, not to the one before.
    m_ab = w.gueltigAb;
    m_bis = w.gueltigBis;
    ShowStatus();
    ShowInfo(info);
}

void TFORM_DLG_VERTRAG_LAUFZEIT::okClicked()
{
    // A date still being typed reaches the row first, checked as the whole date it is.
    try {
        if (m_row.active() && m_row.state() != DatasetState::Browse)
            m_row.updateRecord();
    } catch (const DataError& error) {
        ShowError(error.message());
        return;
    }
    // Tested after updateRecord, because the date just handed over can itself be the first change.
    if (!m_changed) {
        done(QDialog::Rejected);
        return;
    }
    // On confirming, a pause that covers today becomes the paused state and an end before today
    // the expired one; the row must hold this before the caller reads Werte.
    LaufzeitWerte w = Werte();
    StatusBeimSchliessen(w, Session().workstationNow());
    if (!(w == Werte()))
        setWerte(w);
    done(QDialog::Accepted);
}

// OK, Abbrechen and the close button lead here when the dialog really ends. An open edit is posted
// or dropped, and an unchanged dialog answers Rejected whatever result was passed, so the caller
// saves nothing.
void TFORM_DLG_VERTRAG_LAUFZEIT::done(int result)
{
    if (m_row.state() != DatasetState::Browse && m_row.active()) {
        try {
            m_row.post();
        } catch (const DataError&) {
            m_row.cancel(); // given up: a typed date that is no date goes with the dialog
        }
    }
    QDialog::done(m_changed ? result : int(QDialog::Rejected));
}

void TFORM_DLG_VERTRAG_LAUFZEIT::closeEvent(QCloseEvent* event)
{
    if (!m_changed) {
        QDialog::closeEvent(event);
        return;
    }
    const DlgButton answer =
        Dialogs().message(DlgType::Confirmation, windowTitle(), QStringLiteral("Änderungen übernehmen?"),
                          DlgButton::Yes | DlgButton::No | DlgButton::Cancel);
    // Ignored for each answer: okClicked and reject close the dialog through done, okClicked may
    // keep it open on a bad date, and Cancel must leave it open.
    event->ignore();
    if (answer == DlgButton::Yes)
        okClicked();
    else if (answer == DlgButton::No)
        reject();
}

bool EditVertragLaufzeit(QWidget* owner, const QString& vertragId, int standortId, const QString& caption)
{
    const SessionContext session = Session();
    DbConnection& db = session.connection();
    // NULL becomes an invalid date, which the rules read as not invoiced: the begin can be edited
    // and the end has no invoice limit.
    const QDate abgerechnetBis = db.scalar(SqlAbgerechnetBis(vertragId, standortId)).toDate();
    TFORM_DLG_VERTRAG_LAUFZEIT dialog(owner);
    if (!caption.isEmpty())
        dialog.setWindowTitle(caption);
    // Set before InitLaufzeit, which would otherwise open an empty row instead of the stored term.
    dialog.SetLoadStored(true);
    dialog.InitLaufzeit(vertragId, standortId, abgerechnetBis);
    if (dialog.ShowModal() != QDialog::Accepted)
        return false;
    const LaufzeitWerte w = dialog.Werte();
    const QDate heute = session.workstationDate();
    LaufzeitStand zeile;
    zeile.vertragId = vertragId;
    zeile.standortId = standortId;
    // The change is added as a new row while w.laufzeitId still names the row it follows; after a
    // highest row 4 it becomes row 5.
    zeile.laufzeitId = kLaufzeitNaechste;
    zeile.status = w.istFertig;
    zeile.gueltigAb = w.gueltigAb;
    zeile.gueltigBis = w.gueltigBis;
    zeile.kuendigungIntervall = w.kuendigung;
    zeile.verlaengerungIntervall = w.verlaengerung;
    zeile.pauseBeginn = w.pauseBeginn;
    zeile.pauseEnde = w.pauseEnde;
    zeile.pauseGrund = w.pauseGrund;
    zeile.pauseModus = w.pauseModus;
    zeile.pauseKommentar = w.pauseKommentar;
    RunLaufzeitWrite(db, [&] {
        // Asks for the state at loading, since Reaktivieren has changed w.istFertig by now. The
        // pause is ended on the old row by that row's own number.
        if (dialog.StatusVorher() == vsPausiert)
            SetLaufzeitPauseEnde(db, vertragId, standortId, w.laufzeitId, heute);
        InsertVertragLaufzeit(db, zeile, heute, session.benutzerId);
        UpdateVertragStatus(db, vertragId, standortId, w.istFertig, w.fertigDatum, w.gueltigAb, w.gueltigBis);
    });
    return true;
}
