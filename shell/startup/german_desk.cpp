#include "shell/startup/german_desk.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLibraryInfo>
#include <QTranslator>

namespace {
// A date field whose screen chose no format of its own shows the locale's short format, which
// has a two-digit year in German; it gets the whole year, as the program's own pickers show it.
class WholeYearDateFields : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish) {
            if (auto* edit = qobject_cast<QDateTimeEdit*>(watched))
                widenYear(*edit);
        }
        return false;
    }

private:
    static void widenYear(QDateTimeEdit& edit)
    {
        const QLocale locale = edit.locale();
        const QString format = edit.displayFormat();
        if (format.contains(QLatin1String("yyyy")) || (format != locale.dateFormat(QLocale::ShortFormat) &&
                                                       format != locale.dateTimeFormat(QLocale::ShortFormat)))
            return;
        edit.setDisplayFormat(QString(format).replace(QLatin1String("yy"), QLatin1String("yyyy")));
    }
};
} // namespace

GermanDesk::GermanDesk(QApplication& app)
    : m_previous(QLocale()), m_qtTexts(std::make_unique<QTranslator>()),
      m_dateFields(std::make_unique<WholeYearDateFields>())
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    m_qtTextsLoaded = m_qtTexts->load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"),
                                      QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (m_qtTextsLoaded)
        QCoreApplication::installTranslator(m_qtTexts.get());
    app.installEventFilter(m_dateFields.get());
}

GermanDesk::~GermanDesk()
{
    // The translator and the filter leave the application as they are destroyed.
    QLocale::setDefault(m_previous);
}
