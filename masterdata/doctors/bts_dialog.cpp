/*
 * Edits one practice site in a dataset of its own. LoadBTS must run before the dialog is shown: it
 * opens the site's row, binds the edits and, for a new site, appends a row carrying the doctor's
 * id. Button_OKClick then checks the number, draws an id for a new site and posts. Afterwards the
 * caller asks BetriebsstaetteID which site to select.
 */
#include "masterdata/doctors/bts_dialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/field_link.h"
#include "data/domain/practice_sites.h"
#include "data/session/helper_class.h"
#include "masterdata/common/place_box.h"
#include "masterdata/doctors/doctors_sql.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"
#include "ui_bts_dialog.h"

namespace {
// The same table name serves for storing, for drawing a new id and for releasing it, so the
// reservation and its release always match.
const QString SiteTable = QStringLiteral("tab_aerzte_bts");
const QString SiteKeyField = QStringLiteral("Betriebsstaette_ID");
} // namespace

TFORM_DLG_BTS_EDIT::TFORM_DLG_BTS_EDIT(QWidget* owner)
    : QDialog(owner), m_ui(std::make_unique<Ui::TFORM_DLG_BTS_EDIT>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("FORM_DLG_BTS_EDIT"));
    m_bts.setObjectName(QStringLiteral("ADOQuery_BTS"));
    m_places = new PlaceBox(m_ui->DBLookupComboBox_Ort, &m_bts);
    connect(m_ui->Edit_PLZ, &QLineEdit::textEdited, this,
            [this] { RunAtScreenBoundary([this] { Edit_PLZChange(); }); });
    connect(m_ui->Button_OK, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { Button_OKClick(); }); });
    connect(m_ui->Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the header
// only declares it.
TFORM_DLG_BTS_EDIT::~TFORM_DLG_BTS_EDIT() = default;

bool TFORM_DLG_BTS_EDIT::LoadBTS(DbConnection* connection, const QString& arztId, bool isNew,
                                 const QString& betriebsstaetteId)
{
    // A null connection means the session's own.
    DbConnection& db = connection ? *connection : Session().connection();
    m_isNew = isNew;
    setWindowTitle(QStringLiteral("Betriebsstätte - [") + db.scalar(SqlDoctorName(arztId)).toString() + u']');
    m_bts.close();
    m_bts.setConnection(&db);
    m_bts.setSQL(SqlDoctorSite(arztId, betriebsstaetteId, isNew));
    m_bts.setUpdateTable(SiteTable, SiteKeyField);
    m_bts.setUpdateMode(UpdateMode::Immediate);
    m_bts.open();
    new FieldLink(m_ui->DBEdit_BSNR, &m_bts, QStringLiteral("BSNR"), this);
    new FieldLink(m_ui->DBEdit_Strasse, &m_bts, QStringLiteral("Strasse"), this);
    if (isNew) {
        m_bts.append();
        m_bts.fieldByName(QStringLiteral("Arzt_ID")).setValue(arztId);
    } else if (!m_bts.isEmpty()) {
        // The postcode edit is not bound to the record, so it is filled from the place that was
        // looked up. setText does not emit textEdited, so this does not start a new postcode
        // search.
        m_places->LoadPlace(m_bts.fieldByName(QStringLiteral("Ort_ID")).value());
        if (m_places->Count() == 1)
            m_ui->Edit_PLZ->setText(m_places->Places().fieldByName(QStringLiteral("PLZ")).asString());
    }
    m_ui->DBEdit_BSNR->setFocus();
    return m_bts.active();
}

QString TFORM_DLG_BTS_EDIT::BetriebsstaetteID() const
{
    return m_bts.active() && !m_bts.isEmpty() ? m_bts.fieldByName(SiteKeyField).asString() : QString();
}

void TFORM_DLG_BTS_EDIT::Edit_PLZChange()
{
    m_places->LoadTypedPostcodeStart(m_ui->Edit_PLZ->text());
}

void TFORM_DLG_BTS_EDIT::Button_OKClick()
{
    if (m_bts.state() == DatasetState::Edit || m_bts.state() == DatasetState::Insert) {
        // Comes before the checks because they read the record, not the edit boxes.
        m_bts.updateRecord();
        const QString bsnr = m_bts.fieldByName(QStringLiteral("BSNR")).asString();
        // The length is a hard rule: 8 characters, or none, keep the dialog open with no way past.
        // A number of 9 characters that fails IsValidBSNR below only warns, and Ignore goes on to
        // save it.
        if (bsnr.size() != 9) {
            ShowError(QStringLiteral("Die BSNR muss 9 stellig sein!"));
            m_ui->DBEdit_BSNR->setFocus();
            return;
        }
        if (!IsValidBSNR(bsnr) &&
            Dialogs().message(DlgType::Warning, QString(), QStringLiteral("Die BSNR ist nicht gültig!"),
                              DlgButton::Abort | DlgButton::Ignore) != DlgButton::Ignore) {
            m_ui->DBEdit_BSNR->setFocus();
            return;
        }
        if (IsRecordModified(&m_bts)) {
            QString reserved;
            // An id is drawn only for a new site that has none yet. Otherwise `reserved` stays
            // empty, which tells the guard below that there is nothing to release.
            if (m_isNew && m_bts.fieldByName(SiteKeyField).asString().isEmpty()) {
                const SessionContext session = Session();
                reserved = session.nextRecordId(SiteTable, QStringLiteral("BS"));
                m_bts.fieldByName(SiteKeyField).setValue(reserved);
            }
            // The reservation ends once the site is stored, or when storing failed.
            ScopeGuard release([&reserved, this] {
                if (reserved.isEmpty())
                    return;
                Session().unlockRecord(SiteTable, reserved, -1);
                // Still being in Insert means the post did not complete. The released id is
                // removed from the row, so the next OK finds the field empty and draws a fresh
                // one.
                if (m_bts.state() == DatasetState::Insert)
                    m_bts.fieldByName(SiteKeyField).clear();
            });
            m_bts.post();
        }
    }
    // Also reached when nothing was edited or modified. An exception from post skips it, so the
    // dialog is not accepted with an unsaved site.
    accept();
}
