#pragma once

#include <QString>
#include <QStringList>

// The statements of the user list, the choice of a further location and the object-rights
// editor's groups; the user card's are in user_card_sql.h.

// The users with their state (active: not locked and valid today); a number finds the user of
// that id, any other text the users whose login, first or last name holds it.
QString SqlUserList(const QString& searchText);
// The locations the user may open, with the user's group (a supervisor without locations every
// one), by name.
QString SqlUserLocationChoices(int benutzerId);
// The user groups of the location, with `global` also the groups every location offers.
QStringList SqlUserGroupsOfLocation(int standort, bool global);
