/*
 * Builds the typed fields of an appointment dataset from a fixed table that gives each known
 * column its type and size. The caller picks the columns by name, and the fields are added in the
 * order of that list, not of the table.
 */
#include "staff/calendar/termin_fields.h"

#include "data/dataset/dataset.h"

namespace {

struct TerminColumn {
    const char* name;
    FieldType type;
    // Passed on as the field's size: 10 for the ids, and 0 for dates, times and numbers.
    int size;
};

constexpr TerminColumn kTerminColumns[] = {
    {"Termin_ID", FieldType::String, 10},
    {"Kalender_ID", FieldType::String, 10},
    {"Bezeichnung", FieldType::String, 100},
    {"Beschreibung", FieldType::String, 255},
    {"Ort", FieldType::String, 255},
    {"Source_ID", FieldType::String, 2},
    {"Datum", FieldType::Date, 0},
    {"Zeit_Start", FieldType::Time, 0},
    {"Zeit_Ende", FieldType::Time, 0},
    {"Prioritaet", FieldType::Integer, 0},
    {"NextRemember", FieldType::DateTime, 0},
    {"Serien_ID", FieldType::String, 10},
    {"SerienEx_ID", FieldType::String, 10},
    {"SerieIntervall", FieldType::Integer, 0},
    {"SeriePos", FieldType::Integer, 0},
    {"SerieTermin_ID", FieldType::String, 10},
    {"GueltigAb", FieldType::Date, 0},
    {"GueltigBis", FieldType::Date, 0},
    {"Titel", FieldType::String, 50},
    {"Farbe", FieldType::LargeInt, 0},
    {"Mitarbeiter_ID", FieldType::String, 10},
    {"Mitarbeiter", FieldType::String, 110},
};

} // namespace

// A name missing from the table adds no field and raises no error. The comparison is exact, letter
// case included, so "datum" would not find "Datum".
void AddTerminFields(Dataset& dataset, const QStringList& columns)
{
    for (const QString& name : columns) {
        for (const TerminColumn& column : kTerminColumns) {
            if (name != QLatin1String(column.name))
                continue;
            Field& field = dataset.addField(name, column.type, column.size);
            if (column.type == FieldType::Time)
                field.setDisplayFormat(QStringLiteral("hh:nn"));
        }
    }
}
