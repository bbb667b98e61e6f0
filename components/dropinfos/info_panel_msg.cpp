/*
 * Fills and orders the lines of an info panel notice and hands the finished notice to a receiver
 * through Qt's event queue. A producer builds a TInfoPanelMsg and calls PostInfoPanelMsg, which
 * wraps it in a TInfoPanelMsgEvent; ownership moves along with it. Line colours follow from
 * priorities, which stay optional until a sort needs them.
 */
#include "components/dropinfos/info_panel_msg.h"

#include <QCoreApplication>

QColor TMsgProperties::PriorityColor() const
{
    switch (m_priority) {
    case 2:
        return QColor(0, 128, 0);
    case 3:
    case 4:
        return QColor(255, 0, 0);
    default:
        return QColor(0, 0, 0);
    }
}

void TInfoPanelMsg::SetLines(const QStringList& lines)
{
    m_lines.clear();
    for (const QString& line : lines)
        AddLine(line);
}

QStringList TInfoPanelMsg::LineTexts() const
{
    QStringList texts;
    for (const TInfoPanelMsgLine& line : m_lines)
        texts << line.text;
    return texts;
}

quint8 TInfoPanelMsg::LinePriority(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_lines.size()))
        return 0;
    const auto& properties = m_lines[static_cast<size_t>(index)].properties;
    return properties ? properties->Priority() : 0;
}

QColor TInfoPanelMsg::LineColor(int index) const
{
    return TMsgProperties(LinePriority(index)).PriorityColor();
}

void TInfoPanelMsg::AddMenuEntry(const QString& caption, TInfoMenuItem::TInfoMenuAction action)
{
    m_menuEntries.push_back({caption, TInfoMenuItem(std::move(action))});
}

void TInfoPanelMsg::EnsureLineProperties()
{
    for (TInfoPanelMsgLine& line : m_lines)
        if (!line.properties)
            line.properties = TMsgProperties(0);
}

bool TInfoPanelMsg::SortByPriority()
{
    if (m_lines.empty())
        return false;
    // The loop below reads the properties without testing them, so each line must have some first.
    EnsureLineProperties();
    // Bubbling passes under a fixed budget of comparisons, so a long message cannot hold up
    // the producer; the budget running out ends the sort where it stands.
    int budget = 100;
    // Priorities 0, 3, 2 become 3, 2, 0 in the first pass; the second finds nothing to swap and
    // ends the sort after four comparisons.
    bool changed = true;
    while (changed) {
        changed = false;
        for (size_t i = 1; i < m_lines.size(); ++i) {
            --budget;
            if (m_lines[i].properties->Priority() > m_lines[i - 1].properties->Priority()) {
                std::swap(m_lines[i], m_lines[i - 1]);
                changed = true;
            }
            if (budget <= 0)
                return false;
        }
    }
    return true;
}

QEvent::Type TInfoPanelMsgEvent::EventType()
{
    // Registered on the first call only, so every event of this class carries the same id.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

TInfoPanelMsgEvent::TInfoPanelMsgEvent(std::unique_ptr<TInfoPanelMsg> message)
    : QEvent(EventType()), m_message(std::move(message))
{
}

TInfoPanelMsgEvent::~TInfoPanelMsgEvent() = default;

void PostInfoPanelMsg(QObject* receiver, std::unique_ptr<TInfoPanelMsg> message)
{
    // Without a receiver the message is freed on return. Otherwise the event must come from the
    // heap, because postEvent takes ownership of it.
    if (!receiver)
        return;
    QCoreApplication::postEvent(receiver, new TInfoPanelMsgEvent(std::move(message)));
}
