#pragma once

#include <QString>

#include <memory>
#include <vector>

// The errors the pre-billing check found, by category in the order of their first use. A plain
// model: the error list dialog shows it, the check asks it what was raised.

// Categories 1..5 and their captions; 5 "ToDo" is never raised.
enum CheckArCategory : int {
    ccInsured = 1,
    ccDoctor = 2,
    ccVisits = 3,
    ccPrescription = 4,
    ccToDo = 5,
};

// Severities: 1 a notice (ignored from the start), 2 a warning the user may ignore, 3 an error
// that blocks the billing; 0 for code 0 and the unused code 2.
int CheckArErrorSeverity(int code);
// The text of a code with its placeholder ("%s"/"%S"); empty for unknown codes.
QString CheckArErrorText(int code);
QString CheckArCategoryCaption(int category);

class TCheckArError {
public:
    TCheckArError(int code, const QString& argument);
    int Code() const { return m_code; }
    QString Argument() const { return m_argument; }
    int Severity() const { return CheckArErrorSeverity(m_code); }
    void SetIgnored(bool ignored) { m_ignored = ignored; }
    // Open: counts against OK (a severity, a code and not ignored).
    bool Open() const { return Severity() != 0 && m_code != 0 && !m_ignored; }
    // The text with the argument in place of its placeholder.
    QString Text() const;

private:
    int m_code;
    QString m_argument;
    bool m_ignored = false;
};

class TCheckArErrorCategory {
public:
    explicit TCheckArErrorCategory(int number) : m_number(number) {}
    int Number() const { return m_number; }
    QString Caption() const { return CheckArCategoryCaption(m_number); }
    TCheckArError& Add(int code, const QString& argument);
    int ErrorCount() const { return static_cast<int>(m_errors.size()); }
    TCheckArError& Error(int index) const { return *m_errors.at(index); }
    // Open errors of the category.
    int CountErrors() const;

private:
    int m_number;
    std::vector<std::unique_ptr<TCheckArError>> m_errors;
};

class TCheckArErrorList {
public:
    // Nothing for category or code 0.
    void AddError(int category, int code, const QString& argument = {});
    bool HasError(int code) const;
    int CountOpenErrors() const;
    int CategoryCount() const { return static_cast<int>(m_categories.size()); }
    TCheckArErrorCategory& Category(int index) const { return *m_categories.at(index); }
    // The category by number, appended on first use.
    TCheckArErrorCategory& GetCategory(int number);

private:
    std::vector<std::unique_ptr<TCheckArErrorCategory>> m_categories;
};
