/*
 * Edits the database connection profiles on a working copy, m_profiles, and writes the whole copy
 * back on request. The list shows one row per profile, whose hidden column holds the index into
 * m_profiles; choosing a row copies that profile into the edits. From there the usual path is
 * EnableEdits, which opens the fields, TestConnection, which tries their values and enables
 * "Übernehmen", and UseProfile, which stores them and emits profilesSaved. The password travels
 * beside the edits in m_password, while its field shows a placeholder. Rows must be refilled
 * whenever m_profiles changes its order or size, or their indexes point to other profiles.
 */
#include "shell/login/connection_profile_dialog.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QShortcut>

#include "data/core/dialogs.h"
#include "data/core/registry.h"
#include "data/session/main_data_module.h"
#include "shell/login/login_sql.h"
#include "ui_connection_profile_dialog.h"

namespace {
const QString kDriver351 = QStringLiteral("MySQL ODBC 3.51 Driver");
const QString kDriver51 = QStringLiteral("MySQL ODBC 5.1 Driver");
constexpr int kSektionColumn = 3;
} // namespace

const QString TFORM_DBEINSTELLUNGEN::ProfilePasswordPlaceholder = QStringLiteral("das passwort");

TFORM_DBEINSTELLUNGEN::TFORM_DBEINSTELLUNGEN(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFORM_DBEINSTELLUNGEN>())
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    QTreeWidget* list = m_ui->ListView_DB_Liste;
    list->setColumnWidth(0, 20);
    list->setColumnWidth(1, 180);
    list->setColumnWidth(2, 220);
    list->setColumnHidden(kSektionColumn, true);

    // Digits only, typed or pasted.
    m_ui->Edit_DB_Port->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_ui->Edit_DB_Port));
    m_ui->Edit_DB_Password->installEventFilter(this);

    connect(list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { showProfile(item); });
    connect(m_ui->Button_Neu, &QPushButton::clicked, this, &TFORM_DBEINSTELLUNGEN::newConnection);
    connect(m_ui->Button_Bearbeiten, &QPushButton::clicked, this, &TFORM_DBEINSTELLUNGEN::EnableEdits);
    connect(m_ui->Button_Loeschen, &QPushButton::clicked, this, &TFORM_DBEINSTELLUNGEN::deleteConnection);
    connect(m_ui->Button_Testen, &QPushButton::clicked, this, &TFORM_DBEINSTELLUNGEN::TestConnection);
    connect(m_ui->Button_Uebernehmen, &QPushButton::clicked, this, &TFORM_DBEINSTELLUNGEN::UseProfile);
    connect(m_ui->Button_Schliessen, &QPushButton::clicked, this, &QDialog::reject);
    // activated fires only on a choice by the user, so showProfile can set the driver from code
    // without PresetPort replacing the stored port.
    connect(m_ui->ComboBox_DB_Driver, &QComboBox::activated, this, &TFORM_DBEINSTELLUNGEN::PresetPort);
    // Enter in a field tests the connection.
    m_ui->Button_Testen->setDefault(true);

    auto* presets = new QShortcut(QKeySequence(Qt::Key_F2), this);
    presets->setContext(Qt::WindowShortcut);
    connect(presets, &QShortcut::activated, this, &TFORM_DBEINSTELLUNGEN::presetHostedService);
}

TFORM_DBEINSTELLUNGEN::~TFORM_DBEINSTELLUNGEN() = default;

QString TFORM_DBEINSTELLUNGEN::HostedDatabaseHost()
{
    return ReadRegKey(QStringLiteral("Deployment"), QStringLiteral("HostedDatabaseHost"));
}

void TFORM_DBEINSTELLUNGEN::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored; reloading then would discard the edits in progress.
    if (event->spontaneous())
        return;
    m_ui->Button_Uebernehmen->setEnabled(false);
    // The port preset comes before the list is read: choosing the first row runs showProfile,
    // which puts that profile's own port over it. With no profiles the preset stays.
    PresetPort();
    loadProfiles();
    QTreeWidget* list = m_ui->ListView_DB_Liste;
    if (list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(0));
    list->setFocus();
}

