#pragma once

#include <functional>

// Base of settings objects that tell their owner of every change. Copying values from another
// object keeps this object's listener: settings are assigned, owners stay.
class ChangeNotifier {
public:
    void SetOnChange(std::function<void()> handler) { m_onChange = std::move(handler); }

protected:
    ChangeNotifier() = default;
    ChangeNotifier(const ChangeNotifier&) {}
    ChangeNotifier& operator=(const ChangeNotifier&) { return *this; }
    ~ChangeNotifier() = default;

    template <typename T> void Set(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        Changed();
    }
    void Changed()
    {
        if (m_onChange)
            m_onChange();
    }
    // Copies every value of another settings object of the same kind and notifies once.
    template <typename Settings> void AssignAll(const Settings& other)
    {
        auto& self = static_cast<Settings&>(*this);
        if (&other == &self)
            return;
        self = other; // keeps this object's listener
        Changed();
    }

private:
    std::function<void()> m_onChange;
};
