#pragma once

#include <QColor>
#include <QDateTime>
#include <QEvent>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;
class TInfoPanelMsg;

// Priority of one message line: 0-1 black, 2 green, 3-4 red.
class TMsgProperties {
public:
    explicit TMsgProperties(quint8 priority = 0) : m_priority(priority) {}
    quint8 Priority() const { return m_priority; }
    void SetPriority(quint8 priority) { m_priority = priority; }
    QColor PriorityColor() const;

private:
    quint8 m_priority;
};

// Extra popup entry of a message: what choosing it does with the message.
class TInfoMenuItem {
public:
    using TInfoMenuAction = std::function<void(TInfoPanelMsg* message)>;
    explicit TInfoMenuItem(TInfoMenuAction action) : m_action(std::move(action)) {}
    const TInfoMenuAction& Action() const { return m_action; }

private:
    TInfoMenuAction m_action;
};

struct TInfoPanelMsgLine {
    QString text;
    std::optional<TMsgProperties> properties; // none draws as priority 0
};

struct TInfoPanelMsgMenuEntry {
    QString caption;
    std::optional<TInfoMenuItem> item; // none: an entry without action
};

// One notice of the info panel (1 notice, 2 customer hint, 3 error). The producer builds it and
// posts it to the drop-infos control, which owns it from then on.
class TInfoPanelMsg {
public:
    explicit TInfoPanelMsg(quint8 kind) : m_kind(kind) {}

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption) { m_caption = caption; }
    QString Key() const { return m_key; }
    void SetKey(const QString& key) { m_key = key; }
    quint8 Kind() const { return m_kind; }
    int Number() const { return m_number; }
    void SetNumber(int number) { m_number = number; }
    // Invalid: no time.
    QDateTime Time() const { return m_time; }
    void SetTime(const QDateTime& time) { m_time = time; }

    std::vector<TInfoPanelMsgLine>& Lines() { return m_lines; }
    const std::vector<TInfoPanelMsgLine>& Lines() const { return m_lines; }
    // Replaces the lines; they carry no priority.
    void SetLines(const QStringList& lines);
    void AddLine(const QString& text) { m_lines.push_back({text, std::nullopt}); }
    void AddLine(const QString& text, quint8 priority) { m_lines.push_back({text, TMsgProperties(priority)}); }
    QStringList LineTexts() const;
    // Priority of line i; 0 for a line without properties.
    quint8 LinePriority(int index) const;
    QColor LineColor(int index) const;

    std::vector<TInfoPanelMsgMenuEntry>& MenuEntries() { return m_menuEntries; }
    const std::vector<TInfoPanelMsgMenuEntry>& MenuEntries() const { return m_menuEntries; }
    void AddMenuEntry(const QString& caption, TInfoMenuItem::TInfoMenuAction action);

    // Gives every line without properties priority 0.
    void EnsureLineProperties();
    // Highest priority first, equal priorities in their order. The sort gives up after 100
    // comparisons; false then and for a message without lines.
    bool SortByPriority();

private:
    QString m_caption;
    QString m_key;
    quint8 m_kind;
    int m_number = 0;
    QDateTime m_time;
    std::vector<TInfoPanelMsgLine> m_lines;
    std::vector<TInfoPanelMsgMenuEntry> m_menuEntries;
};

// The queued hand-over of a message to the drop-infos control; the event owns the message until
// the control takes it (and frees it when the receiver is gone first).
class TInfoPanelMsgEvent : public QEvent {
public:
    static QEvent::Type EventType();
    explicit TInfoPanelMsgEvent(std::unique_ptr<TInfoPanelMsg> message);
    ~TInfoPanelMsgEvent() override;
    std::unique_ptr<TInfoPanelMsg> TakeMessage() { return std::move(m_message); }

private:
    std::unique_ptr<TInfoPanelMsg> m_message;
};

// Posts the message to the receiver; it shows when the main thread next handles events.
void PostInfoPanelMsg(QObject* receiver, std::unique_ptr<TInfoPanelMsg> message);