bool TFORM_DBEINSTELLUNGEN::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->Edit_DB_Password && event->type() == QEvent::FocusOut)
        takePasswordEdit();
    return QDialog::eventFilter(watched, event);
}

void TFORM_DBEINSTELLUNGEN::loadProfiles()
{
    ReadConnectionProfiles(m_profiles);
    FillProfileList();
}

void TFORM_DBEINSTELLUNGEN::ResetEdits()
{
    m_ui->ComboBox_DB_Driver->setCurrentIndex(1);
    for (QLineEdit* edit : {m_ui->Edit_Identifier, m_ui->Edit_Description, m_ui->Edit_DB_Host, m_ui->Edit_DB_Port,
                            m_ui->Edit_DB_Name, m_ui->Edit_DB_Username, m_ui->Edit_DB_Password}) {
        edit->clear();
        edit->setEnabled(false);
    }
    // Left in place, the password of the profile shown last would go into the next new one, since
    // AddProfileFromEdits reads m_password and not the field.
    m_password.clear();
    m_ui->CheckBox_DB_Standard->setChecked(false);
    m_ui->CheckBox_DB_Standard->setEnabled(false);
    m_ui->ComboBox_DB_Driver->setEnabled(false);
    m_ui->Button_Bearbeiten->setEnabled(false);
    m_ui->Button_Loeschen->setEnabled(false);
    m_ui->Button_Uebernehmen->setEnabled(false);
}

void TFORM_DBEINSTELLUNGEN::EnableEdits()
{
    m_ui->ComboBox_DB_Driver->setEnabled(true);
    for (QLineEdit* edit : {m_ui->Edit_Identifier, m_ui->Edit_Description, m_ui->Edit_DB_Host, m_ui->Edit_DB_Port,
                            m_ui->Edit_DB_Name, m_ui->Edit_DB_Username, m_ui->Edit_DB_Password})
        edit->setEnabled(true);
    m_ui->CheckBox_DB_Standard->setEnabled(true);
}

// Runs on a driver choice by the user, on showing the dialog and for a new connection. It
// overwrites whatever the port field holds: 3306, MySQL's standard port, for the two known
// drivers, nothing for other drivers.
void TFORM_DBEINSTELLUNGEN::PresetPort()
{
    const QString driver = m_ui->ComboBox_DB_Driver->currentText();
    if (m_ui->ComboBox_DB_Driver->currentIndex() >= 0 && (driver == kDriver351 || driver == kDriver51))
        m_ui->Edit_DB_Port->setText(QStringLiteral("3306"));
    else
        m_ui->Edit_DB_Port->clear();
}

void TFORM_DBEINSTELLUNGEN::FillProfileList()
{
    QTreeWidget* list = m_ui->ListView_DB_Liste;
    // Clearing and filling the list would otherwise emit currentItemChanged and let showProfile
    // overwrite the edits halfway through.
    const QSignalBlocker blocker(list);
    list->clear();
    for (size_t i = 0; i < m_profiles.size(); ++i) {
        const TDBConnectionData& p = *m_profiles[i];
        auto* item = new QTreeWidgetItem(list);
        // The mark only shows the default flag; it changes through "Standard-Datenbank".
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(0, p.IsDefault ? Qt::Checked : Qt::Unchecked);
        item->setText(1, p.ProfileName);
        item->setText(2, p.Description);
        item->setText(kSektionColumn, QString::number(i));
    }
    // No row stays chosen, so selectedIndex answers -1 until a row is picked; read the index
    // before calling this method, as UseProfile does.
    list->setCurrentItem(nullptr);
    list->clearSelection();
}

