/*
 * Shows the properties of whatever is selected in the report designer and writes edits back to the
 * report model. Tables of Property entries tie a form row to a getter, a setter and a visibility
 * rule; they are used to build the forms once, to fill them for a subject, and to apply an edit. A
 * selection is kept as object names, a band name and a page index, and refresh() looks these up in
 * the model again and picks the form to show. An edit travels from a form's edited signal to the
 * matching handler, which finds the entry by key and hands the model a function that changes the
 * subject. Names of objects and bands take a separate path through the model's rename, because the
 * selection here refers to them by name.
 */
#include "reports/designer/property_editor.h"

#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "data/core/dialogs.h"
#include "reports/designer/design_model.h"
#include "reports/designer/design_rules.h"
#include "reports/designer/property_form.h"
#include "reports/engine/report_definition_check.h"

namespace {

// One property of an object, band or page: its row, how it is read and written, and for which
// kinds it is shown.
template <typename T> struct Property {
    // The row's key links a form row to its entry, so it must be unique within one list:
    // findProperty() returns the first match. The same key may appear in different lists, as
    // "dataset" does for objects and bands.
    PropertyRow row;
    // Also tells whether an edit changed something: assign() compares the result before and after
    // the setter, so it must reflect everything the setter can change.
    std::function<QVariant(const T&)> get;
    // For "name" a null setter doesn't mean read-only: the edit handlers send that key to
    // renameTo() before they look at the setter.
    std::function<void(T&, const QVariant&)> set; // null: shown only
    // Tested again for each subject by fillForm(), so one form serves several object or band
    // types.
    std::function<bool(const T&)> shown;          // null: always
};

using ObjectProperty = Property<ReportObject>;
using BandProperty = Property<ReportBand>;
using PageProperty = Property<ReportPage>;

// The returned function holds its own copy of the set, so it stays valid in the static tables
// after the argument is gone.
std::function<bool(const ReportObject&)> forObjects(std::set<ObjectType> types)
{
    return [types](const ReportObject& o) { return types.count(o.type) > 0; };
}

// The counterpart of forObjects() for bands; the set is likewise copied into the function.
std::function<bool(const ReportBand&)> forBands(std::set<BandType> types)
{
    return [types](const ReportBand& b) { return types.count(b.type) > 0; };
}

// Turns a colour into the text the colour rows work with, such as "#ff0000" for pure red.
QString colorText(const QColor& color)
{
    // An invalid colour means "none" and becomes an empty text. Without the check, name() would
    // return "#000000" and no fill would look the same as black.
    return color.isValid() ? color.name() : QString();
}

// Number properties keep a tenth of a unit, as the editor shows them.
double number(const QVariant& v)
{
    // Scales by ten, rounds to a whole number and scales back: 12.34 becomes 123.4, then 123, then
    // 12.3. A value that can't be converted counts as 0.
    return std::round(v.toDouble() * 10) / 10;
}

// The name, place and size of every object.
std::vector<ObjectProperty> placementProperties()
{
    using O = ReportObject;
    using V = QVariant;
    // None of these rows has a visibility rule, so they appear for each object type. The name has
    // no setter because renaming goes through renameTo(), which can fail and must keep the
    // selection in step.
    return {
        {{QStringLiteral("name"), QStringLiteral("Name")}, [](const O& o) { return V(o.name); }, nullptr, nullptr},
        {{QStringLiteral("left"), QStringLiteral("Links"), PropertyKind::Number},
         [](const O& o) { return V(o.left); },
         [](O& o, const V& v) { o.left = number(v); },
         nullptr},
        {{QStringLiteral("top"), QStringLiteral("Oben"), PropertyKind::Number},
         [](const O& o) { return V(o.top); },
         [](O& o, const V& v) { o.top = number(v); },
         nullptr},
        {{QStringLiteral("width"), QStringLiteral("Breite"), PropertyKind::Number},
         [](const O& o) { return V(o.width); },
         [](O& o, const V& v) { o.width = number(v); },
         nullptr},
        {{QStringLiteral("height"), QStringLiteral("Höhe"), PropertyKind::Number},
         [](const O& o) { return V(o.height); },
         [](O& o, const V& v) { o.height = number(v); },
         nullptr},
    };
}

// What a text shows and how; the expression is that of check boxes and bar codes.
std::vector<ObjectProperty> textProperties()
{
    using O = ReportObject;
    using V = QVariant;
    // One rule shared by the rows that only a text has; each entry gets its own copy.
    const auto text = forObjects({ObjectType::Text});
    // Horizontal and vertical alignment share one field, so each of the two setters passes on the
    // current name of the other half: choosing "center" on a text aligned right and top gives
    // center and top. The format row turns the caption "(ohne)" back into an empty format, so the
    // caption itself is never stored as one. Font size is offered with the limits 1 and 200.
    return {
        {{QStringLiteral("text"), QStringLiteral("Text"), PropertyKind::MultiLine},
         [](const O& o) { return V(o.text); },
         [](O& o, const V& v) { o.text = v.toString(); },
         text},
        {{QStringLiteral("expression"), QStringLiteral("Ausdruck")},
         [](const O& o) { return V(o.expression); },
         [](O& o, const V& v) { o.expression = v.toString(); },
         forObjects({ObjectType::CheckBox, ObjectType::Barcode})},
        {{QStringLiteral("format"),
          QStringLiteral("Anzeigeformat"),
          PropertyKind::OpenChoice,
          {{QString(), QStringLiteral("(ohne)")},
           {QStringLiteral("date:dd.MM.yyyy")},
           {QStringLiteral("datetime:dd.MM.yyyy hh:mm")},
           {QStringLiteral("time:hh:mm")},
           {QStringLiteral("number:0")},
           {QStringLiteral("number:2")},
           {QStringLiteral("currency")}}},
         [](const O& o) { return V(o.format); },
         [](O& o, const V& v) { o.format = v.toString() == QLatin1String("(ohne)") ? QString() : v.toString(); },
         text},
        {{QStringLiteral("font"), QStringLiteral("Schriftart"), PropertyKind::FontFamily},
         [](const O& o) { return V(o.font.family); },
         [](O& o, const V& v) { o.font.family = v.toString(); },
         text},
        {{QStringLiteral("size"), QStringLiteral("Schriftgröße"), PropertyKind::Number, {}, 1, 200},
         [](const O& o) { return V(o.font.size); },
         [](O& o, const V& v) { o.font.size = number(v); },
         text},
        {{QStringLiteral("bold"), QStringLiteral("Fett"), PropertyKind::Flag},
         [](const O& o) { return V(o.font.bold); },
         [](O& o, const V& v) { o.font.bold = v.toBool(); },
         text},
        {{QStringLiteral("italic"), QStringLiteral("Kursiv"), PropertyKind::Flag},
         [](const O& o) { return V(o.font.italic); },
         [](O& o, const V& v) { o.font.italic = v.toBool(); },
         text},
        {{QStringLiteral("underline"), QStringLiteral("Unterstrichen"), PropertyKind::Flag},
         [](const O& o) { return V(o.font.underline); },
         [](O& o, const V& v) { o.font.underline = v.toBool(); },
         text},
        {{QStringLiteral("align"),
          QStringLiteral("Ausrichtung"),
          PropertyKind::Choice,
          {{QStringLiteral("left"), QStringLiteral("links")},
           {QStringLiteral("center"), QStringLiteral("zentriert")},
           {QStringLiteral("right"), QStringLiteral("rechts")},
           {QStringLiteral("justify"), QStringLiteral("Blocksatz")}}},
         [](const O& o) { return V(HorizontalAlignName(o.alignment)); },
         [](O& o, const V& v) { o.alignment = AlignmentFromNames(v.toString(), VerticalAlignName(o.alignment)); },
         text},
        {{QStringLiteral("valign"),
          QStringLiteral("Vertikal"),
          PropertyKind::Choice,
          {{QStringLiteral("top"), QStringLiteral("oben")},
           {QStringLiteral("center"), QStringLiteral("mittig")},
           {QStringLiteral("bottom"), QStringLiteral("unten")}}},
         [](const O& o) { return V(VerticalAlignName(o.alignment)); },
         [](O& o, const V& v) { o.alignment = AlignmentFromNames(HorizontalAlignName(o.alignment), v.toString()); },
         text},
        {{QStringLiteral("wrap"), QStringLiteral("Zeilenumbruch"), PropertyKind::Flag},
         [](const O& o) { return V(o.wordWrap); },
         [](O& o, const V& v) { o.wordWrap = v.toBool(); },
         text},
        {{QStringLiteral("stretch"), QStringLiteral("Mit dem Text wachsen"), PropertyKind::Flag},
         [](const O& o) { return V(o.stretch); },
         [](O& o, const V& v) { o.stretch = v.toBool(); },
         text},
    };
}

// Colours, frames and lines.
std::vector<ObjectProperty> drawingProperties()
{
    using O = ReportObject;
    using V = QVariant;
    // The colour setters differ on purpose in what they do with text that is no colour: "color"
    // and "frameColor" fall back to black, while "fill" stores the invalid colour, which
    // colorText() shows as empty, meaning no fill. The sides of a frame are read and written as
    // one text, and its width and colour are separate rows.
    return {
        {{QStringLiteral("color"), QStringLiteral("Farbe"), PropertyKind::Color},
         [](const O& o) { return V(colorText(o.color)); },
         [](O& o, const V& v) { o.color = QColor(v.toString()).isValid() ? QColor(v.toString()) : QColor(Qt::black); },
         forObjects({ObjectType::Text, ObjectType::Line, ObjectType::Rectangle})},
        {{QStringLiteral("fill"), QStringLiteral("Füllung"), PropertyKind::Color},
         [](const O& o) { return V(colorText(o.fill)); },
         [](O& o, const V& v) { o.fill = QColor(v.toString()); },
         forObjects({ObjectType::Text, ObjectType::Picture, ObjectType::Rectangle})},
        {{QStringLiteral("frame"), QStringLiteral("Rahmen"), PropertyKind::Sides},
         [](const O& o) { return V(FrameSidesText(o.frame)); },
         [](O& o, const V& v) { SetFrameSides(o.frame, v.toString()); },
         forObjects({ObjectType::Text, ObjectType::Picture})},
        {{QStringLiteral("frameWidth"), QStringLiteral("Rahmenstärke"), PropertyKind::Number, {}, 0, 20},
         [](const O& o) { return V(o.frame.width); },
         [](O& o, const V& v) { o.frame.width = number(v); },
         forObjects({ObjectType::Text, ObjectType::Picture})},
        {{QStringLiteral("frameColor"), QStringLiteral("Rahmenfarbe"), PropertyKind::Color},
         [](const O& o) { return V(colorText(o.frame.color)); },
         [](O& o, const V& v) {
             // A frame colour is kept valid: text that QColor can't parse gives black instead of
             // an invalid colour.
             o.frame.color = QColor(v.toString()).isValid() ? QColor(v.toString()) : QColor(Qt::black);
         },
         forObjects({ObjectType::Text, ObjectType::Picture})},
        {{QStringLiteral("lineWidth"), QStringLiteral("Linienstärke"), PropertyKind::Number, {}, 0, 20},
         [](const O& o) { return V(o.lineWidth); },
         [](O& o, const V& v) { o.lineWidth = number(v); },
         forObjects({ObjectType::Line, ObjectType::Rectangle})},
    };
}

// What pictures, bar codes and charts show.
std::vector<ObjectProperty> contentProperties()
{
    using O = ReportObject;
    using V = QVariant;
    // The "dataset" row starts without choices, since the names depend on the data at hand;
    // setDataSetNames() supplies them later. Symbology and chart kind store the key of a choice,
    // for example "ean13", and not its caption.
    return {
        {{QStringLiteral("source"), QStringLiteral("Quelle")},
         [](const O& o) { return V(o.source); },
         [](O& o, const V& v) { o.source = v.toString(); },
         forObjects({ObjectType::Picture})},
        {{QStringLiteral("keepAspect"), QStringLiteral("Seitenverhältnis halten"), PropertyKind::Flag},
         [](const O& o) { return V(o.keepAspect); },
         [](O& o, const V& v) { o.keepAspect = v.toBool(); },
         forObjects({ObjectType::Picture})},
        {{QStringLiteral("symbology"),
          QStringLiteral("Symbologie"),
          PropertyKind::Choice,
          {{QStringLiteral("qr"), QStringLiteral("QR-Code")},
           {QStringLiteral("datamatrix"), QStringLiteral("DataMatrix")},
           {QStringLiteral("code128"), QStringLiteral("Code 128")},
           {QStringLiteral("ean13"), QStringLiteral("EAN-13")},
           {QStringLiteral("code39"), QStringLiteral("Code 39")}}},
         [](const O& o) { return V(o.symbology); },
         [](O& o, const V& v) { o.symbology = v.toString(); },
         forObjects({ObjectType::Barcode})},
        {{QStringLiteral("kind"),
          QStringLiteral("Diagrammart"),
          PropertyKind::Choice,
          {{QStringLiteral("bar"), QStringLiteral("Balken")},
           {QStringLiteral("line"), QStringLiteral("Linie")},
           {QStringLiteral("pie"), QStringLiteral("Torte")}}},
         [](const O& o) { return V(o.chartKind); },
         [](O& o, const V& v) { o.chartKind = v.toString(); },
         forObjects({ObjectType::Chart})},
        {{QStringLiteral("dataset"), QStringLiteral("Datenquelle"), PropertyKind::OpenChoice},
         [](const O& o) { return V(o.dataset); },
         [](O& o, const V& v) { o.dataset = v.toString(); },
         forObjects({ObjectType::Chart})},
        {{QStringLiteral("category"), QStringLiteral("Kategorie")},
         [](const O& o) { return V(o.categoryExpression); },
         [](O& o, const V& v) { o.categoryExpression = v.toString(); },
         forObjects({ObjectType::Chart})},
        {{QStringLiteral("value"), QStringLiteral("Wert")},
         [](const O& o) { return V(o.valueExpression); },
         [](O& o, const V& v) { o.valueExpression = v.toString(); },
         forObjects({ObjectType::Chart})},
        {{QStringLiteral("title"), QStringLiteral("Titel")},
         [](const O& o) { return V(o.title); },
         [](O& o, const V& v) { o.title = v.toString(); },
         forObjects({ObjectType::Chart})},
    };
}

// The table is built on the first call and then shared. Pointers into it, as findProperty()
// returns them, stay valid because it is const and static.
const std::vector<ObjectProperty>& objectProperties()
{
    using O = ReportObject;
    using V = QVariant;
    // The form lists the rows in this order.
    static const std::vector<ObjectProperty> properties = [] {
        // The order of the parts here is the order of the rows. The visibility rules hide rows but
        // never reorder them.
        std::vector<ObjectProperty> all;
        // The braces hold temporary vectors that live until the loop ends; their entries are
        // copied into the joined list.
        for (const std::vector<ObjectProperty>& part :
             {placementProperties(), textProperties(), drawingProperties(), contentProperties()})
            all.insert(all.end(), part.begin(), part.end());
        // Added by itself so that it comes last, after the rows that depend on the object type.
        all.push_back({{QStringLiteral("visible"), QStringLiteral("Sichtbar"), PropertyKind::Flag},
                       [](const O& o) { return V(o.visible); },
                       [](O& o, const V& v) { o.visible = v.toBool(); },
                       nullptr});
        return all;
    }();
    return properties;
}

// The band table, built once like that of the objects. Rows without a rule, such as height and
// stretch, appear for each band type; the others name their types.
const std::vector<BandProperty>& bandProperties()
{
    using B = ReportBand;
    using V = QVariant;
    // Bands that read a dataset: both the source and the choice to print without records make
    // sense only for them.
    const auto data = forBands({BandType::MasterData, BandType::DetailData});
    // Only a detail band is linked to a master, so the master's name and the two field lists are
    // limited to it.
    const auto detail = forBands({BandType::DetailData});
    // The type is a label without a setter and can't be edited here. The linking fields are lists
    // in the model but one text in the form, joined with semicolons; reading it back drops empty
    // parts, so "a;;b" gives the two fields "a" and "b". The choices for "dataset", "master" and
    // "parent" are filled in later, because they depend on the data and the report.
    static const std::vector<BandProperty> properties = {
        {{QStringLiteral("name"), QStringLiteral("Name")}, [](const B& b) { return V(b.name); }, nullptr, nullptr},
        {{QStringLiteral("type"), QStringLiteral("Art"), PropertyKind::Label},
         [](const B& b) { return V(BandTypeCaption(b.type)); },
         nullptr,
         nullptr},
        {{QStringLiteral("height"), QStringLiteral("Höhe"), PropertyKind::Number},
         [](const B& b) { return V(b.height); },
         [](B& b, const V& v) { b.height = number(v); },
         nullptr},
        {{QStringLiteral("dataset"), QStringLiteral("Datenquelle"), PropertyKind::OpenChoice},
         [](const B& b) { return V(b.dataset); },
         [](B& b, const V& v) { b.dataset = v.toString(); },
         data},
        {{QStringLiteral("master"), QStringLiteral("Hauptband"), PropertyKind::OpenChoice},
         [](const B& b) { return V(b.master); },
         [](B& b, const V& v) { b.master = v.toString(); },
         detail},
        {{QStringLiteral("masterFields"), QStringLiteral("Felder des Hauptbands")},
         [](const B& b) { return V(b.masterFields.join(u';')); },
         [](B& b, const V& v) { b.masterFields = v.toString().split(u';', Qt::SkipEmptyParts); },
         detail},
        {{QStringLiteral("detailFields"), QStringLiteral("Felder der Details")},
         [](const B& b) { return V(b.detailFields.join(u';')); },
         [](B& b, const V& v) { b.detailFields = v.toString().split(u';', Qt::SkipEmptyParts); },
         detail},
        {{QStringLiteral("condition"), QStringLiteral("Bedingung")},
         [](const B& b) { return V(b.condition); },
         [](B& b, const V& v) { b.condition = v.toString(); },
         forBands({BandType::GroupHeader, BandType::Child})},
        {{QStringLiteral("parent"), QStringLiteral("Nach Band"), PropertyKind::Choice},
         [](const B& b) { return V(b.parent); },
         [](B& b, const V& v) { b.parent = v.toString(); },
         forBands({BandType::Child})},
        {{QStringLiteral("beforePrint"), QStringLiteral("Vor dem Druck (Funktion)")},
         [](const B& b) { return V(b.beforePrint); },
         [](B& b, const V& v) { b.beforePrint = v.toString(); },
         nullptr},
        {{QStringLiteral("printIfEmpty"), QStringLiteral("Auch ohne Datensätze drucken"), PropertyKind::Flag},
         [](const B& b) { return V(b.printIfEmpty); },
         [](B& b, const V& v) { b.printIfEmpty = v.toBool(); },
         data},
        {{QStringLiteral("reprintOnNewPage"), QStringLiteral("Auf jeder Seite wiederholen"), PropertyKind::Flag},
         [](const B& b) { return V(b.reprintOnNewPage); },
         [](B& b, const V& v) { b.reprintOnNewPage = v.toBool(); },
         forBands({BandType::GroupHeader, BandType::ColumnHeader})},
        {{QStringLiteral("stretch"), QStringLiteral("Mit dem Inhalt wachsen"), PropertyKind::Flag},
         [](const B& b) { return V(b.stretch); },
         [](B& b, const V& v) { b.stretch = v.toBool(); },
         nullptr},
        {{QStringLiteral("startNewPage"), QStringLiteral("Auf neuer Seite beginnen"), PropertyKind::Flag},
         [](const B& b) { return V(b.startNewPage); },
         [](B& b, const V& v) { b.startNewPage = v.toBool(); },
         nullptr},
        {{QStringLiteral("visible"), QStringLiteral("Sichtbar"), PropertyKind::Flag},
         [](const B& b) { return V(b.visible); },
         [](B& b, const V& v) { b.visible = v.toBool(); },
         nullptr},
    };
    return properties;
}

// A named paper size in millimetres, given upright; landscape is a separate property of the page
// and doesn't swap these numbers.
struct PaperFormat {
    // Serves as both the key and the caption of the choice, and is what the paper getter returns
    // and its setter looks for.
    const char* name;
    // Width first, then height. A page must match both to be shown under this name.
    QSizeF size;
};
// Adding an entry here is enough to offer a format: the choices, the getter and the setter of the
// "paper" row all loop over this array.
constexpr PaperFormat PaperFormats[] = {
    {"A4", {210, 297}}, {"A5", {148, 210}}, {"A3", {297, 420}}, {"Letter", {215.9, 279.4}}};

// The page table. Its rows have no visibility rule, so the page form always shows them all. The
// paper format isn't stored but worked out from width and height, which have rows of their own.
const std::vector<PageProperty>& pageProperties()
{
    using P = ReportPage;
    using V = QVariant;
    // The choices are collected before the table because the "paper" entry takes them as part of
    // its row.
    std::vector<PropertyChoice> formats;
    for (const PaperFormat& f : PaperFormats)
        formats.push_back({QLatin1String(f.name), QLatin1String(f.name)});
    // The empty key matches what the getter returns for a size that is in no entry of
    // PaperFormats, so the form has a choice to show for it.
    formats.push_back({QString(), QStringLiteral("eigenes Format")});
    // The page name uses the key "pageName" and has an ordinary setter: pages are selected by
    // index, so a new name doesn't disturb the selection and needs no renameTo().
    static const std::vector<PageProperty> properties = {
        {{QStringLiteral("pageName"), QStringLiteral("Seite")},
         [](const P& p) { return V(p.name); },
         [](P& p, const V& v) { p.name = v.toString(); },
         nullptr},
        {{QStringLiteral("paper"), QStringLiteral("Papierformat"), PropertyKind::Choice, formats},
         [](const P& p) {
             // Looks for the format by size: 210 x 297 gives "A4", while 297 x 210 matches no
             // entry. QSizeF compares with a small tolerance, so tiny rounding differences don't
             // matter.
             for (const PaperFormat& f : PaperFormats)
                 if (p.paperSize == f.size)
                     return V(QLatin1String(f.name));
             // Reached for a size of the user's own; this is the key of "eigenes Format".
             return V(QString());
         },
         [](P& p, const V& v) {
             // Picking "eigenes Format" matches no name and leaves the size alone. The getter then
             // gives the same result as before, so assign() reports no change; a size of one's own
             // comes from the width and height rows.
             for (const PaperFormat& f : PaperFormats)
                 if (v.toString() == QLatin1String(f.name))
                     p.paperSize = f.size;
         },
         nullptr},
        {{QStringLiteral("paperWidth"),
          QStringLiteral("Breite (mm)"),
          PropertyKind::Number,
          {},
          ReportPageMinMm,
          ReportPageMaxMm},
         [](const P& p) { return V(p.paperSize.width()); },
         [](P& p, const V& v) { p.paperSize.setWidth(number(v)); },
         nullptr},
        {{QStringLiteral("paperHeight"),
          QStringLiteral("Höhe (mm)"),
          PropertyKind::Number,
          {},
          ReportPageMinMm,
          ReportPageMaxMm},
         [](const P& p) { return V(p.paperSize.height()); },
         [](P& p, const V& v) { p.paperSize.setHeight(number(v)); },
         nullptr},
        {{QStringLiteral("landscape"), QStringLiteral("Querformat"), PropertyKind::Flag},
         [](const P& p) { return V(p.landscape); },
         [](P& p, const V& v) { p.landscape = v.toBool(); },
         nullptr},
        {{QStringLiteral("marginLeft"), QStringLiteral("Rand links (mm)"), PropertyKind::Number, {}, 0, 200},
         [](const P& p) { return V(p.margins.left()); },
         [](P& p, const V& v) { p.margins.setLeft(number(v)); },
         nullptr},
        {{QStringLiteral("marginTop"), QStringLiteral("Rand oben (mm)"), PropertyKind::Number, {}, 0, 200},
         [](const P& p) { return V(p.margins.top()); },
         [](P& p, const V& v) { p.margins.setTop(number(v)); },
         nullptr},
        {{QStringLiteral("marginRight"), QStringLiteral("Rand rechts (mm)"), PropertyKind::Number, {}, 0, 200},
         [](const P& p) { return V(p.margins.right()); },
         [](P& p, const V& v) { p.margins.setRight(number(v)); },
         nullptr},
        {{QStringLiteral("marginBottom"), QStringLiteral("Rand unten (mm)"), PropertyKind::Number, {}, 0, 200},
         [](const P& p) { return V(p.margins.bottom()); },
         [](P& p, const V& v) { p.margins.setBottom(number(v)); },
         nullptr},
    };
    return properties;
}

// Gives null for an unknown key, which the edit handlers check. The pointer refers to an element
// of the list, so the list must outlive it; the static tables do.
template <typename T> const Property<T>* findProperty(const std::vector<Property<T>>& list, const QString& key)
{
    for (const Property<T>& p : list)
        if (p.row.key == key)
            return &p;
    return nullptr;
}

// Adds a row for each entry, hidden or not by its rule later on. This must run before fillForm(),
// which addresses the rows by key.
template <typename T> void buildForm(PropertyForm& form, const std::vector<Property<T>>& list)
{
    for (const Property<T>& p : list)
        form.addRow(p.row);
}

// Brings the form in line with one subject; it is called again whenever the selection is
// refreshed.
template <typename T> void fillForm(PropertyForm& form, const std::vector<Property<T>>& list, const T& subject)
{
    for (const Property<T>& p : list) {
        // A missing rule has to be tested first, since calling an empty std::function throws.
        const bool shown = !p.shown || p.shown(subject);
        form.setRowVisible(p.row.key, shown);
        // Hidden rows aren't updated and may still hold the value of an earlier subject; they are
        // filled once a subject shows them.
        if (shown)
            form.setValue(p.row.key, p.get(subject));
    }
}

// Writes the value and tells whether the subject changed.
template <typename T> bool assign(const Property<T>& p, T& subject, const QVariant& value)
{
    // The comparison uses what the getter returns, not the value passed in, because setters may
    // round or replace it. With a stored width of 12.3, entering 12.34 is rounded to 12.3 again
    // and counts as no change.
    const QVariant before = p.get(subject);
    // Calls the setter without a check, so callers must have made sure it isn't null.
    p.set(subject, value);
    return p.get(subject) != before;
}

// Puts a form into a scroll area so that a long list of rows stays reachable in a low panel. The
// scroll area takes ownership of the form.
QScrollArea* scrolled(QWidget* form, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    // Lets the form follow the width of the panel, which is why the horizontal scroll bar can be
    // switched off below.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(form);
    return area;
}

} // namespace

