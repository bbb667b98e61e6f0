#pragma once

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// A report definition in the program's own format (docs/reports.md): pages with bands, bands
// with named objects. Object positions and sizes are in units of 1/96 inch, relative to their
// band; page sizes and margins are in millimetres.

enum class BandType {
    ReportTitle,
    PageHeader,
    ColumnHeader,
    MasterData,
    DetailData,
    GroupHeader,
    GroupFooter,
    Child,
    ReportSummary,
    PageFooter,
};

enum class ObjectType { Text, Picture, Line, Rectangle, CheckBox, Barcode, Chart };

struct ReportFont {
    QString family = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const ReportFont&) const = default;
};

// Which sides of an object get a frame line.
struct ReportFrame {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    double width = 1;
    QColor color = Qt::black;
    bool any() const { return left || top || right || bottom; }
    bool operator==(const ReportFrame&) const = default;
};

struct ReportObject {
    ObjectType type = ObjectType::Text;
    QString name; // stable: code finds objects by it
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool visible = true;

    // Text: plain text with [Dataset.Field] and [expression] parts.
    QString text;
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    bool stretch = false; // grows with its text when the band stretches
    QString format;       // display format of the expression values ("date:dd.MM.yyyy", "number:2", ...)
    QColor color = Qt::black;
    QColor fill; // invalid: transparent
    ReportFrame frame;

    // Picture: a file, a field ([Dataset.Field] with image bytes) or an expression giving a picture.
    QString source;
    bool keepAspect = true;

    // Line: from (left, top) by (width, height); rectangle and frame widths.
    double lineWidth = 1;

    // Check box: checked when the expression is true.
    QString expression;

    // Barcode: symbology ("qr", "code128", "ean13", "datamatrix") and the expression of its data.
    QString symbology = QStringLiteral("code128");

    // Chart: kind ("bar", "line", "pie"), the dataset and the category and value expressions.
    QString chartKind = QStringLiteral("bar");
    QString dataset;
    QString categoryExpression;
    QString valueExpression;
    QString title;
};

struct ReportBand {
    BandType type = BandType::MasterData;
    QString name;
    double height = 0;
    bool stretch = false;
    bool startNewPage = false;
    bool printIfEmpty = false;     // data bands: print once without rows
    bool reprintOnNewPage = false; // group headers and column headers
    bool visible = true;

    QString dataset;          // master and detail data
    QString master;           // detail data: the master band's name
    QStringList masterFields; // detail data: fields of the master ...
    QStringList detailFields; // ... matched by these fields of the detail rows
    QString condition;        // group header: the expression whose change starts a group;
                              // child band: printed only when true (empty: always)
    QString parent;           // child band: printed after this band
    QString beforePrint;      // name of a script function run before the band prints; false skips it

    std::vector<ReportObject> objects;

    ReportObject* findObject(const QString& objectName);
    const ReportObject* findObject(const QString& objectName) const;
};

struct ReportPage {
    QString name;
    QSizeF paperSize{210, 297}; // mm, portrait measure
    bool landscape = false;
    QMarginsF margins{10, 10, 10, 10}; // mm
    std::vector<ReportBand> bands;

    QSizeF pageSizeMm() const { return landscape ? paperSize.transposed() : paperSize; }
    ReportBand* findBand(const QString& bandName);
};

struct ReportVariable {
    QString name;
    QString expression; // the initial value; code may set the value instead
};

struct ReportDefinition {
    static constexpr int FormatVersion = 1;

    QString name;
    QString description;
    std::vector<ReportVariable> variables;
    QString script; // JavaScript run once before the report prepares
    std::vector<ReportPage> pages;

    ReportObject* findObject(const QString& objectName);
    ReportBand* findBand(const QString& bandName);
};

// Reads a stored definition within the bounds of report_definition_check.h, counting what it holds
// as it is read. Anything that is not a complete definition of a known version of our format
// (another engine's document, a later version, broken XML) or passes a bound gives no value and
// the reason in German. Never throws, not even for a lack of memory.
std::optional<ReportDefinition> ParseReportDefinition(const QString& text, QString* error = nullptr);
QString WriteReportDefinition(const ReportDefinition& definition);

// Units of 1/96 inch per millimetre.
constexpr double UnitsPerMm = 96.0 / 25.4;

QString BandTypeName(BandType type);
std::optional<BandType> BandTypeFromName(const QString& name);
// The kind of object an element of the format stands for.
std::optional<ObjectType> ObjectTypeFromTag(QStringView tag);

// Alignments as the format writes them: "left|center|right|justify" and "top|center|bottom".
QString HorizontalAlignName(Qt::Alignment alignment);
QString VerticalAlignName(Qt::Alignment alignment);
Qt::Alignment AlignmentFromNames(const QString& horizontal, const QString& vertical);
// Frame sides as the format writes them ("ltrb"), and back.
QString FrameSidesText(const ReportFrame& frame);
void SetFrameSides(ReportFrame& frame, const QString& sides);