// Index in m_profiles of the chosen row, or -1. The current row alone isn't enough, it must be
// selected too; a hidden text that is no number or lies outside m_profiles also gives -1.
int TFORM_DBEINSTELLUNGEN::selectedIndex() const
{
    QTreeWidgetItem* item = m_ui->ListView_DB_Liste->currentItem();
    if (!item || !item->isSelected())
        return -1;
    bool ok = false;
    const int index = item->text(kSektionColumn).toInt(&ok);
    return ok && index >= 0 && index < static_cast<int>(m_profiles.size()) ? index : -1;
}

void TFORM_DBEINSTELLUNGEN::showProfile(QTreeWidgetItem* item)
{
    if (!item)
        return;
    bool ok = false;
    const int index = item->text(kSektionColumn).toInt(&ok);
    if (!ok || index < 0 || index >= static_cast<int>(m_profiles.size()))
        return;
    const TDBConnectionData& p = *m_profiles[index];
    m_ui->ComboBox_DB_Driver->setCurrentIndex(m_ui->ComboBox_DB_Driver->findText(p.Driver));
    m_ui->Edit_Identifier->setText(p.ProfileName);
    m_ui->Edit_Description->setText(p.Description);
    m_ui->Edit_DB_Host->setText(p.Host);
    m_ui->Edit_DB_Port->setText(p.Port);
    m_ui->Edit_DB_Name->setText(p.Database);
    m_ui->Edit_DB_Username->setText(p.User);
    // The password goes to m_password; the field gets the placeholder, which takePasswordEdit
    // reads as unchanged.
    m_password = p.Password;
    m_ui->Edit_DB_Password->setText(ProfilePasswordPlaceholder);
    m_ui->CheckBox_DB_Standard->setChecked(p.IsDefault);
    m_ui->Button_Bearbeiten->setEnabled(true);
    m_ui->Button_Loeschen->setEnabled(true);
}

// Clears the list choice as well as the fields, so that UseProfile finds index -1 and appends a
// profile instead of overwriting one.
void TFORM_DBEINSTELLUNGEN::newConnection()
{
    ResetEdits();
    FillProfileList();
    ResetEdits();
    EnableEdits();
    PresetPort();
    m_ui->Edit_Identifier->setFocus();
}

void TFORM_DBEINSTELLUNGEN::deleteConnection()
{
    const int index = selectedIndex();
    if (index < 0)
        return;
    // Only the working copy shrinks; the settings keep the profile until UseProfile saves. Rows
    // must be refilled at once: with index 1 of three removed, the former index 2 becomes 1.
    m_profiles.erase(m_profiles.begin() + index);
    ResetEdits();
    FillProfileList();
}

// Moves a typed password into m_password and puts the placeholder back. A second call finds the
// placeholder and changes nothing, which lets focus loss, TestConnection and UseProfile all call
// it without agreeing on who goes first.
void TFORM_DBEINSTELLUNGEN::takePasswordEdit()
{
    const QString text = m_ui->Edit_DB_Password->text();
    if (text == ProfilePasswordPlaceholder)
        return;
    m_password = text;
    m_ui->Edit_DB_Password->setText(ProfilePasswordPlaceholder);
}

