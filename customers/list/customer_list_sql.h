#pragma once

#include <QString>
#include <QStringList>

class TZorvDevDynFrameSQL;

// The statements of the customer list ("Kundenübersicht").

// The list's columns for the list statement builder: istAktiv with inactive customers or report
// data, birth date and last change with report data.
QStringList KundenListFields(bool inaktive, bool reportData);
// The columns a search text is looked for in.
QStringList KundenSearchFields();
// The search for the text at the location: active customers only unless `inaktive`, a customer
// whose contact holds the text too, and the letter tab's condition when there is one.
QString SqlKundenListe(TZorvDevDynFrameSQL& builder, const QStringList& searchFields, const QString& searchText,
                       int standort, bool inaktive, const QString& letterCondition);
