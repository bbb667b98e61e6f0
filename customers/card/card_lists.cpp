/*
 * Rules and helpers for the card's lists: which prescription may be reopened, how an assignment is
 * coloured, and how read-only datasets are set up and opened. SetUpFilteredList gives a dataset
 * its filter, and OpenFilteredLists closes and rereads it.
 */
#include "customers/card/card_lists.h"

#include "data/core/conversions.h"
#include "data/dataset/dataset.h"
#include "data/domain/prescription_kinds.h"
#include "shell/session/session_context.h"

bool CanReactivateRezept(const QString& rezeptId, int rezeptArtId)
{
    return rezeptId.size() == 10 && IsPrescriptionKind(rezeptArtId);
}

QColor KurszuordnungColor(const QDate& gueltigAb, const QDate& gueltigBis, const QDate& today, const QColor& font,
                          const QColor& background)
{
    if (!gueltigBis.isValid())
        return {};
    // Tested before the past end, so a one-day assignment stays green after its day is over.
    if (gueltigBis == gueltigAb)
        return QColor(Qt::darkGreen);
    if (gueltigBis < today)
        return MixColors(font, background);
    return QColor(Qt::black);
}

void SetUpFilteredList(Dataset& list, const char* name, const QString& filter)
{
    list.setObjectName(QLatin1String(name));
    list.setReadOnly(true);
    list.setFilterText(filter);
    list.setFiltered(true);
}

bool OpenFilteredLists(std::initializer_list<Dataset*> lists, const QStringList& sql)
{
    const SessionContext context = Session();
    bool open = true;
    for (Dataset* list : lists) {
        list->close();
        list->setConnection(&context.connection());
        list->setCommandText(sql.join(QStringLiteral("\r\n")));
        list->open();
        // A list that does not become active turns the result false, but the loop still opens the
        // remaining ones.
        open = open && list->active();
    }
    return open;
}

QString DateOrDashes(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("---");
}
