#pragma once

#include <QString>
#include <QStringList>

// The statements of the billing categories of the remedies catalogue: the list, a category's
// dialog and the dialog of its insurers. Rows are written through the datasets by their keys.

// The categories whose name holds the text (every one for none), optionally only those not
// archived, by name and start.
QString SqlCategoryList(const QString& text, bool onlyActive);
// The insurers assigned to the category, by name: KassenNr, KK_Name.
QStringList SqlCategoryInsurers(const QString& akId);
// The category's row (none for an empty id).
QStringList SqlCategory(const QString& akId);
// The categories another category may follow: an empty first row, then every other one, latest
// first.
QString SqlParentCategories(const QString& akId);
// Every insurer with number and name, unmarked (SEL 0), by name.
QString SqlInsurerPool();
// The category's assignments: KassenNr, AK_ID.
QString SqlCategoryAssignments(const QString& akId);
