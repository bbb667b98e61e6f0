/*
 * Collects kind, doctor and issue date in an unsaved dataset row and creates a prescription from
 * them. InitNewRezept has to come first, because it opens the datasets and puts the row into
 * insert state, without which the create button does nothing. The click takes over the date,
 * checks the input and hands on to CreateRezept, which writes the row with its own INSERT; the
 * dataset only holds the input and is not posted here.
 */
#include "prescriptions/dialogs/new_rezept_dialog.h"

#include <QPushButton>
#include <QRadioButton>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/core/sql_literals.h"
#include "data/core/typed_dates.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_model.h"
#include "data/dataset/field_link.h"
#include "data/domain/prescription_kinds.h"
#include "data/session/helper_class.h"
#include "prescriptions/dialogs/prescription_dialogs_sql.h"
#include "prescriptions/record/new_prescriptions.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"
#include "ui_new_rezept_dialog.h"

TFORM_DLG_NEW_REZEPT::TFORM_DLG_NEW_REZEPT(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFORM_DLG_NEW_REZEPT>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("FORM_DLG_NEW_REZEPT"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_rezept = new Dataset(this);
    m_rezept->setObjectName(QStringLiteral("ClientDataSet_Rezept"));
    m_aerzte = new Dataset(this);
    m_aerzte->setObjectName(QStringLiteral("ADOQuery_Aerzte"));

    // clicked is used rather than toggled: SetRezeptArt sets the buttons itself, and setChecked
    // does not emit clicked, so it is not called again.
    connect(m_ui->RadioButton_Rehasport, &QRadioButton::clicked, this, [this] { SetRezeptArt(raRehasport); });
    connect(m_ui->RadioButton_Funktionstraining, &QRadioButton::clicked, this,
            [this] { SetRezeptArt(raFunktionstraining); });
    connect(m_ui->BitBtn_Anlegen, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { BitBtn_AnlegenClick(); }); });
    connect(m_ui->BitBtn_Abort, &QPushButton::clicked, this, &QDialog::reject);
    CheckTypedDateOnLeaving(m_ui->DBEdit_Datum, TwoDigitYears::Allowed);
}

TFORM_DLG_NEW_REZEPT::~TFORM_DLG_NEW_REZEPT() = default;

QLabel* TFORM_DLG_NEW_REZEPT::Label_Person() const
{
    return m_ui->Label_Person;
}

QLabel* TFORM_DLG_NEW_REZEPT::Label_Anschrift() const
{
    return m_ui->Label_Anschrift;
}

QComboBox* TFORM_DLG_NEW_REZEPT::DBLookupComboBox_Arzt() const
{
    return m_ui->DBLookupComboBox_Arzt;
}

QLineEdit* TFORM_DLG_NEW_REZEPT::DBEdit_Datum() const
{
    return m_ui->DBEdit_Datum;
}

// The order matters: the fields must exist before they are marked as required, and append comes
// last so that the customer and location go into the new row.
void TFORM_DLG_NEW_REZEPT::InitNewRezept(const QString& kundenId, const QString& location)
{
    m_aerzte->close();
    m_aerzte->setCommandText(SqlNewPrescriptionDoctors());
    m_aerzte->open();

    m_rezept->close();
    m_rezept->setCommandText(SqlEmptyNewPrescription());
    m_rezept->open();
    const std::pair<const char*, const char*> required[] = {
        {"RezeptArtID", "Rezeptart"}, {"Arzt_ID", "Arzt"}, {"Ausstellungsdatum", "Ausstellungsdatum"}};
    // CheckInput relies on both settings: it reports only required fields and names them by this
    // label.
    for (const auto& [name, label] : required) {
        Field& field = m_rezept->fieldByName(QString::fromLatin1(name));
        field.setRequired(true);
        field.setDisplayLabel(QString::fromUtf8(label));
    }
    auto* doctor = new FieldLink(m_ui->DBLookupComboBox_Arzt, m_rezept, QStringLiteral("Arzt_ID"), this);
    doctor->setListSource(new DatasetModel(m_aerzte, this), 0, 1);
    m_rezept->append();
    m_rezept->fieldByName(QStringLiteral("Kunden_ID")).setValue(kundenId);
    m_rezept->fieldByName(QStringLiteral("StandortID")).setValue(location.toInt());
    m_newId.clear();
}

void TFORM_DLG_NEW_REZEPT::SetRezeptArt(int rezeptArtId)
{
    // The buttons follow in any state, but the field is written only while the row can be edited.
    // A kind other than these two leaves both unchecked.
    m_ui->RadioButton_Rehasport->setChecked(rezeptArtId == raRehasport);
    m_ui->RadioButton_Funktionstraining->setChecked(rezeptArtId == raFunktionstraining);
    if (m_rezept->state() == DatasetState::Insert || m_rezept->state() == DatasetState::Edit)
        m_rezept->fieldByName(QStringLiteral("RezeptArtID")).setValue(rezeptArtId);
}

bool TFORM_DLG_NEW_REZEPT::TakeOverDate()
{
    // The masked field takes the year whole or with two digits (below 70 they are 20YY).
    const std::optional<QDate> issued = TakeTypedDate(m_ui->DBEdit_Datum, TwoDigitYears::Allowed);
    // No result stops the creation. A result holding an invalid date is stored as null, which
    // CheckInput then lists as missing.
    if (!issued)
        return false;
    m_rezept->fieldByName(QStringLiteral("Ausstellungsdatum"))
        .setValue(issued->isValid() ? QVariant(*issued) : QVariant());
    return true;
}

