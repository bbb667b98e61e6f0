#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// A billing category as the category dialog is about to save it.
struct CategoryEntry {
    QString bezeichnung;
    QString tk;
    QDate gueltigAb;
    bool hasParent = false;
    QString parentId;
    QDate parentGueltigAb;
};

// What is missing or wrong among name, tariff code (five characters at least) and start date,
// in that order; empty when nothing is.
QStringList CategoryFieldProblems(const CategoryEntry& entry);
// For a successor: no predecessor chosen, or a start not after the predecessor's; empty when fine.
QString CategoryParentProblem(const CategoryEntry& entry);
