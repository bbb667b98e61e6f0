/*
 * Shows one address row for editing and writes it back, keeping postcode, place and country in
 * step. Loading reads the row into m_address and fills the controls from it. A user's change first
 * goes through startEdit, whose BeforeEdit hook takes the record lock for an existing address. The
 * postcode fills the place list, and the place found narrows the country list and sets the
 * country. Saving checks postcode against place, copies the row into a TAdressData, writes that
 * and reloads. m_isLoading tells a fill by code from typing, and m_isLocked pairs the lock with
 * its release.
 */
#include "masterdata/address/address_edit.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/scope_guard.h"
#include "data/dataset/field_link.h"
#include "data/session/helper_class.h"
#include "data/session/record_locks.h"
#include "data/session/standorte.h"
#include "masterdata/address/address_sql.h"
#include "masterdata/common/place_box.h"
#include "masterdata/common/record_query.h"
#include "masterdata/record/address_record.h"
#include "shell/frames/frame_default.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"
#include "ui_address_edit.h"

namespace {
const QString AddressTable = QStringLiteral("tab_adressen");
const QString AddressOrtId = QStringLiteral("Ort_ID");
const QString LandId = QStringLiteral("Land_ID");
const QString Strasse = QStringLiteral("Strasse");
const QString StandortId = QStringLiteral("StandortID");
} // namespace

TFrame_AddressEdit::TFrame_AddressEdit(TFRAME_DEFAULT* hostFrame, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TFrame_AddressEdit>()), m_hostFrame(hostFrame)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("Frame_AddressEdit"));
    m_address.setObjectName(QStringLiteral("ADOQuery_Address"));
    m_address.BeforeEdit = [this](Dataset&) { ADOQuery_AddressBeforeEdit(); };
    m_laender.setObjectName(QStringLiteral("ADOQuery_Laender"));
    m_laender.setReadOnly(true);

    new FieldLink(m_ui->DBEdit_Strasse, &m_address, Strasse, this);
    // Qt calls the filter installed last first, so this one sees a key before any filter put on
    // the line edit earlier.
    m_ui->DBEdit_Strasse->installEventFilter(this);
    m_places = new PlaceBox(m_ui->DBLookupComboBox_Ort, &m_address, AddressOrtId);
    connect(m_places, &PlaceBox::PlaceChosen, this,
            [this] { RunAtScreenBoundary([this] { DBLookupComboBox_OrtCloseUp(); }); });
    m_ui->DBLookupComboBox_Country->setModel(new DatasetModel(&m_laender, this));
    static_cast<DatasetModel*>(m_ui->DBLookupComboBox_Country->model())->setColumns({QStringLiteral("Land")});
    connect(m_ui->DBLookupComboBox_Country, &QComboBox::activated, this, [this](int index) {
        RunAtScreenBoundary([this, index] {
            // Combo box rows count from 0, records from 1: row 2 is record 3. showCountry does the
            // reverse.
            m_laender.setRecNo(index + 1);
            if (startEdit())
                setField(LandId, m_laender.fieldByName(LandId).value());
            // Runs after a refused edit too, which puts the stored country back in place of the
            // one just picked.
            showCountry();
        });
    });

    // Postcodes are typed as digits.
    m_ui->Edit_PLZ->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_ui->Edit_PLZ));
    // textChanged also fires for setText, not just for typing, so code that fills the postcode
    // must block the signal or set m_isLoading.
    connect(m_ui->Edit_PLZ, &QLineEdit::textChanged, this,
            [this] { RunAtScreenBoundary([this] { Edit_PLZChange(); }); });
    connect(m_ui->Button_SaveAddress, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { Button_SaveAddressClick(); }); });
    connect(m_ui->Button_Cancel, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { Button_CancelClick(); }); });
    setEnabled(false);
    m_ui->Label_Deaktiviert->setVisible(true);
}

TFrame_AddressEdit::~TFrame_AddressEdit()
{
    // A lock nobody releases would stay for good.
    releaseLock();
}

void TFrame_AddressEdit::changeEvent(QEvent* event)
{
    // Qt also sends EnabledChange when a parent widget is disabled, so the label follows the
    // surrounding panel as well.
    if (event->type() == QEvent::EnabledChange)
        m_ui->Label_Deaktiviert->setVisible(!isEnabled());
    QWidget::changeEvent(event);
}

