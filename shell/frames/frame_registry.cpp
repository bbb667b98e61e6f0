/*
 * Maps class names to factories in one program-wide table and builds frames from it. A class must
 * be registered before create is called for it.
 */
#include "shell/frames/frame_registry.h"

#include "data/core/db_error.h"
#include "shell/frames/frame_default.h"

FrameRegistry& FrameRegistry::instance()
{
    // Constructed on the first call, so even registrations during static initialisation find it
    // ready.
    static FrameRegistry registry;
    return registry;
}

void FrameRegistry::add(const QString& className, Factory factory)
{
    m_factories.insert(className, std::move(factory));
}

void FrameRegistry::remove(const QString& className)
{
    m_factories.remove(className);
}

bool FrameRegistry::contains(const QString& className) const
{
    return m_factories.contains(className);
}

QStringList FrameRegistry::classNames() const
{
    QStringList names = m_factories.keys();
    // QHash returns its keys in no fixed order.
    names.sort();
    return names;
}

std::unique_ptr<TFRAME_DEFAULT> FrameRegistry::create(const QString& className, QObject* owner) const
{
    const auto it = m_factories.constFind(className);
    if (it == m_factories.constEnd())
        throw DataError(QStringLiteral("Die Maske %1 ist in dieser Programmversion nicht vorhanden.").arg(className));
    // Owned from here on, so an exception from AfterConstruction deletes the half-finished frame.
    std::unique_ptr<TFRAME_DEFAULT> frame(it.value()(owner));
    if (!frame)
        throw DataError(QStringLiteral("Die Maske %1 konnte nicht erstellt werden.").arg(className));
    frame->AfterConstruction();
    return frame;
}
