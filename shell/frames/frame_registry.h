#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QObject;
class TFRAME_DEFAULT;

// The frame classes the program can create, by their class names. Each business library
// registers its frames at start-up; the shell creates frames only through here, so it never
// needs a business header. A class that is not registered cannot be opened, and whatever
// offers it stays hidden.
class FrameRegistry {
public:
    // Creates a frame owned by `owner` (a frame manager, normally).
    using Factory = std::function<TFRAME_DEFAULT*(QObject* owner)>;

    static FrameRegistry& instance();

    // A second registration of a name replaces the first.
    void add(const QString& className, Factory factory);
    void remove(const QString& className);
    bool contains(const QString& className) const;
    QStringList classNames() const;

    // Creates and finishes the frame (its AfterConstruction). Throws DataError for a class that
    // is not registered; whatever the frame raises while being built reaches the caller, and no
    // frame is left behind then.
    std::unique_ptr<TFRAME_DEFAULT> create(const QString& className, QObject* owner) const;

private:
    QHash<QString, Factory> m_factories;
};

// Registers T under its own class name; T has a constructor taking the owner.
template <class T> void RegisterFrameClass()
{
    FrameRegistry::instance().add(T::StaticClassName(), [](QObject* owner) { return new T(owner); });
}
