/*
 * Edits the price row of one position in one billing category through a dataset linked to the
 * input fields. LoadPosition comes first: it opens the stored row or appends a prefilled one. The
 * limit radio buttons have no field link, so showMav carries the MAV field to the buttons and
 * chooseMav carries a click back. SavePosition checks the price and posts; the OK path closes only
 * when that succeeds. DeletePosition can be reached from any widget of the dialog through the
 * event filter.
 */
#include "masterdata/catalogues/positions/position_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/money.h"
#include "data/dataset/field_link.h"
#include "masterdata/catalogues/positions/positions_sql.h"
#include "masterdata/common/record_query.h"
#include "masterdata/record/position_record.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "ui_position_dialog.h"

namespace {
const QString Mav = QStringLiteral("MAV");
} // namespace

TForm_Heilmittelkatalog_Edit_Kategorie_Leistung::TForm_Heilmittelkatalog_Edit_Kategorie_Leistung(QWidget* owner)
    : QDialog(owner), m_ui(std::make_unique<Ui::TForm_Heilmittelkatalog_Edit_Kategorie_Leistung>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("Form_Heilmittelkatalog_Edit_Kategorie_Leistung"));
    SetUpRecordQuery(m_position, this, QStringLiteral("ADOQuery_Position"),
                     QStringLiteral("tab_hmk_abrechnungskatalog"),
                     QStringLiteral("Abrechnungskategorie_ID;Positionsnummer"));
    new FieldLink(m_ui->DBMemo_Bezeichnung_bei_KK, &m_position, QStringLiteral("Bezeichnung_bei_KK"), this);
    new FieldLink(m_ui->DBText_Positionsnummer, &m_position, QStringLiteral("Positionsnummer"), this);
    new FieldLink(m_ui->DBEdit_Einzelpreis, &m_position, QStringLiteral("Einzelpreis"), this);
    new FieldLink(m_ui->DBEdit_Einzelzuzahlung, &m_position, QStringLiteral("Einzelzuzahlung"), this);
    // Both signals are needed: one covers a change of row, the other a change of MAV within the
    // same row.
    connect(&m_position, &Dataset::currentChanged, this, [this] { showMav(); });
    connect(&m_position, &Dataset::fieldChanged, this, [this](Field* field) {
        if (field && field->fieldName() == Mav)
            showMav();
    });
    for (const auto& [radio, mav] : {std::pair{m_ui->RadioButton_MAV_6, 6}, std::pair{m_ui->RadioButton_MAV_12, 12},
                                     std::pair{m_ui->RadioButton_MAV_0, 0}}) {
        // In Qt, clicked comes from the user and not from setChecked, so showMav cannot lead back
        // into chooseMav and put the row into edit state.
        connect(radio, &QRadioButton::clicked, this,
                [this, mav] { RunAtScreenBoundary([this, mav] { chooseMav(mav); }); });
    }
    connect(m_ui->BitBtn_Save, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { BitBtn_SaveClick(); }); });
    connect(m_ui->BitBtn_Close, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { BitBtn_CloseClick(); }); });
    connect(m_ui->BitBtn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    installEventFilter(this);
    // This reaches only widgets that exist now, so it has to stay after setupUi. A child added
    // later needs the filter installed separately.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

TForm_Heilmittelkatalog_Edit_Kategorie_Leistung::~TForm_Heilmittelkatalog_Edit_Kategorie_Leistung() = default;

bool TForm_Heilmittelkatalog_Edit_Kategorie_Leistung::LoadPosition(int positionsnummer, const QString& akId,
                                                                   const QString& wording)
{
    // An unsaved change blocks the load, and the caller has to deal with the false result. An edit
    // without changes is dropped by the close below.
    if (m_position.active() && IsEditing(m_position) && m_position.modified())
        return false;
    m_position.close();
    m_position.setSQL(SqlCategoryPosition(positionsnummer, akId));
    m_position.open();
    // Without a stored row, one is appended with its key, wording and zero amounts. It exists only
    // in the dataset until SavePosition posts it, so cancelling the dialog leaves the table
    // untouched. The wording passed in is used only here; a stored row keeps its own.
    if (m_position.isEmpty()) {
        m_position.append();
        m_position.fieldByName(QStringLiteral("Positionsnummer")).setValue(positionsnummer);
        m_position.fieldByName(QStringLiteral("Abrechnungskategorie_ID")).setValue(akId);
        m_position.fieldByName(QStringLiteral("Bezeichnung_bei_KK")).setValue(wording);
        m_position.fieldByName(Mav).setValue(0);
        m_position.fieldByName(QStringLiteral("Einzelpreis")).setMoney(Money());
        m_position.fieldByName(QStringLiteral("Einzelzuzahlung")).setMoney(Money());
    }
    showMav();
    return true;
}

void TForm_Heilmittelkatalog_Edit_Kategorie_Leistung::showMav()
{
    const int mav = m_position.active() && !m_position.isEmpty() ? m_position.fieldByName(Mav).asInteger() : 0;
    // Any value besides 6 and 12 shows as the 0 button: a stored 7 selects RadioButton_MAV_0,
    // while the field itself keeps 7.
    QRadioButton* radio = mav == 6    ? m_ui->RadioButton_MAV_6
                          : mav == 12 ? m_ui->RadioButton_MAV_12
                                      : m_ui->RadioButton_MAV_0;
    const QSignalBlocker quiet(radio);
    radio->setChecked(true);
}

void TForm_Heilmittelkatalog_Edit_Kategorie_Leistung::chooseMav(int mav)
{
    if (!m_position.active() || m_position.isEmpty())
        return;
    // A row already being edited or appended stays in that state; only a row that is merely shown
    // has to be switched to editing.
    if (!IsEditing(m_position))
        m_position.edit();
    m_position.fieldByName(Mav).setValue(mav);
}

bool TForm_Heilmittelkatalog_Edit_Kategorie_Leistung::SavePosition()
{
    // Having nothing to save counts as success, so OK closes an unchanged stored position. A newly
    // appended one is in edit state and goes on to the price check.
    if (!m_position.active() || !IsEditing(m_position))
        return true;
    // Takes over text still waiting in the input fields, so the check below sees the price as
    // typed.
    m_position.updateRecord();
    // 0,00 and negative amounts are refused, 0,01 passes. The row stays in edit state after a
    // refusal, so the price can be corrected and saved again.
    if (m_position.fieldByName(QStringLiteral("Einzelpreis")).asMoney() <= Money()) {
        ShowError(QStringLiteral("Rezeptwert muss ausgefüllt werden\n\rund größer als 0,00 EUR sein!"));
        m_ui->DBEdit_Einzelpreis->setFocus();
        return false;
    }
    m_position.post();
    return true;
}

void TForm_Heilmittelkatalog_Edit_Kategorie_Leistung::BitBtn_CloseClick()
{
    if (SavePosition())
        accept();
}

void TForm_Heilmittelkatalog_Edit_Kategorie_Leistung::DeletePosition()
{
    if (!m_position.active() || m_position.isEmpty())
        return;
    if (Dialogs().message(DlgType::Confirmation, QString(),
                          QStringLiteral("Soll dises Leistung wirklich gelöscht werden?"),
                          DlgButton::Yes | DlgButton::No) != DlgButton::Yes)
        return;
    // The key is read before cancel, because cancelling an appended row discards it together with
    // its values.
    const QString akId = m_position.fieldByName(QStringLiteral("Abrechnungskategorie_ID")).asString();
    const int number = m_position.fieldByName(QStringLiteral("Positionsnummer")).asInteger();
    m_position.cancel();
    DeleteCategoryPosition(Session().connection(), akId, number);
    accept();
}

bool TForm_Heilmittelkatalog_Edit_Kategorie_Leistung::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
            // Returning true consumes the key, so a text field does not also delete the rest of a
            // word. The modifiers must be exactly Ctrl; Ctrl+Shift+Del passes through.
            RunAtScreenBoundary([this] { DeletePosition(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_Heilmittelkatalog_Edit_Kategorie_Leistung::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_ui->DBMemo_Bezeichnung_bei_KK->setFocus();
}
