#pragma once

#include <QHash>
#include <QPointF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include "reports/engine/report_definition.h"

// The small rules of the report designer that need no window: names, default sizes, where a new
// band goes, the grid.

// "Memo", "Picture", ...: new objects are named prefix + number.
QString ObjectNamePrefix(ObjectType type);
// German captions for the toolbox and the property editor.
QString ObjectTypeCaption(ObjectType type);
QString BandTypeCaption(BandType type);

QSizeF DefaultObjectSize(ObjectType type);
double DefaultBandHeight(BandType type);

// Names of bands and objects: a letter or "_" first, then letters, digits and "_".
bool IsValidDesignName(const QString& name);
// Whether a band or object of the definition carries the name.
bool DesignNameUsed(const ReportDefinition& definition, const QString& name);
// prefix + the lowest number not used by any band or object.
QString UniqueDesignName(const ReportDefinition& definition, const QString& prefix);

// The names of a definition's bands and objects (without regard to case), for many new names in
// one step (a paste): each question costs the same however many names there are.
class DesignNames {
public:
    explicit DesignNames(const ReportDefinition& definition);
    bool used(const QString& name) const;
    void add(const QString& name);
    // As UniqueDesignName, and taken.
    QString take(const QString& prefix);

private:
    QSet<QString> m_used;
    QHash<QString, int> m_next; // per prefix: no lower number is free
};

// The bands of the page the child band may print after, in the page's order: every one with
// which no child band of the page stops printing (see ChildBandFault): not the band itself, none
// that prints after it, none that would make the child bands too deep.
QStringList ParentBandChoices(const ReportPage& page, const QString& child);

// Where a new band of the type goes in the page's band list, next to the anchor band (the one
// selected; may be null): title, page and column headers at the top, the data bands in the
// middle (group headers before their master, details and footers after it, a child right after
// its parent), summary and page footer at the end.
size_t BandInsertPosition(const ReportPage& page, BandType type, const ReportBand* anchor);

// The value on the grid nearest to it; a grid of 0 or less leaves it.
double SnapToGrid(double value, double grid);

// Where an object of the size goes in a band without covering the others: right of the objects
// in the band's first row, or below all of them once the row is full.
QPointF FreeSpot(const ReportBand& band, QSizeF size, double bandWidth, double grid);
