#pragma once

#include <QLocale>

#include <clocale>
#include <gtest/gtest.h>
#include <optional>
#include <string>

// The process locale for one test: C, or a German one where the decimal separator is a comma.
// Literal and amount routines must give the same text under both.
class TestLocale {
public:
    explicit TestLocale(const char* name) : m_saved(std::setlocale(LC_ALL, nullptr)), m_savedQt(QLocale())
    {
        const bool c = std::string(name) == "C";
        m_installed = std::setlocale(LC_ALL, name) != nullptr || c;
        if (m_installed)
            QLocale::setDefault(c ? QLocale::c() : QLocale(QLocale::German, QLocale::Germany));
    }
    ~TestLocale()
    {
        std::setlocale(LC_ALL, m_saved.c_str());
        QLocale::setDefault(m_savedQt);
    }
    TestLocale(const TestLocale&) = delete;
    TestLocale& operator=(const TestLocale&) = delete;
    bool installed() const { return m_installed; }

private:
    std::string m_saved;
    QLocale m_savedQt;
    bool m_installed = false;
};

// Runs every case of a suite once per locale of kTestLocales.
class LocaleParamTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        m_locale.emplace(GetParam());
        if (!m_locale->installed())
            GTEST_SKIP() << "locale " << GetParam() << " not installed";
    }
    void TearDown() override { m_locale.reset(); }

private:
    std::optional<TestLocale> m_locale;
};

inline const auto kTestLocales = ::testing::Values("C", "de_DE.UTF-8");