bool TFrame_AddressEdit::eventFilter(QObject* watched, QEvent* event)
{
    // The first key into a new address starts its row before the key is taken, so the row
    // starting does not wipe what was typed; a refused lock swallows the key.
    if (watched == m_ui->DBEdit_Strasse && event->type() == QEvent::KeyPress &&
        !static_cast<QKeyEvent*>(event)->text().isEmpty() && !m_ui->DBEdit_Strasse->isReadOnly()) {
        // Keys without text, such as the arrow keys, do not get here. Once the row is being edited
        // startEdit returns true at once, so later keys pass straight through.
        bool started = false;
        RunAtScreenBoundary([this, &started] { started = startEdit(); });
        if (!started)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool TFrame_AddressEdit::Editing() const
{
    return IsEditing(m_address);
}

int TFrame_AddressEdit::currentStandort() const
{
    return Session().standort;
}

bool TFrame_AddressEdit::LoadAddress(const QString& adressId, int standort)
{
    // Whatever was shown before is let go.
    if (m_address.active())
        m_address.cancel();
    // Must come before the two members below change: the unlock uses the id and location of the
    // old address.
    releaseLock();
    m_adressId = adressId;
    m_standort = standort;
    m_isNewAddress = adressId.isEmpty() || adressId == QLatin1String("0");
    m_address.close();
    m_address.setCommandText(SqlCurrentAddress(adressId, standort));
    m_address.open();
    // An id without a current row at this location is treated as new too, so saving reserves a
    // fresh id for it.
    if (m_address.isEmpty())
        m_isNewAddress = true;
    openCountries(SqlCountries());
    ShowPLZOfOrt();
    // Needs the place list that ShowPLZOfOrt has just filled. If the stored country differs from
    // the one of the place, this already starts an edit.
    SelectCountryOfOrt();
    return true;
}

// Fills the postcode from the record without changing the record: m_isLoading keeps LookupOrtByPLZ
// from starting an edit or setting the place. As the text signal is blocked, the lookup has to be
// called directly.
void TFrame_AddressEdit::ShowPLZOfOrt()
{
    const ScopedValue loading(m_isLoading, true);
    {
        const QSignalBlocker quiet(m_ui->Edit_PLZ);
        m_ui->Edit_PLZ->setText(GetPLZOfOrt());
    }
    LookupOrtByPLZ();
}

QString TFrame_AddressEdit::GetPLZOfOrt() const
{
    // The list holds the places of the postcode shown; the one of the record is read otherwise.
    const int ortId = m_places->RecordPlace();
    if (ortId == 0)
        return {};
    if (m_places->LocateRecordPlace())
        return m_places->Places().fieldByName(QStringLiteral("PLZ")).asString();
    return PlaceBox::PostcodeOf(ortId);
}

void TFrame_AddressEdit::openCountries(const QString& sql)
{
    m_laender.close();
    m_laender.setCommandText(sql);
    m_laender.open();
    showCountry();
}

// Selects the record's country in the list as it stands now; -1 leaves the box without a selection
// when there is no row or the country is not listed.
void TFrame_AddressEdit::showCountry()
{
    const QSignalBlocker quiet(m_ui->DBLookupComboBox_Country);
    int index = -1;
    if (!m_address.isEmpty() && m_laender.locate(LandId, m_address.fieldByName(LandId).value()))
        index = m_laender.recNo() - 1;
    m_ui->DBLookupComboBox_Country->setCurrentIndex(index);
}

// Every change to the row by the user has to pass here first. False means the lock was refused:
// the BeforeEdit hook aborts, and the abort ends here instead of reaching the caller.
bool TFrame_AddressEdit::startEdit()
{
    if (IsEditing(m_address))
        return true;
    try {
        m_address.edit();
    } catch (const AbortOperation&) {
        return false;
    }
    return IsEditing(m_address);
}

void TFrame_AddressEdit::setField(const QString& name, const QVariant& value)
{
    m_address.fieldByName(name).setValue(value);
}

void TFrame_AddressEdit::ADOQuery_AddressBeforeEdit()
{
    // A lock already held covers further edits, and a new address has no stored row to lock.
    if (m_isLocked || m_isNewAddress)
        return;
    const SessionContext session = Session();
    if (!session.lockRecord(AddressTable, m_adressId, m_standort))
        Abort();
    // Set only after the lock is granted, so releaseLock never gives back one that was refused.
    m_isLocked = true;
}

void TFrame_AddressEdit::releaseLock()
{
    if (!m_isLocked)
        return;
    // Cleared first, so an unlock that raises an error is not repeated by the destructor.
    m_isLocked = false;
    Session().unlockRecord(AddressTable, m_adressId, m_standort);
}

void TFrame_AddressEdit::Edit_PLZChange()
{
    if (!m_isLoading && !startEdit()) {
        // Someone else holds the address: the postcode shown stays the stored one.
        ShowPLZOfOrt();
        return;
    }
    LookupOrtByPLZ();
}

// Reloads the places for the postcode shown. With five digits a single match is taken over at
// once, while several wait for the user's choice. At any other length, such as "1234", the
// record's place is set to null. While loading, just the list changes.
void TFrame_AddressEdit::LookupOrtByPLZ()
{
    m_places->Close();
    const QString plz = m_ui->Edit_PLZ->text();
    if (plz.size() == 5) {
        m_places->LoadPostcode(plz);
        if (m_places->Count() == 1 && !m_isLoading) {
            m_places->Places().first();
            if (m_places->SetRecordPlace(m_places->Places().fieldByName(AddressOrtId).value()))
                SelectCountryOfOrt();
        }
    } else if (!m_isLoading && startEdit()) {
        setField(AddressOrtId, QVariant());
    }
}

void TFrame_AddressEdit::DBLookupComboBox_OrtCloseUp()
{
    if (m_places->RecordPlace() != 0)
        m_ui->Edit_PLZ->setText(m_places->Places().fieldByName(QStringLiteral("PLZ")).asString());
    SelectCountryOfOrt();
}

// Narrows the country list to the country of the record's place and stores that country. Without a
// listed place, nothing changes.
void TFrame_AddressEdit::SelectCountryOfOrt()
{
    if (!m_places->IsOpen() || !m_places->LocateRecordPlace())
        return;
    const int staatId = m_places->Places().fieldByName(QStringLiteral("Staat_ID")).asInteger();
    openCountries(SqlCountryOfState(staatId));
    if (m_laender.isEmpty())
        return;
    const QVariant landId = m_laender.fieldByName(LandId).value();
    // Comparing first avoids starting an edit, and with it taking a lock, when the country already
    // fits.
    if (m_address.isEmpty() || !FieldValuesEqual(m_address.fieldByName(LandId).value(), landId)) {
        if (startEdit())
            setField(LandId, landId);
    }
    showCountry();
}

// Runs the checks in order and stops at the first that fails, with the edit still pending and the
// reason in m_saveResult. The host's save action is triggered only after a row was really written.
void TFrame_AddressEdit::Button_SaveAddressClick()
{
    m_saveResult = SaveOk;
    m_saveMessage.clear();
    m_address.updateRecord();
    const QString plz = m_ui->Edit_PLZ->text();
    const bool placeShown = m_places->LocateRecordPlace();
    // The record has no place from the list although there are some: with several the list drops
    // down for a choice, with just one a message is set.
    if (!placeShown && !plz.trimmed().isEmpty() && m_places->Count() > 0) {
        if (m_places->Count() == 1) {
            m_saveResult = SaveNoPlace;
            m_saveMessage = QStringLiteral("Sollte nie auftreten: Bitte Ort angeben.");
        } else {
            m_saveResult = SaveChoosePlace;
            m_ui->DBLookupComboBox_Ort->setCurrentIndex(-1);
            m_ui->DBLookupComboBox_Ort->setFocus();
            m_ui->DBLookupComboBox_Ort->showPopup();
        }
        return;
    }
    if (m_places->Count() == 0) {
        m_saveResult = SavePostcodeProblem;
        m_saveMessage = plz.trimmed().isEmpty()
                            ? QStringLiteral("Keine PLZ angegeben, daher kann nicht gespeichert werden.")
                            : QStringLiteral("Zur eingegebenen PLZ gibt es keinen Ort, daher kann nicht gespeichert "
                                             "werden.");
        m_ui->Edit_PLZ->setFocus();
        m_ui->Edit_PLZ->selectAll();
        return;
    }
    // Catches a place that is in the list but belongs to another postcode than the one typed.
    if (plz != GetPLZOfOrt()) {
        m_saveResult = SavePostcodeProblem;
        m_saveMessage = QStringLiteral("PLZ passt nicht zum Ort, bitte ändern.");
        return;
    }
    // Nothing was changed: the result stays SaveOk, but neither a write nor the host's action
    // follows.
    if (!IsEditing(m_address))
        return;

    const SessionContext session = Session();
    QString reservedId;
    if (m_isNewAddress) {
        const int mode = m_standortOverride == SharedLocationId ? 1 : 0;
        reservedId = session.nextRecordId(AddressTable, QStringLiteral("AD"), mode);
    }
    // A reserved id that could not be used is given back; the edit stays for another try.
    ScopeGuard giveBack([&] {
        // An existing address reserves nothing, hence the test. For a new one this also runs after
        // a successful write, when the method ends.
        if (!reservedId.isEmpty())
            Session().unlockRecord(AddressTable, reservedId, -1);
    });
    TAdressData data;
    data.Strasse = m_address.fieldByName(Strasse).asString();
    data.Adress_ID = m_isNewAddress ? reservedId : m_adressId;
    data.Ort_ID = m_address.fieldByName(AddressOrtId).value();
    data.Land_ID = m_address.fieldByName(LandId).value();
    data.StandortID = m_address.fieldByName(StandortId).asInteger();
    // A row without a location takes the host's, and failing that the session's: with 0 in the
    // row, override 0 and session location 4, it becomes 4.
    if (data.StandortID == 0)
        data.StandortID = m_standortOverride != 0 ? m_standortOverride : currentStandort();
    // An error raised here skips everything below, so the edit and the lock stay.
    writeAddress(data, reservedId);

    // The values were written from the copy, so the pending edit is dropped and the row read again
    // under its final id and location.
    m_address.cancel();
    releaseLock();
    m_isNewAddress = false;
    LoadAddress(data.Adress_ID, data.StandortID);
    if (m_hostFrame)
        m_hostFrame->OnChildSave()->trigger();
}

void TFrame_AddressEdit::writeAddress(const TAdressData& data, const QString& reservedId)
{
    const SessionContext session = Session();
    // A reserved id marks a new address. An existing one is archived when the host set no location
    // (override 0) and changed in place when it did. m_standort is passed too because
    // data.StandortID may differ from the location loaded.
    const AddressWrite how = !reservedId.isEmpty()     ? AddressWrite::New
                             : m_standortOverride == 0 ? AddressWrite::Archive
                                                       : AddressWrite::InPlace;
    WriteAddress(Session().connection(), data, how, m_standort, session.benutzerId, session.serverNow());
}

void TFrame_AddressEdit::Button_CancelClick()
{
    // Cancelling comes first, so that the postcode, places and country below are read from the
    // stored row again.
    m_address.cancel();
    releaseLock();
    ShowPLZOfOrt();
    showCountry();
    if (m_hostFrame)
        m_hostFrame->OnChildCancel()->trigger();
}

// Takes a lock of its own for the deletion, which the guard releases even when deleting fails.
bool TFrame_AddressEdit::DeleteAddress(const QString& adressId, int standort)
{
    if (adressId.trimmed().isEmpty())
        return false;
    const SessionContext session = Session();
    if (!session.lockRecord(AddressTable, adressId, standort))
        return false;
    ScopeGuard release([&] { Session().unlockRecord(AddressTable, adressId, standort); });
    // The guard's unlock covers the address shown here as well, so the flag is cleared to keep
    // releaseLock from unlocking it a second time.
    if (adressId == m_adressId && standort == m_standort)
        m_isLocked = false;
    DeleteAddressRows(Session().connection(), adressId, standort);
    return true;
}

void TFrame_AddressEdit::RestartAsNewAddress()
{
    const QString plz = m_ui->Edit_PLZ->text();
    m_address.updateRecord();
    // The values have to be copied before LoadAddress closes the row they come from.
    QVariantList values;
    const QStringList names{Strasse, AddressOrtId, LandId, StandortId};
    for (const QString& name : names)
        values << (m_address.isEmpty() ? QVariant() : m_address.fieldByName(name).value());
    LoadAddress(QString(), m_standortOverride);
    m_address.append();
    for (int i = 0; i < names.size(); ++i)
        setField(names[i], values[i]);
    // Keeps the postcode's change signal and the lookup from touching the place just copied. The
    // direct lookup is needed because setText sends no signal when the text stays the same.
    const ScopedValue loading(m_isLoading, true);
    m_ui->Edit_PLZ->setText(plz);
    LookupOrtByPLZ();
    showCountry();
}
