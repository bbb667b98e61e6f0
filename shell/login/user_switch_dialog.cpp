/*
 * Lets another user sign in while the program keeps running. The list of users is only a shortcut:
 * moving to a row copies its Benutzername into the name field, and the sign-in reads that field,
 * so a name can also be typed. The check works on a copy of the current user, which replaces the
 * shared object only after the password check and the BeforeSwitch callback have both agreed. A
 * failed check leaves the dialog open for another try.
 */
#include "shell/login/user_switch_dialog.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "data/core/conversions.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/widget_helpers.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/dataset_model.h"
#include "data/session/helper_class.h"
#include "data/session/login_check.h"
#include "data/session/login_services.h"
#include "data/session/standorte.h"
#include "shell/login/login_sql.h"
#include "ui_user_switch_dialog.h"

TFORM_USERSWITCH::TFORM_USERSWITCH(LoginServices* services, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFORM_USERSWITCH>()),
      m_services(services ? services : &GetLoginServices())
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_userlist = new Dataset(this);
    m_userlist->setObjectName(QStringLiteral("ADOQuery_Userlist"));
    m_userlist->setReadOnly(true);
    m_userlist->addField(QStringLiteral("Name"), FieldType::String, 102)
        .setDisplayLabel(QStringLiteral("Benutzerliste"));
    m_userlist->addField(QStringLiteral("Benutzername"), FieldType::String, 50).setVisible(false);
    m_model = new DatasetModel(m_userlist, this);
    m_model->setObjectName(QStringLiteral("DataSource_Userlist"));
    m_ui->DBGrid_Userlist->setModel(m_model);

    connect(m_ui->DBGrid_Userlist->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { takeUserOfRow(current.row()); });
    connect(m_ui->BitBtn_Anmelden, &QPushButton::clicked, this, &TFORM_USERSWITCH::SwitchUser);
    connect(m_ui->BitBtn_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    m_ui->DBGrid_Userlist->installEventFilter(this);
    m_ui->Edit_Username->installEventFilter(this);
    m_ui->Edit_Username->setFocus();
}

TFORM_USERSWITCH::~TFORM_USERSWITCH() = default;

// Returning true swallows the key. Passed on, Enter would reach QDialog, which presses its default
// button, and the sign-in could start before a password was typed.
bool TFORM_USERSWITCH::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the list or the name moves on; in the password it signs in.
    if (event->type() == QEvent::KeyPress && (watched == m_ui->DBGrid_Userlist || watched == m_ui->Edit_Username)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            if (watched == m_ui->DBGrid_Userlist)
                m_ui->Edit_Username->setFocus();
            else
                m_ui->Edit_Passwort->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFORM_USERSWITCH::LoadUserList()
{
    // Closed first so that a repeated call reads the users again; the columns are sized after
    // opening because their widths depend on the rows.
    m_userlist->close();
    m_userlist->setConnection(nullptr);
    m_userlist->setCommandText(SqlActiveUserNames());
    m_userlist->open();
    m_ui->DBGrid_Userlist->resizeColumnsToContents();
    m_ui->DBGrid_Userlist->horizontalHeader()->setStretchLastSection(true);
}

void TFORM_USERSWITCH::takeUserOfRow(int row)
{
    // The view reports row -1 when no row is current, for example after a reset of the list; the
    // name already in the field then stays.
    if (row < 0 || row >= m_userlist->recordCount())
        return;
    m_ui->Edit_Username->setText(
        m_userlist->rowValue(row, m_userlist->fieldByName(QStringLiteral("Benutzername"))).toString());
}

void TFORM_USERSWITCH::SwitchUser()
{
    // A reference to the shared object, so the assignment further down changes the user for
    // everyone who holds it.
    TZorvBenutzerClass& user = m_services->currentUser();
    // The check fills a copy: the user at work stays until the switch is certain.
    TZorvBenutzerClass next = user;
    const int standortId = m_services->standorte().CurrentStandortID();
    int result = LoginNoConnection;
    try {
        result = CheckUserLogin(m_ui->Edit_Username->text(), m_ui->Edit_Passwort->text(), standortId, next);
    } catch (const DataError& e) {
        // The dialog stays open with both fields unchanged, and the user at work has not been
        // touched.
        ShowError(e.message());
        return;
    }
    switch (result) {
    case LoginOk:
        if (BeforeSwitch && !BeforeSwitch(next)) {
            reject();
            return;
        }
        // The assignment comes first: the helper takes its id from this object, and the caption is
        // refreshed only once the new user is in place.
        user = next;
        // Locks and reservations from now on belong to the user at work.
        m_services->helper().setCurrentUser(user.Benutzer_ID);
        m_services->UpdateMainCaption();
        ProcessMessages();
        accept();
        return;
    case LoginNoConnection:
        ShowPlain(QStringLiteral("<Interner Fehler bei Benutzerwechsel>"));
        break;
    case LoginNoStandortAccess:
        ShowNoStandortAccess(QString());
        break;
    default:
        ShowLoginError(result);
        break;
    }
    // Reached after each refused sign-in. The password is selected, so typing replaces it while
    // the name is kept.
    m_ui->Edit_Passwort->setFocus();
    m_ui->Edit_Passwort->selectAll();
}
