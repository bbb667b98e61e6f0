/*
 * Keeps three things in step: the customer's Ort_ID field, the postcode edit and the list of
 * places behind the box. The id leads to the postcode through SyncPlzEdit, while typed text or
 * insurance card data lead back to an id through a freshly loaded list. Both directions share
 * m_orte, which LoadOrte closes and refills, so a list loaded for one purpose replaces the
 * previous one.
 */
#include "customers/card/customer_places.h"

#include <QComboBox>
#include <QLineEdit>

#include "customers/card/card_sql.h"
#include "customers/record/customer_display.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/dataset_model.h"
#include "data/dataset/field.h"
#include "shell/session/session_context.h"

CustomerPlaces::CustomerPlaces(Dataset& kunde, Dataset& orte, QLineEdit* plzEdit, QComboBox* ortBox, QObject* parent)
    : QObject(parent), m_kunde(kunde), m_orte(orte), m_plzEdit(plzEdit), m_ortBox(ortBox)
{
    m_orte.addField(QStringLiteral("Ort_ID"), FieldType::Integer);
    m_orte.addField(QStringLiteral("PLZ"), FieldType::String, 10);
    m_orte.addField(QStringLiteral("Ort"), FieldType::String, 50);
    // The model is owned by the parent passed in, not by this object.
    m_model = new DatasetModel(&m_orte, parent);
    m_model->setColumns({QStringLiteral("Ort"), QStringLiteral("Ort_ID")});
    connect(m_plzEdit, &QLineEdit::textEdited, this, &CustomerPlaces::PlzEdited);
}

void CustomerPlaces::LoadOrte(const QVariant& ortId, const QString& plz, int mode)
{
    m_orte.close();
    // The old list is already closed here, so a short text leaves the box without choices. Blanks
    // do not count: " 12 " is two characters and stops, "123" loads.
    if (mode == 1 && plz.trimmed().size() <= 2)
        return;
    m_orte.setConnection(&Session().connection());
    m_orte.setCommandText(SqlOrtChoices(ortId, plz, mode).join(QStringLiteral("\r\n")));
    m_orte.open();
    // Only a load by id rewrites the edit; in mode 1 this would replace the text being typed.
    if (mode == 0)
        SyncPlzEdit();
}

void CustomerPlaces::SyncPlzEdit()
{
    // PlzEdited returns at once while this flag is set, so filling the edit is not taken for user
    // input.
    const ScopedValue syncing(m_syncing, true);
    const QVariant ortId = m_kunde.active() ? m_kunde.fieldByName(QStringLiteral("Ort_ID")).value() : QVariant();
    m_plzEdit->setText(m_orte.active()
                           ? m_orte.lookup(QStringLiteral("Ort_ID"), {ortId}, QStringLiteral("PLZ")).toString()
                           : QString());
}

void CustomerPlaces::PlzEdited(const QString& text)
{
    if (m_syncing || !m_kunde.active())
        return;
    // Ort_ID may be written below, which needs the customer row in edit mode.
    if (!IsEditing(m_kunde))
        m_kunde.edit();
    LoadOrte(QVariant(), text, 1);
    // A postcode typed whole that names one place is that place: the box shows it, and so does the
    // list drawn over the box, which a click elsewhere closes without taking anything.
    if (!m_orte.active())
        return;
    QVariant place;
    int places = 0;
    // The list holds all postcodes that begin with the text, so only exact matches count. With
    // "12345" typed, one such row sets the place; two rows with that postcode, or none, leave
    // Ort_ID as it is.
    for (m_orte.first(); !m_orte.eof(); m_orte.next()) {
        if (m_orte.fieldByName(QStringLiteral("PLZ")).asString().trimmed() == text.trimmed()) {
            place = m_orte.fieldByName(QStringLiteral("Ort_ID")).value();
            ++places;
        }
    }
    Field& ort = m_kunde.fieldByName(QStringLiteral("Ort_ID"));
    if (places == 1 && !FieldValuesEqual(ort.value(), place))
        ort.setValue(place);
}

// Writes Ort_ID without switching to edit mode itself; TakeOverKVKDaten does that before calling.
void CustomerPlaces::TakeOverPlace(const QString& plz, const QString& ortsname)
{
    Field& ort = m_kunde.fieldByName(QStringLiteral("Ort_ID"));
    if (plz.isEmpty()) {
        m_plzEdit->clear();
        ort.clear();
        return;
    }
    LoadOrte(QVariant(), plz, 1);
    // For a postcode of two characters or fewer LoadOrte leaves the list closed, and the else
    // branch applies.
    if (m_orte.active() && m_orte.locate(QStringLiteral("PLZ;Ort"), {plz, ortsname},
                                         LocateOptions{.caseInsensitive = true, .partialKey = true})) {
        ort.setValue(m_orte.fieldByName(QStringLiteral("Ort_ID")).value());
        // Comes after setValue because it looks the postcode up by the customer's Ort_ID.
        SyncPlzEdit();
    } else {
        m_plzEdit->setText(plz);
        // Without this the customer's former place would stay beside the new postcode.
        ort.clear();
        m_ortBox->setFocus();
    }
}

QString CustomerPlaces::AddressText() const
{
    const bool loaded = m_kunde.active() && !m_kunde.isEmpty();
    if (!loaded)
        return KundeAddressLines({}, {}, {}, false, false);
    const QVariant ortId = m_kunde.fieldByName(QStringLiteral("Ort_ID")).value();
    // The place comes from the global places, or from the card's place list without them.
    auto place = [this, &ortId](const char* field) {
        if (const Field* lookup = m_kunde.findField(QLatin1String(field)))
            return lookup->asString();
        return m_orte.active() ? m_orte.lookup(QStringLiteral("Ort_ID"), {ortId}, QLatin1String(field)).toString()
                               : QString();
    };
    return KundeAddressLines(place("PLZ"), place("Ort"), m_kunde.fieldByName(QStringLiteral("Strasse")).asString(),
                             !m_kunde.fieldByName(QStringLiteral("Ort_ID")).isNull(), true);
}