void TFORM_DBEINSTELLUNGEN::TestConnection()
{
    struct Required {
        QLineEdit* edit;
        const char* label;
    };
    const Required required[] = {
        {m_ui->Edit_Identifier, "Bezeichnung"},
        {m_ui->Edit_DB_Host, "Datenbankserver"},
        {m_ui->Edit_DB_Port, "Port"},
        {m_ui->Edit_DB_Name, "Datenbankname"},
        {m_ui->Edit_DB_Username, "Datenbank-User"},
        {m_ui->Edit_DB_Password, "Datenbank-Passwort"},
    };
    QStringList missing;
    QLineEdit* lastMissing = nullptr;
    for (const Required& r : required) {
        // The placeholder counts as filled, so an untouched password passes. With host and port
        // empty, missing becomes "Datenbankserver, Port" and the focus goes to the port, the last
        // one found.
        if (r.edit->text().isEmpty()) {
            missing << QString::fromUtf8(r.label);
            lastMissing = r.edit;
        }
    }
    if (!missing.isEmpty()) {
        if (missing.size() == 1)
            ShowPlain(QStringLiteral("Das Feld ") + missing.first() + QStringLiteral(" muss ausgefüllt sein!"));
        else
            ShowPlain(QStringLiteral("Die Felder ") + missing.join(QStringLiteral(", ")) +
                      QStringLiteral(" müssen ausgefüllt sein!"));
        if (lastMissing->isEnabled())
            lastMissing->setFocus();
        return;
    }
    // A password typed just now counts even when the edit still has the focus.
    if (m_ui->Edit_DB_Password->hasFocus())
        takePasswordEdit();

    // A reference to the same connection data the login hands to ConnectDatabase, so the tested
    // values stay in it after the test.
    TDBConnection& c = ActiveConnection();
    c.DriverName = m_ui->ComboBox_DB_Driver->currentText();
    if (c.DriverName == kDriver351) {
        c.Provider = QStringLiteral("MSDASQL.1");
        c.DriverPart = QStringLiteral("DRIVER={") + c.DriverName + u'}';
        c.ConnectionOption = QStringLiteral("526597");
    } else if (c.DriverName == kDriver51) {
        c.Provider = QStringLiteral("MSDASQL.1");
        c.DriverPart = QStringLiteral("DRIVER=") + c.DriverName;
        c.ConnectionOption.clear();
    }
    c.Server = m_ui->Edit_DB_Host->text();
    c.Port = m_ui->Edit_DB_Port->text();
    c.User = m_ui->Edit_DB_Username->text();
    c.Password = m_password;
    c.Database = m_ui->Edit_DB_Name->text();

    try {
        bool oneRow = false;
        // Success takes both a connection and exactly one row from the check statement; a refused
        // connection leaves oneRow false without an exception.
        if (ConnectDatabase(c)) {
            const SqlRows rows = TDM::instance()->connection().select(SqlConnectionCheck());
            oneRow = rows.rows.size() == 1;
        }
        if (oneRow) {
            ShowInfo(QStringLiteral("Datenbankverbindung erfolgreich hergestellt!."));
            // The one place that unlocks "Übernehmen"; showing the dialog and ResetEdits lock it.
            m_ui->Button_Uebernehmen->setEnabled(true);
        } else {
            ShowInfo(QStringLiteral("Fehlerhafte Verbindungsdaten!"));
        }
    } catch (const DbError& e) {
        ShowPlain(QStringLiteral("Überprüfen Sie die Datenbank Verbindungseinstellungen!\r\n\r\n") + e.message() +
                  QStringLiteral("\r\r") + QStringLiteral("ErrorCode: ") + QString::number(e.nativeCode()));
    } catch (const DataError& e) {
        ShowPlain(QStringLiteral("Überprüfen Sie die Datenbank Verbindungseinstellungen!\r\n\r\n") + e.message() +
                  QStringLiteral("\r\r") + QStringLiteral("ErrorCode: 0"));
    }
}

// The name is the profile's key in the settings: a separator would file it elsewhere, and two
// profiles of one name would overwrite each other.
bool TFORM_DBEINSTELLUNGEN::profileNameAcceptable(const QString& name, int ownIndex)
{
    if (name.contains(u'\\') || name.contains(u'/')) {
        ShowPlain(QStringLiteral("Die Bezeichnung darf die Zeichen \\ und / nicht enthalten!"));
        return false;
    }
    // A new profile comes with ownIndex -1, which matches no i, so it is compared with all. With
    // "Nord" at 0 and "West" at 1, renaming 1 to "nord" is refused, while "WEST" passes because 1
    // skips itself.
    for (size_t i = 0; i < m_profiles.size(); ++i) {
        if (static_cast<int>(i) != ownIndex && m_profiles[i]->ProfileName.compare(name, Qt::CaseInsensitive) == 0) {
            ShowPlain(QStringLiteral("Eine Verbindung mit der Bezeichnung ") + name +
                      QStringLiteral(" gibt es bereits!"));
            return false;
        }
    }
    return true;
}