// The three forms are created without a parent; scrolled() hands each to its scroll area, which
// then owns it. The rows are built once here, and later selections only show, hide and fill them.
PropertyEditor::PropertyEditor(ReportDesignModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_stack(new QStackedWidget(this)), m_title(new QLabel(this)),
      m_several(new QLabel(this)), m_objectForm(new PropertyForm), m_bandForm(new PropertyForm),
      m_pageForm(new PropertyForm)
{
    setObjectName(QStringLiteral("PropertyEditor"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_title->setObjectName(QStringLiteral("Label_Eigenschaften"));
    // A changed copy of the label's own font, so family and size stay as they were.
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    layout->addWidget(m_title);
    // The stretch factor gives the stack the height that the title leaves free.
    layout->addWidget(m_stack, 1);
    buildForm(*m_objectForm, objectProperties());
    buildForm(*m_bandForm, bandProperties());
    buildForm(*m_pageForm, pageProperties());
    m_several->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_several->setWordWrap(true);
    // The order matters: refresh() selects the pages of the stack by index, 0 for the page form, 1
    // for the band form and 2 for the object form.
    m_stack->addWidget(scrolled(m_pageForm, m_stack));
    m_stack->addWidget(scrolled(m_bandForm, m_stack));
    m_stack->addWidget(scrolled(m_objectForm, m_stack));
    // Selected by pointer and not by index, since the label goes into the stack itself, without a
    // scroll area around it.
    m_stack->addWidget(m_several);
    // Each form has its own handler, because a key such as "height" or "visible" exists in more
    // than one table and doesn't tell what kind of subject is meant.
    connect(m_objectForm, &PropertyForm::edited, this, &PropertyEditor::objectEdited);
    connect(m_bandForm, &PropertyForm::edited, this, &PropertyEditor::bandEdited);
    connect(m_pageForm, &PropertyForm::edited, this, &PropertyEditor::pageEdited);
    // Must come last: it fills rows and switches stack pages that the lines above create.
    refresh();
}

PropertyEditor::~PropertyEditor() = default;

// Takes the selection as names and an index instead of pointers, so that it can be looked up
// afresh after the model changes. Objects take precedence over the band, and the band over the
// page.
void PropertyEditor::showSelection(const QStringList& objects, const QString& band, int page)
{
    m_objects = objects;
    m_band = band;
    m_page = page;
    refresh();
}

// Offers the dataset names in the two forms that have such a row, charts in the one and data bands
// in the other. It changes the choices only and doesn't refill the forms.
void PropertyEditor::setDataSetNames(const QStringList& names)
{
    m_dataSets = names;
    std::vector<PropertyChoice> choices;
    // The name is both the stored key and the caption.
    for (const QString& name : names)
        choices.push_back({name, name});
    m_objectForm->setChoices(QStringLiteral("dataset"), choices);
    m_bandForm->setChoices(QStringLiteral("dataset"), choices);
}

// Chooses what to show, from the most specific to the least: several objects, one object, a band,
// then the page. A name the model no longer finds falls through to the next step, so a deleted
// object gives way to its band or page.
void PropertyEditor::refresh()
{
    // With several objects there is no single subject to read values from, so a hint on moving and
    // resizing them replaces the form.
    if (m_objects.size() > 1) {
        m_title->setText(QStringLiteral("%1 Objekte").arg(m_objects.size()));
        m_several->setText(
            QStringLiteral("Mehrere Objekte sind ausgewählt: mit der Maus oder den Pfeiltasten verschieben, "
                           "mit Umschalt+Pfeiltasten in der Größe ändern."));
        m_stack->setCurrentWidget(m_several);
        return;
    }
    if (m_objects.size() == 1) {
        // Tested for null because the name may be out of date; the code then goes on with the
        // band.
        if (const ReportObject* o = m_model.findObject(m_objects.first())) {
            m_title->setText(ObjectTypeCaption(o->type) + QStringLiteral(" ") + o->name);
            fillForm(*m_objectForm, objectProperties(), *o);
            m_stack->setCurrentIndex(2);
            return;
        }
    }
    if (const ReportBand* b = m_model.findBand(m_band)) {
        // Candidates for the "parent" row, filled only when the band is a child band.
        std::vector<PropertyChoice> bands;
        // Candidates for the "master" row, gathered from the master data bands of every page.
        std::vector<PropertyChoice> masters;
        for (const ReportPage& p : m_model.definition().pages) {
            // Finds the page that holds the band by comparing addresses, not names. This relies on
            // findBand() returning a pointer into the same definition that is walked here.
            const bool here =
                std::any_of(p.bands.begin(), p.bands.end(), [b](const ReportBand& other) { return &other == b; });
            // Parents come only from the band's own page, and ParentBandChoices() decides which of
            // its bands qualify.
            if (here && b->type == BandType::Child)
                for (const QString& name : ParentBandChoices(p, b->name))
                    bands.push_back({name, name});
            for (const ReportBand& other : p.bands)
                if (other.name != b->name && other.type == BandType::MasterData)
                    masters.push_back({other.name, other.name});
        }
        // Choices are set before the form is filled, so that the band's parent and master are set
        // on rows that already know them.
        m_bandForm->setChoices(QStringLiteral("parent"), bands);
        m_bandForm->setChoices(QStringLiteral("master"), masters);
        m_title->setText(BandTypeCaption(b->type) + QStringLiteral(" ") + b->name);
        fillForm(*m_bandForm, bandProperties(), *b);
        m_stack->setCurrentIndex(1);
        return;
    }
    const auto& pages = m_model.definition().pages;
    // Keeps the index within the pages that exist and stores it: with three pages, an index of 5
    // becomes 2. Since pageEdited() uses the same member, an edit goes to the page that is shown.
    m_page = std::clamp(m_page, 0, static_cast<int>(pages.size()) - 1);
    m_title->setText(QStringLiteral("Seite ") + pages[static_cast<size_t>(m_page)].name);
    fillForm(*m_pageForm, pageProperties(), pages[static_cast<size_t>(m_page)]);
    m_stack->setCurrentIndex(0);
}

// Moves the keyboard focus to the row with the main content of a single selected object. With no
// object, or several, it does nothing.
void PropertyEditor::focusContent()
{
    const ReportObject* o = m_objects.size() == 1 ? m_model.findObject(m_objects.first()) : nullptr;
    if (!o)
        return;
    // Types other than text and picture get "expression", though its row is shown only for check
    // boxes and bar codes. For a line or a chart the visibility test below then leaves the focus
    // where it is.
    const QString key = o->type == ObjectType::Text      ? QStringLiteral("text")
                        : o->type == ObjectType::Picture ? QStringLiteral("source")
                                                         : QStringLiteral("expression");
    // isVisibleTo() asks whether the editor would show if this panel did, so it works before the
    // panel is on screen. It is false for a hidden row and for a form that isn't the current page
    // of the stack.
    if (QWidget* editor = m_objectForm->editor(key); editor && editor->isVisibleTo(this))
        editor->setFocus(Qt::OtherFocusReason);
}

// Renames an object or a band and keeps the selection on it. The old name is passed by value
// because bandEdited() passes m_band itself, which is overwritten in here.
void PropertyEditor::renameTo(PropertyForm& form, QString oldName, const QString& newName)
{
    QString why;
    // Spaces around the new name are dropped, and the selection below has to use the same trimmed
    // form or it wouldn't find the subject again.
    if (m_model.rename(oldName, newName.trimmed(), &why)) {
        // The selection refers to subjects by name, so it must follow the rename before refresh()
        // looks them up; otherwise the form would fall back to the band or page.
        if (m_objects.size() == 1 && m_objects.first() == oldName)
            m_objects = QStringList{newName.trimmed()};
        if (m_band == oldName)
            m_band = newName.trimmed();
        refresh();
        return;
    }
    // The rename was refused: the row gets the old name back before the message appears, so the
    // form again shows what the model holds.
    form.setValue(QStringLiteral("name"), oldName);
    // The model may refuse without giving a reason; then only the row is reset.
    if (!why.isEmpty())
        ShowError(why);
}

// Applies an edit from the object form to the selected object.
void PropertyEditor::objectEdited(const QString& key, const QVariant& value)
{
    // An edit needs exactly one object as its target.
    if (m_objects.size() != 1)
        return;
    const QString name = m_objects.first();
    // Handled before the lookup, because the "name" entry has no setter and the edit would be
    // dropped below.
    if (key == QLatin1String("name")) {
        renameTo(*m_objectForm, name, value.toString());
        return;
    }
    const ObjectProperty* p = findProperty(objectProperties(), key);
    if (!p || !p->set)
        return;
    // The model runs the function on the object with this name, and the result of assign() tells
    // it whether anything changed. The row's label goes into the caption of the step, for example
    // "Breite ändern".
    m_model.editObject(
        name, QStringLiteral("%1 ändern").arg(p->row.label), [&](ReportObject& o) { return assign(*p, o, value); },
        key);
}

// The same path as for objects, with the band table and the selected band's name.
void PropertyEditor::bandEdited(const QString& key, const QVariant& value)
{
    // Without a band name there is nothing to write to.
    if (m_band.isEmpty())
        return;
    if (key == QLatin1String("name")) {
        renameTo(*m_bandForm, m_band, value.toString());
        return;
    }
    const BandProperty* p = findProperty(bandProperties(), key);
    // Stops rows that are only shown, such as "type", from reaching assign(), which calls the
    // setter unchecked.
    if (!p || !p->set)
        return;
    m_model.editBand(
        m_band, QStringLiteral("%1 ändern").arg(p->row.label), [&](ReportBand& b) { return assign(*p, b, value); },
        key);
}

// Pages need no case for the name: "pageName" has a setter and is written like any other property.
void PropertyEditor::pageEdited(const QString& key, const QVariant& value)
{
    const PageProperty* p = findProperty(pageProperties(), key);
    if (!p || !p->set)
        return;
    // Addresses the page by index, which refresh() has brought into range when it showed the form.
    m_model.editPage(
        m_page, QStringLiteral("%1 ändern").arg(p->row.label),
        [&](ReportPage& page) { return assign(*p, page, value); }, key);
}
