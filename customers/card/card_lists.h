#pragma once

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>

#include <initializer_list>

class Dataset;

// The rules of the card's lists of prescriptions, contracts and course assignments, without
// windows; their statements are in card_sql.h.

// A finished prescription may be set open again only with a whole id and a kind that has its own
// table (1, 2 in tab_rezepte; 3, 5 in tab_rezepte_pt).
bool CanReactivateRezept(const QString& rezeptId, int rezeptArtId);

// Text colour of an assignment row: invalid (the grid's own) without an end, green when it ends on
// its start day, the font colour halfway to the background once it ended before today, black
// otherwise.
QColor KurszuordnungColor(const QDate& gueltigAb, const QDate& gueltigBis, const QDate& today, const QColor& font,
                          const QColor& background);

// A read-only list that shows the rows of its filter ("istFertig=0").
void SetUpFilteredList(Dataset& list, const char* name, const QString& filter);
// Reads the statement into every list on the customer context's connection; true when all are open.
bool OpenFilteredLists(std::initializer_list<Dataset*> lists, const QStringList& sql);

// "dd.MM.yyyy", or "---" for no date (the lists of contracts).
QString DateOrDashes(const QDate& date);
