// The grid's CSV and HTML export: what the grid shows, record by record.
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include "components/grid/db_grid.h"
#include "components/grid/grid_column.h"
#include "components/grid/grid_html.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/user_only_file.h"
#include "data/core/windows1252.h"
#include "data/dataset/dataset.h"

namespace {
using Fmt = TZorvDevDbGridExportFormat;
const QString CsvFilter = QStringLiteral("CSV-Datei (*.csv)");
const QString HtmlFilter = QStringLiteral("HTML-Tabelle (*.html)");
const QString LineEnd = QStringLiteral("\r\n");

// The extension with its dot, as the file name carries it; empty without one.
QString fileExtension(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

// A spreadsheet reads a cell starting with one of these as a formula (a customer named
// "=HYPERLINK(...)" would become a link), also behind blanks, no-break spaces or line feeds, and
// one starting with "|" as a command to another program; such a cell is written as text behind a
// single quote. A negative number of a number column stays a number.
QString neutralisedCsvCell(const QString& value, bool numberColumn)
{
    static const QString formulaStarts = QStringLiteral("=+-@");
    static const QRegularExpression negativeNumber(QStringLiteral("^-\\d[\\d.]*(,\\d+)?( ?\u20ac)?$"));
    const auto start = std::find_if_not(value.begin(), value.end(), [](QChar c) { return c.isSpace(); });
    const bool formula = start != value.end() && formulaStarts.contains(*start);
    if (!formula && !value.startsWith(u'|') && !value.startsWith(u'\t') && !value.startsWith(u'\r'))
        return value;
    if (numberColumn && negativeNumber.match(value).hasMatch())
        return value;
    return u'\'' + value;
}

QString csvValue(QString value)
{
    value.replace(QLatin1String("\""), QLatin1String("\"\""));
    return u'"' + value + u'"';
}

QString alignAttribute(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return QStringLiteral(" align=\"right\"");
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral(" align=\"center\"");
    return QStringLiteral(" align=\"left\"");
}
} // namespace

QString TZorvDevDbGrid::GetCellText(TZorvDevColumn* column) const
{
    if (!column)
        return {};
    const TZorvColumnDrawStyle style = column->DrawStyle();
    if (style == TZorvColumnDrawStyle::cdsIndex || style == TZorvColumnDrawStyle::cdsIndexFixed)
        return m_dataset ? QString::number(m_dataset->recNo()) : QString();
    const Field* f = column->GetField();
    return f ? f->displayText() : QString();
}

template <typename RowWriter> void TZorvDevDbGrid::walkRecords(RowWriter&& writeRow)
{
    if (!DataLinkActive())
        return;
    Dataset& ds = *m_dataset;
    const int recNo = ds.recNo();
    // Bound controls stay still, and hosts skip their detail loading while the flag is up.
    ds.disableControls();
    m_exporting = true;
    try {
        for (ds.first(); !ds.eof(); ds.next())
            writeRow();
        if (recNo > 0)
            ds.setRecNo(recNo);
    } catch (...) {
        try {
            if (recNo > 0 && ds.active())
                ds.setRecNo(recNo);
        } catch (...) {
        }
        m_exporting = false;
        ds.enableControls();
        throw;
    }
    m_exporting = false;
    ds.enableControls();
}

QString TZorvDevDbGrid::BuildCsvText()
{
    QString text;
    const auto line = [&](auto&& valueOf) {
        for (int i = 0; i < m_columns.Count(); ++i) {
            if (i > 0)
                text += u';';
            text += csvValue(valueOf(m_columns.Items(i)));
        }
        text += LineEnd;
    };
    line([](TZorvDevColumn* c) { return neutralisedCsvCell(c->TitleCaption(), false); });
    walkRecords([&] {
        line([this](TZorvDevColumn* c) { return neutralisedCsvCell(GetCellText(c), IsNumberField(c->GetField())); });
    });
    return text;
}

QString TZorvDevDbGrid::BuildHtmlText()
{
    QString text = QStringLiteral("<table border=\"1\">") + LineEnd;
    text += QStringLiteral(" <tr>") + LineEnd;
    for (int i = 0; i < m_columns.Count(); ++i) {
        const TZorvDevColumn* c = m_columns.Items(i);
        text += QStringLiteral("  <th") + alignAttribute(c->Title().Alignment) + u'>' +
                EscapeHtmlText(c->TitleCaption()) + QStringLiteral("</th>") + LineEnd;
    }
    text += QStringLiteral(" </tr>") + LineEnd;
    walkRecords([&] {
        text += QStringLiteral(" <tr>") + LineEnd;
        for (int i = 0; i < m_columns.Count(); ++i) {
            TZorvDevColumn* c = m_columns.Items(i);
            text += QStringLiteral("  <td") + alignAttribute(c->Alignment()) + u'>' + EscapeHtmlText(GetCellText(c)) +
                    QStringLiteral("</td>") + LineEnd;
        }
        text += QStringLiteral(" </tr>") + LineEnd;
    });
    text += QStringLiteral("</table>") + LineEnd;
    return text;
}

bool TZorvDevDbGrid::ChooseExportFile(const QString& title, QString& fileName, int format)
{
    const TZorvDevDbGridExportFormats formats = m_exportOptions.ExportFileFormats;
    QStringList filters;
    if (formats.testFlag(Fmt::efCSV))
        filters << CsvFilter;
    if (formats.testFlag(Fmt::efHTML))
        filters << HtmlFilter;
    QString selected;
    if (format == 1 && formats.testFlag(Fmt::efCSV))
        selected = CsvFilter;
    else if (format == 2 && formats.testFlag(Fmt::efHTML))
        selected = HtmlFilter;
    // A name typed without extension comes back with the one of the filter the user ended on.
    const QString chosen = Dialogs().saveFileName(title, fileName, filters.join(QLatin1String(";;")), &selected);
    if (chosen.isEmpty())
        return false;
    fileName = chosen;
    return true;
}

void TZorvDevDbGrid::ExportToFile(int format, const QString& fileName)
{
    const TZorvDevDbGridExportFormats formats = m_exportOptions.ExportFileFormats;
    QString name = fileName;
    if ((!m_exportOptions.ExportDialogTitle.isEmpty() || name.isEmpty()) && formats) {
        if (!ChooseExportFile(m_exportOptions.ExportDialogTitle, name, format))
            return;
    }
    const QString extension = fileExtension(name).toLower();
    bool csv = false;
    if (extension == QLatin1String(".csv") && formats.testFlag(Fmt::efCSV))
        csv = true;
    else if (!(extension == QLatin1String(".html") && formats.testFlag(Fmt::efHTML)))
        throw DataError(QStringLiteral("Unbekanntes Export-Format '") + extension + u'\'');

    // The text is complete before the file is touched: a failure while walking the records
    // leaves an existing file as it was.
    const QByteArray bytes = csv ? EncodeWindows1252(BuildCsvText()) : BuildHtmlText().toLatin1();
    // The lists hold insured persons' data: the file is its user's only.
    UserOnlyFile file(name);
    if (!file.open()) {
        throw DataError(QStringLiteral("Die Datei '%1' kann nicht erstellt werden: %2")
                            .arg(QDir::toNativeSeparators(name), file.errorString()));
    }
    if (!file.write(bytes) || !file.commit()) {
        throw DataError(QStringLiteral("Fehler beim Schreiben der Datei '%1': %2")
                            .arg(QDir::toNativeSeparators(name), file.errorString()));
    }
}
