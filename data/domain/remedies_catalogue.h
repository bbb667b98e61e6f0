#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "data/core/money.h"

class DbConnection;

// The remedies catalogue of physiotherapy and occupational therapy: templates (tab_hmk_vorlage)
// belong to one or more of nine provider groups, billing categories price the positions
// (tab_hmk_abrechnungskatalog) and insurers use categories (tab_hmk_krankenkasse_kategorie).
// A template of group g gives the billing position g x 10000 + its number.

inline constexpr int kHmkGroupCount = 9;

// The group's caption in the template editor; empty outside 1 to 9.
QString HmkGroupCaption(int group);
// The entries of the group filters: index 0 every group, index n group n.
QStringList HmkGroupFilterEntries();

// Bit n of the template's Leistungserbringer stands for group n.
bool HmkHasGroup(int leistungserbringer, int group);
// The sum of 2^n over the groups.
int HmkGroupBits(const QList<int>& groups);
// g x 10000 + the template number; -1 for a number that is not all digits.
int HmkPositionKey(int group, const QString& positionsnummer);

// The templates of a group (0: of every group, a template once per group it belongs to) with
// HML_ID, Leistungserbringer, Leistungsbezeichnung, Positionsnummer (the group digit before the
// template number) and LBZ_Komplett (the name on one line), ordered by Positionsnummer. A
// search text keeps the rows whose prefixed number or name contains it.
QString SqlHmkTemplateList(int group, const QString& searchText);

// What the position list of a category shows: a group (0 every group), a first letter of the
// wording and a search text (which goes before the letter).
struct HmkPositionFilter {
    int group = 0;
    QString letter;
    QString searchText;
};

// The positions of a category: its priced rows together with a row at 0.00 for every template
// position it has not priced, with Abrechnungskategorie_ID, Positionsnummer, Einzelpreis,
// Einzelzuzahlung, Bezeichnung_bei_KK and LBZ_Komplett, ordered by Positionsnummer. With a
// group and a letter, priced rows of other groups are left out; a search text finds them.
QString SqlHmkCategoryPositions(const QString& akId, const HmkPositionFilter& filter);

// The price of a position in a category; a position without a row counts as not priced.
struct HmkPrice {
    bool priced = false;
    Money einzelpreis;
    Money einzelzuzahlung;
    QString bezeichnung = QStringLiteral(" ");
    int mav = 0;
};
HmkPrice FindHmkPrice(DbConnection& db, const QString& akId, int positionsnummer);

// The categories an insurer may be billed by, for the user to choose from.
inline const QString kHmkNoCategoryText = QStringLiteral("--- keine HMK-Zuordnung** ---");
struct HmkCategoryChoice {
    QString akId;
    QString bezeichnung;
};
// AK_ID and Bezeichnung: first an empty AK_ID with kHmkNoCategoryText, then the insurer's
// categories by name.
QString SqlHmkCategoriesOfInsurer(const QString& kassenNr);
QList<HmkCategoryChoice> HmkCategoriesOfInsurer(DbConnection& db, const QString& kassenNr);

// Gives the new category every insurer of the old one, in one statement; answers the rows
// written.
qint64 CopyHmkInsurerAssignments(DbConnection& db, const QString& fromAkId, const QString& toAkId);
