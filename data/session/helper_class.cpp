/*
 * Gives the screens one object to ask for server time, record ids and record locks, and passes
 * such calls straight on to its clock, id and lock members. The lock member receives callbacks
 * instead of values, so a user or location set later counts from its next question on. The id
 * member works through the same lock member. The save question and the digit filter stand apart
 * and use neither the database nor the object's state.
 */
#include "data/session/helper_class.h"

#include <QLineEdit>

#include "data/core/dialogs.h"
#include "data/session/standorte.h"

// m_ids is handed m_locks, and members are built in the order of their declaration, so m_locks has
// to stay declared before m_ids.
TZorvHelperClass::TZorvHelperClass(TDM* dm, QObject* parent)
    : QObject(parent), m_clock(dm), m_locks(
                                        dm, [this] { return m_userId; }, [this] { return currentStandort(); }),
      m_ids(dm, m_locks)
{
}

void TZorvHelperClass::setStandorte(const TZorvDevStandorte& standorte)
{
    // Keeps a reference, not a copy: the locations object must live until another source is set or
    // this object is gone.
    m_standortSource = [&standorte] { return standorte.CurrentStandortID(); };
}

void TZorvHelperClass::setStandortSource(std::function<int()> currentStandortId)
{
    m_standortSource = std::move(currentStandortId);
}

QDateTime TZorvHelperClass::ServerNow(bool force)
{
    return m_clock.now(force);
}

QDate TZorvHelperClass::ServerDate()
{
    return m_clock.today();
}

QString TZorvHelperClass::NextRecordId(const QString& table, const QString& prefix, int mode, int benutzerId)
{
    return m_ids.next(table, prefix, mode, benutzerId);
}

bool TZorvHelperClass::LockRecord(const QString& table, const QString& id, bool message, int benutzerId, int standort)
{
    return m_locks.lock(table, id, message, benutzerId, standort);
}

bool TZorvHelperClass::UnlockRecord(const QString& table, const QString& id, bool message, int benutzerId, int standort)
{
    return m_locks.unlock(table, id, message, benutzerId, standort);
}

int TZorvHelperClass::CheckRecordLock(const QString& table, const QString& id, bool message, int standort)
{
    return m_locks.check(table, id, message, standort);
}

QString TZorvHelperClass::GetLocalIpAddresses()
{
    return m_locks.localIpAddresses();
}

int TZorvHelperClass::lockLocation(const QString& table, int standort) const
{
    return m_locks.lockLocation(table, standort);
}

int TZorvHelperClass::AskSaveChanges(int mode, const QString& text, const QString& caption)
{
    QString t, c;
    switch (mode) {
    case 0:
        t = text;
        c = caption;
        break;
    case 1:
        t = QStringLiteral("Es wurden Daten geändert. Wollen Sie die Daten speichern?");
        c = QStringLiteral("Änderung speichern?");
        break;
    default:
        t = QStringLiteral("Kein Text vorhanden.");
        c = QStringLiteral("Kein Titel vorhanden");
        break;
    }
    // Whatever is neither Yes nor No ends as 3, so an unexpected answer neither saves nor
    // discards.
    switch (Dialogs().message(DlgType::Plain, c, t, DlgButton::Yes | DlgButton::No | DlgButton::Cancel)) {
    case DlgButton::Yes:
        return 1;
    case DlgButton::No:
        return 2;
    default:
        return 3;
    }
}

QChar TZorvHelperClass::FilterDigitKey(const QWidget* control, QChar key)
{
    // The cast also gives null for a null control, so the key then passes unchanged. In a line
    // edit '7' and backspace pass, while ',' becomes the null QChar.
    if (!qobject_cast<const QLineEdit*>(control))
        return key;
    if (key == QChar(u'\b') || (key >= u'0' && key <= u'9'))
        return key;
    return QChar();
}
