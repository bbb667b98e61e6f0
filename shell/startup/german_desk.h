#pragma once

#include <QLocale>

#include <memory>

class QApplication;
class QObject;
class QTranslator;

// German throughout, whatever the workstation's locale (C.UTF-8 on a fresh machine): dates,
// month and day names and numbers, Qt's own texts in its standard dialogs (Debian's Qt
// translations) and date fields with the whole year ("14.12.2026"). The program holds it from
// the start to its end; its end restores what was before.
class GermanDesk {
public:
    explicit GermanDesk(QApplication& app);
    ~GermanDesk();
    GermanDesk(const GermanDesk&) = delete;
    GermanDesk& operator=(const GermanDesk&) = delete;

    // Whether Qt's German texts were found.
    bool QtTextsLoaded() const { return m_qtTextsLoaded; }

private:
    QLocale m_previous;
    std::unique_ptr<QTranslator> m_qtTexts;
    std::unique_ptr<QObject> m_dateFields;
    bool m_qtTextsLoaded = false;
};
