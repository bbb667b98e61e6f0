/*
 * Holds the scheduler's default colour table, applies changes to it, and turns message numbers
 * into German error boxes. Both ways of writing colours end in changed(), so a repaint hangs on
 * one callback. The message part is independent of the colours: SetMessageID stores the number,
 * asks Text for the wording and opens a box only if there is some.
 */
#include "components/scheduler/scheduler_colors.h"

#include <QApplication>

#include "data/core/dialogs.h"

TZorvDevSchedulerColors::TZorvDevSchedulerColors()
{
    // No callback can be attached yet, so this first load notifies nobody.
    LoadDefaults();
}

void TZorvDevSchedulerColors::SetColor(SchedulerColorRole role, const QColor& color)
{
    m_colors[size_t(role)] = color;
    changed();
}

void TZorvDevSchedulerColors::LoadDefaults()
{
    // Values are matched to SchedulerColorRole by position alone: entry 0 is TitleBackColor1,
    // entry 32 TerminNextColor. A role inserted in the enum needs its value at the same place
    // here; a missing value would still compile and turn the last colour black.
    static constexpr std::array<quint32, size_t(SchedulerColorRole::Count)> defaults = {
        0x6F9DD9, 0x3370C1, 0x4B82CA, 0x2255A2, 0x7AA0D3, 0xFFFFFF, // title
        0xDCEBFB, 0xBFD9EC, 0xAFD0E6, 0xCEE4FA,                     // days bar
        0xD5EFD5, 0xAFE1B0, 0x9EDA9E, 0xB3E2B3,                     // today
        0xF9EDC4, 0xF3DA88, 0xF1D370, 0xF4DC8C,                     // Sundays and holidays
        0x7AA0D3, 0x38598B,                                         // days bar lines and texts
        0xDCEBFB, 0xBFD9EC, 0x5582B9, 0x38598B,                     // time axis
        0xFFFFFF, 0xF0F0F0, 0x939496, 0xBDBDBD,                     // page
        0xF0F0F0, 0x6F9DD9,                                         // scroll box, scheduler
        0xD1D1D1, 0x6ACA87, 0x7EAEDE,                               // past, running, future
    };
    for (size_t i = 0; i < defaults.size(); ++i)
        m_colors[i] = QColor::fromRgb(defaults[i]);
    changed();
}

void TZorvDevSchedulerColors::changed()
{
    if (OnChangeColors)
        OnChangeColors();
}

QString TZorvDevSchedulerMessages::Text(int id)
{
    switch (id) {
    case 100:
        return QStringLiteral("Keine Verbindung zur Datenbank!");
    case 101:
        return QStringLiteral("Termine konnten nicht geladen werden!");
    case 102:
        return QStringLiteral("Der Termin konnte nicht gelöscht werden!");
    case 103:
        return QStringLiteral("Das Kalenderdatum konnte nicht zugewiesen werden!");
    case 104:
        return QStringLiteral("Termine konnten nicht gespeichert werden!");
    default:
        return {};
    }
}

void TZorvDevSchedulerMessages::SetMessageID(int id)
{
    // Stored before the text is tested, so MessageID also reports ids that show nothing.
    m_messageId = id;
    const QString text = Text(id);
    if (text.trimmed().isEmpty())
        return;
    QApplication::beep();
    Dialogs().message(DlgType::Error, {}, text, DlgButton::Ok);
}