bool TFORM_DLG_NEW_REZEPT::CheckInput()
{
    QStringList missing;
    // Gathers everything missing before speaking, so the user gets one box instead of one per
    // field.
    for (const char* name : {"RezeptArtID", "Arzt_ID", "Ausstellungsdatum"}) {
        const Field& field = m_rezept->fieldByName(QString::fromLatin1(name));
        if (field.required() && field.isNull())
            missing << field.displayLabel();
    }
    const QDate issued = m_rezept->fieldByName(QStringLiteral("Ausstellungsdatum")).asDate();
    // Today by the server's clock is still allowed. An empty date is skipped here because the loop
    // has already listed it.
    if (issued.isValid() && issued > Session().serverDate())
        missing << QStringLiteral("Das Datum darf nicht in der Zukunft liegen");
    if (missing.isEmpty())
        return true;
    ShowError(QStringLiteral("Ergänzen Sie die Angaben für:\n\r\n\r") + missing.join(QStringLiteral("\r\n")));
    return false;
}

bool TFORM_DLG_NEW_REZEPT::ConfirmIssueDate()
{
    // A date that far back is mostly a year mistyped; the prescription would be made with it.
    const QDate issued = m_rezept->fieldByName(QStringLiteral("Ausstellungsdatum")).asDate();
    // Exactly one year back still passes: on 10 June 2024 the date 10 June 2023 is accepted and 9
    // June 2023 is asked about.
    if (!issued.isValid() || issued >= Session().serverDate().addYears(-1))
        return true;
    if (AskYesNo(QStringLiteral("Das Ausstellungsdatum %1 liegt mehr als ein Jahr zurück.\n"
                                "Soll das Rezept mit diesem Datum angelegt werden?")
                     .arg(issued.toString(QStringLiteral("dd.MM.yyyy"))),
                 {}, DlgButton::No))
        return true;
    // After a No the whole date is selected, so typing replaces it at once.
    m_ui->DBEdit_Datum->setFocus(Qt::OtherFocusReason);
    m_ui->DBEdit_Datum->selectAll();
    return false;
}

void TFORM_DLG_NEW_REZEPT::BitBtn_AnlegenClick()
{
    if (m_rezept->state() != DatasetState::Insert && m_rezept->state() != DatasetState::Edit)
        return;
    // Brings input still held by the linked controls into the row, so that the checks see what the
    // user sees.
    m_rezept->updateRecord();
    // TakeOverDate comes first because the other two read the date from the row. The question
    // about an old date comes last, so it is put only for otherwise complete input.
    if (!TakeOverDate() || !CheckInput() || !ConfirmIssueDate())
        return;
    const int kind = m_rezept->fieldByName(QStringLiteral("RezeptArtID")).asInteger();
    if (kind == raPhysiotherapie || kind == raErgotherapie) {
        ShowHint(QStringLiteral("Anlage von PT oder Ergo Rezepten zur Zeit nicht möglich"));
        return;
    }
    // After a failed write the dialog stays open with its input, ready for another try.
    if (CreateRezept())
        accept();
}

// Can also be called without the click, so it tests the kind again; the date and the required
// fields are not checked here.
bool TFORM_DLG_NEW_REZEPT::CreateRezept()
{
    const int kind = m_rezept->fieldByName(QStringLiteral("RezeptArtID")).asInteger();
    if (!IsPrescriptionKind(kind))
        return false;
    const QDate issued = m_rezept->fieldByName(QStringLiteral("Ausstellungsdatum")).asDate();
    // The form version follows the issue date, not the day of entry, so a prescription entered
    // late gets the version for its own date.
    const int formVersion = FormVersionForIssueDate(issued);
    const QString table = PrescriptionTable(kind);
    const int standort = m_rezept->fieldByName(QStringLiteral("StandortID")).asInteger();
    const QString arztId = m_rezept->fieldByName(QStringLiteral("Arzt_ID")).asString();

    const SessionContext session = Session();
    // Reserves the id for this table. The guard follows directly, so an error in the lookups below
    // also ends the reservation.
    const QString id = session.nextRecordId(table, KindPrefix(kind));
    // The reservation ends whether the row was written or not.
    ScopeGuard release([&] { Session().unlockRecord(table, id, -1); });

    NewPrescriptionRow row;
    row.rezeptId = id;
    row.standort = standort;
    row.rezeptArtId = kind;
    row.kundenId = m_rezept->fieldByName(QStringLiteral("Kunden_ID")).asString();
    row.arztId = arztId;
    row.erfasst = session.serverNow().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    row.ausstellungsdatum = issued;
    row.formVersion = formVersion;
    row.ikLfd = GetDefaultIKlfd(kind, standort);
    row.bsnr = GetArztBSNR(arztId);
    try {
        // A count other than one is a failure even without an exception; m_newId then stays empty.
        if (InsertNewPrescription(row) != 1)
            return false;
    } catch (const DataError& e) {
        // Only errors of the INSERT are shown here. Those from the id, the IK or the practice-site
        // lookup pass on to the caller.
        ShowError(QStringLiteral("Das Rezept konnte nicht angelegt werden:\n") + e.message());
        return false;
    }
    // The row is already in the database; this only lets the dataset in memory show the same id
    // and form version to whoever reads it afterwards.
    m_rezept->fieldByName(QStringLiteral("Rezept_ID")).setValue(id);
    m_rezept->fieldByName(QStringLiteral("FormVersion")).setValue(formVersion);
    m_newId = id;
    return true;
}
