/*
 * Gives the settings pages their shared frame, configuration row and saving. A page opens its
 * location's row, change handlers copy control values into properties, and SaveProperties writes
 * the changed ones. Registry values go out one at a time, while document values are gathered in a
 * single XML document that is written back to the row's Data column. FindOrCreateConfigNode serves
 * both directions: loading reads the element it returns, saving sets its attribute.
 */
#include "shell/settings/settings_page.h"

#include <QCheckBox>
#include <QDomDocument>
#include <QDomElement>
#include <QLineEdit>
#include <QStringList>

#include "data/core/bounded_reader.h"
#include "data/core/db_connection.h"
#include "data/core/registry.h"
#include "data/dataset/ado_components.h"
#include "shell/settings/config_values.h"
#include "shell/settings/settings_sql.h"
#include "shell/settings/zorv_dev_property.h"
#include "ui_settings_page.h"

namespace {
const QString kDataColumn = QStringLiteral("Data");

// Null when there is no page, the row was not opened or the location has none; callers then leave
// the document alone.
Field* openRowData(const TFrame_Einstellungen_Default* page)
{
    if (!page)
        return nullptr;
    TZorvDevADODataSet& row = page->ADOQuery_xmlData();
    if (!row.active() || row.isEmpty())
        return nullptr;
    return row.findField(kDataColumn);
}

// The text a key element takes for the property's current value.
QString documentValue(const TZorvDevProperty& property)
{
    // Check boxes are stored as True or False in the document, whatever Boolean text the property
    // holds; unreadable text becomes False.
    if (qobject_cast<QCheckBox*>(property.Control))
        return ReadBooleanText(property.CurrentValue).value_or(false) ? QStringLiteral("True")
                                                                      : QStringLiteral("False");
    return property.CurrentValue;
}
} // namespace

QDomElement FindOrCreateConfigNode(QDomDocument& document, const TZorvDevProperty& property, const QString& value)
{
    const Field* data = openRowData(property.Page());
    if (!data)
        return {};
    // Only the first call parses the row. SaveProperties passes the same document again for each
    // property, so earlier changes are kept.
    if (document.isNull() || document.documentElement().isNull()) {
        try {
            document = ReadBoundedDom(data->asString(), QStringLiteral("Die Einstellungen der Seite"));
        } catch (const InputRefused&) {
            // The document is still null here, which later keeps SaveProperties from overwriting
            // the row's unreadable content.
            return {};
        }
    }
    // For "configuration\<section>" the first part must be the root's tag and the loop descends
    // from the second.
    const QStringList parts = property.Path.split(u'\\', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    QDomElement element = document.documentElement();
    if (element.isNull() || element.tagName() != parts.first())
        return {};
    for (int i = 1; i < parts.size(); ++i) {
        element = element.firstChildElement(parts.at(i));
        if (element.isNull())
            return {};
    }
    QDomElement key = element.firstChildElement(property.ValueName);
    if (key.isNull()) {
        key = document.createElement(property.ValueName);
        key.setAttribute(kValueAttribute, value);
        element.appendChild(key);
    }
    return key;
}

TFrame_Einstellungen_Default::TFrame_Einstellungen_Default(QWidget* parent)
    : QFrame(parent), m_ui(std::make_unique<Ui::TFrame_Einstellungen_Default>())
{
    m_ui->setupUi(this);
    m_xmlData = new TZorvDevADODataSet(this);
    m_xmlData->setObjectName(QStringLiteral("ADOQuery_xmlData"));
}

TFrame_Einstellungen_Default::~TFrame_Einstellungen_Default() = default;

QWidget* TFrame_Einstellungen_Default::Panel_Bereich() const
{
    return m_ui->Panel_Bereich;
}

void TFrame_Einstellungen_Default::SetReadOnly(bool flag)
{
    if (flag == m_readOnly)
        return;
    m_readOnly = flag;
    // Reaches nested controls too, but only those that exist now; a control added later is not
    // disabled by repeating the call, because an unchanged flag returns early.
    for (QWidget* control : findChildren<QWidget*>())
        control->setEnabled(!flag);
}

void TFrame_Einstellungen_Default::OpenConfigRow(int standortId)
{
    m_xmlData->close();
    m_xmlData->setSQL(SqlConfigRow(standortId));
    m_xmlData->open();
}

void TFrame_Einstellungen_Default::PropertyChanged(TZorvDevProperty* property)
{
    // Loading sets the controls from code; the handlers this triggers must not write back into the
    // properties.
    if (!m_loading && property)
        property->ReadFromControl();
}

bool TFrame_Einstellungen_Default::SaveProperties(const QList<TZorvDevProperty*>& properties)
{
    QDomDocument document;
    bool documentUsed = false;
    for (TZorvDevProperty* property : properties) {
        if (!property || !property->Changed())
            continue;
        if (property->Storage == psRegistry) {
            // A failed write has already told the user.
            (void)WriteRegKey(property->Path, property->ValueName, property->CurrentValue);
        } else if (property->Storage == psConfigDocument) {
            documentUsed = true;
            QDomElement key = FindOrCreateConfigNode(document, *property, property->CurrentValue);
            // A key created just now carries the raw property value; this replaces it with the
            // document's form, such as True for a ticked box.
            if (!key.isNull() && property->Control)
                key.setAttribute(kValueAttribute, documentValue(*property));
        }
    }
    // CanWriteConfig comes last, so a page is asked only when there is something to write.
    // Registry values are already stored by then, even if it declines.
    if (!documentUsed || document.isNull() || !openRowData(this) || !CanWriteConfig())
        return true;

    TZorvDevADODataSet& row = *m_xmlData;
    // The edit only lets the statement builder see which columns changed. The SQL must be built
    // before cancel drops the new Data; execute then does the actual write.
    row.edit();
    row.fieldByName(kDataColumn).setAsString(document.toString(-1));
    const QString sql = SqlConfigRowUpdate(row);
    row.cancel();
    if (!sql.isEmpty())
        DbConnection::mainOrThrow().execute(sql);
    // Reads the row again, so that the next load or save starts from what the database now holds.
    row.close();
    row.open();
    return true;
}
