#pragma once

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "reports/engine/prepared_report.h"
#include "reports/engine/report_definition.h"

class ReportDataSource;
class ReportScript;

// The most pages one run makes: the pages of a run are kept whole until it ends.
constexpr int ReportPageLimit = 5000;
// The most memory the pages of one run may take, their objects with their texts and pictures
// counted as they are laid out: the rows times the objects of a band have no other bound.
constexpr int ReportOutputLimitMB = 64;

// Walks the bands of a definition over its data sources and yields the prepared pages. Runs the
// preparation twice when a text uses TotalPages ("Seite x von y").
class ReportPreparer {
public:
    ReportPreparer(const ReportDefinition& definition, ReportScript& script);
    ~ReportPreparer();
    ReportPreparer(const ReportPreparer&) = delete;
    ReportPreparer& operator=(const ReportPreparer&) = delete;

    // Folder that relative picture files are read from.
    void setBaseFolder(const QString& folder) { m_baseFolder = folder; }
    // Values code gave to report variables; they win over the definition's start values.
    void setVariables(const QVariantMap& values) { m_variables = values; }
    // Throws ReportError.
    PreparedReport prepare();

private:
    struct Aggregate;
    struct Section;
    struct PageState;

    void run(PreparedReport& out);
    void runPage(const ReportPage& page, PreparedReport& out);
    std::vector<Section> sections(const ReportPage& page) const;
    void runSection(const Section& section);
    [[noreturn]] static void missingSource(const ReportBand& band);
    void printRows(const ReportBand& band, ReportDataSource* source, const std::vector<int>& rows);

    void startPage(bool withColumnHeaders);
    void endPage();
    bool printBand(const ReportBand& band, bool forced = false);
    double bandHeight(const ReportBand& band);
    void emitObjects(const ReportBand& band, double x, double y, double height);
    void emitObject(const ReportObject& object, double x, double y, double bandHeight);
    bool cutToPage(const ReportObject& object, ReportPrimitive& primitive) const;
    void keep(ReportPrimitive primitive);
    void charge(qint64 bytes);
    QImage picture(const ReportObject& object);
    const QFontMetricsF& fontMetrics(const ReportObject& object) const;
    double textHeight(const ReportObject& object, const QString& text) const;
    QString fittedText(const ReportObject& object, const QString& text, double height) const;
    QString boxStart(const ReportObject& object, const QString& text, double height) const;

    void prepareAggregates(const ReportPage& page);
    void accumulate(const ReportBand* scope);
    void resetAggregates(const ReportBand* footer);
    QString rewriteAggregates(const QString& text, const ReportBand& band, const ReportBand* scope);

    const ReportDefinition& m_def;
    ReportScript& m_script;
    QString m_baseFolder;
    QVariantMap m_variables;
    QHash<QString, QImage> m_images; // picture files read once per run

    const ReportPage* m_page = nullptr;
    PreparedReport* m_out = nullptr;
    PreparedPage& current() { return m_out->pages.back(); }
    double m_y = 0;
    double m_contentBottom = 0;
    int m_pageNo = 0;
    bool m_bodyPrinted = false;               // a band besides the page's headers is on the current page
    std::vector<const ReportBand*> m_reprint; // bands printed again after the page header
    std::vector<Aggregate> m_aggregates;
    QHash<const ReportObject*, QString> m_rewritten; // texts with aggregates replaced
    // The heights of the texts laid out so far, by object: a stretching band measures its texts,
    // places them and fits them, and a run with TotalPages does it all twice.
    mutable QHash<std::pair<const ReportObject*, QString>, double> m_textHeights;
    // The metrics of each text object's font, made once per run.
    mutable std::unordered_map<const ReportObject*, QFontMetricsF> m_fontMetrics;
    QHash<const ReportBand*, QHash<QString, std::vector<int>>> m_detailIndex;
    QHash<const ReportBand*, std::vector<const ReportBand*>> m_children; // child bands of the page by parent
    qint64 m_spent = 0;                                                  // bytes of the run's pages so far
    QSet<qint64> m_chargedPictures; // pictures shared by several objects count once
};
