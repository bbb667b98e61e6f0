/*
 * Keeps two datasets in step: a small read-only list of places behind the combo box and the place
 * column of the bound record. The Load methods swap the list's query through open(), which then
 * selects the record's place again, and a change in the record reaches the box through m_link.
 * Writing goes the other way only from the activated signal or SetRecordPlace, so reloading the
 * list leaves the record untouched.
 */
#include "masterdata/common/place_box.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QSignalBlocker>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "masterdata/places/places_sql.h"
#include "shell/session/session_context.h"

PlaceBox::PlaceBox(QComboBox* box, Dataset* record, const QString& fieldName)
    : QObject(box), m_box(box), m_record(record), m_fieldName(fieldName), m_model(&m_places)
{
    m_places.setObjectName(box->objectName() + QStringLiteral("_Orte"));
    m_places.setReadOnly(true);
    m_model.setColumns({QStringLiteral("Ort")});
    {
        const QSignalBlocker quiet(box);
        box->setModel(&m_model);
        box->setModelColumn(0);
        box->setCurrentIndex(-1);
    }
    m_link.OnDataChange = [this] { showRecordPlace(); };
    m_link.setFieldName(fieldName);
    m_link.setDataSource(record);
    // activated fires for user choices only, not for setCurrentIndex. Box rows count from 0 and
    // records from 1, so row 2 is record 3. When the record refuses the edit, the box returns to
    // the place it still holds.
    connect(box, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= Count())
            return;
        m_places.setRecNo(index + 1);
        if (SetRecordPlace(m_places.fieldByName(QStringLiteral("Ort_ID")).value()))
            Q_EMIT PlaceChosen();
        else
            showRecordPlace();
    });
    box->installEventFilter(this);
}

void PlaceBox::Close()
{
    m_places.close();
    showRecordPlace();
}

void PlaceBox::open(const QString& sql)
{
    m_places.close();
    m_places.setCommandText(sql);
    m_places.open();
    showRecordPlace();
}

void PlaceBox::LoadPostcode(const QString& plz)
{
    open(SqlPlacesOfPostcode(plz));
}

void PlaceBox::LoadPostcodePrefix(const QString& text)
{
    open(SqlPlacesOfPostcodePrefix(text));
}

void PlaceBox::LoadTypedPostcodeStart(const QString& text)
{
    // " 101 " trims to three characters and loads the prefix 101; "10" closes the list.
    const QString start = text.trimmed();
    if (start.size() >= 3)
        LoadPostcodePrefix(start);
    else
        Close();
}

void PlaceBox::LoadPostcodePattern(const QString& text)
{
    if (text.contains(u'%'))
        open(SqlPlacesOfPostcodePattern(text));
    else
        LoadPostcode(text);
}

void PlaceBox::LoadPlace(const QVariant& ortId)
{
    open(SqlPlace(ortId));
}

bool PlaceBox::LocateRecordPlace()
{
    const int ortId = RecordPlace();
    return ortId != 0 && Count() > 0 && m_places.locate(QStringLiteral("Ort_ID"), ortId);
}

// 0 stands for no place, so LocateRecordPlace does not search for it.
int PlaceBox::RecordPlace() const
{
    Field* field = m_link.field();
    return field && !m_record->isEmpty() ? field->asInteger() : 0;
}

bool PlaceBox::SetRecordPlace(const QVariant& ortId)
{
    // An AbortOperation raised while entering edit state counts as a refusal; other exceptions
    // pass to the caller.
    try {
        if (!m_link.edit())
            return false;
    } catch (const AbortOperation&) {
        return false;
    }
    m_record->fieldByName(m_fieldName).setValue(ortId);
    return true;
}

QString PlaceBox::PostcodeOf(int ortId)
{
    return Session().connection().scalar(SqlPostcodeOf(ortId)).toString();
}

void PlaceBox::showRecordPlace()
{
    // m_box is a guarded pointer and turns null once the widget is destroyed, while the data link
    // may still report changes.
    if (!m_box)
        return;
    const QSignalBlocker quiet(m_box);
    m_box->setCurrentIndex(LocateRecordPlace() ? m_places.recNo() - 1 : -1);
}

bool PlaceBox::eventFilter(QObject* watched, QEvent* event)
{
    // Up, Down and the letters open the list, as a look-up box does.
    if (watched == m_box && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Up || key == Qt::Key_Down || (key >= Qt::Key_A && key <= Qt::Key_Z)) && Count() > 0 &&
            !m_box->view()->isVisible()) {
            m_box->showPopup();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