void TFORM_DBEINSTELLUNGEN::AddProfileFromEdits()
{
    // The arguments go by position and all but the last are strings, so swapping two of those
    // compiles unnoticed. The password comes from m_password, as the field shows the placeholder.
    m_profiles.push_back(std::make_unique<TDBConnectionData>(
        m_ui->ComboBox_DB_Driver->currentText(), m_ui->Edit_Identifier->text(), m_ui->Edit_Description->text(),
        m_ui->Edit_DB_Host->text(), m_ui->Edit_DB_Port->text(), m_ui->Edit_DB_Name->text(),
        m_ui->Edit_DB_Username->text(), m_password, m_ui->CheckBox_DB_Standard->isChecked()));
}

void TFORM_DBEINSTELLUNGEN::UseProfile()
{
    if (m_ui->Edit_DB_Password->hasFocus())
        takePasswordEdit();
    const int index = selectedIndex();
    if (!profileNameAcceptable(m_ui->Edit_Identifier->text(), index))
        return;
    // Ticked, this profile ends up as the sole default: all flags are cleared first and its own is
    // set below. Unticked, the flags of the others stay.
    if (m_ui->CheckBox_DB_Standard->isChecked()) {
        for (auto& p : m_profiles)
            p->IsDefault = false;
    }
    if (index < 0) {
        AddProfileFromEdits();
    } else {
        TDBConnectionData& p = *m_profiles[index];
        p.Driver = m_ui->ComboBox_DB_Driver->currentText();
        p.ProfileName = m_ui->Edit_Identifier->text();
        p.Description = m_ui->Edit_Description->text();
        p.Host = m_ui->Edit_DB_Host->text();
        p.Port = m_ui->Edit_DB_Port->text();
        p.Database = m_ui->Edit_DB_Name->text();
        p.User = m_ui->Edit_DB_Username->text();
        p.Password = m_password;
        p.IsDefault = m_ui->CheckBox_DB_Standard->isChecked();
        // Edited values replace a bundle that could not be read.
        p.Unreadable = false;
    }
    FillProfileList();
    const bool saved = SaveConnectionProfiles(m_profiles);
    ResetEdits();
    if (saved)
        Q_EMIT profilesSaved();
}

void TFORM_DBEINSTELLUNGEN::presetHostedService()
{
    if (!AskYesNo(QStringLiteral("Sollen die Voreinstellungen für die gehostete Movanta-Datenbank gesetzt werden?")))
        return;
    const std::optional<QString> answer =
        Dialogs().inputText(QStringLiteral("DB-Nummer"), QStringLiteral("Nummer der Datenbank"), QString());
    if (!answer)
        return;
    const QString number = answer->trimmed();
    EnableEdits();
    m_ui->Edit_Identifier->setText(QStringLiteral("Movanta"));
    m_ui->Edit_DB_Host->setText(HostedDatabaseHost());
    // Number 12 gives the database usr_web12_1 and the user web12. Driver, port and description
    // stay as they are.
    m_ui->Edit_DB_Name->setText(QStringLiteral("usr_web") + number + QStringLiteral("_1"));
    m_ui->Edit_DB_Username->setText(QStringLiteral("web") + number);
    // The password isn't derived from the number; the user types it here, and it reaches
    // m_password when the field loses the focus or a test starts.
    m_ui->Edit_DB_Password->clear();
    m_ui->Edit_DB_Password->setFocus();
}
