#pragma once

#include <utility>

// Undo work when a scope ends, however it ends: a hook that throws must not leave a counter
// raised or a flag set for good.

// Runs the cleanup at the end of the scope.
template <typename Cleanup> class ScopeGuard {
public:
    explicit ScopeGuard(Cleanup cleanup) : m_cleanup(std::move(cleanup)) {}
    ~ScopeGuard() { m_cleanup(); }
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;

private:
    Cleanup m_cleanup;
};

// Gives the variable a value for the scope and its earlier value back at the end.
template <typename T> class ScopedValue {
public:
    ScopedValue(T& variable, T value) : m_variable(variable), m_saved(std::move(variable))
    {
        m_variable = std::move(value);
    }
    ~ScopedValue() { m_variable = std::move(m_saved); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& m_variable;
    T m_saved;
};

// Raises a counter for the scope.
class ScopedCount {
public:
    explicit ScopedCount(int& counter) : m_counter(counter) { ++m_counter; }
    ~ScopedCount() { --m_counter; }
    ScopedCount(const ScopedCount&) = delete;
    ScopedCount& operator=(const ScopedCount&) = delete;

private:
    int& m_counter;
};
