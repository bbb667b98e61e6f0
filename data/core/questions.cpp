/*
 * Asks the user short questions through the shared dialogs and turns the answers into a bool,
 * where true means the caller may go on. ConfirmByCode loops until the code is typed correctly or
 * the user gives up, while the other routines ask or report at most once per call. Nothing is
 * deleted, changed or ended here; acting on the answer is left to the caller.
 */
#include "data/core/questions.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScreen>
#include <QUrl>

#include <optional>

#include "data/core/child_process.h"
#include "data/core/dialogs.h"

bool ConfirmDelete(int kind, bool allowed)
{
    static const char* const names[] = {"Besuch", "Kontakt", "Vertrag", "Eintrag", "Kurszuordnung"};
    // A kind outside 0 to 4 falls back to index 3, "Eintrag", so the array is never read out of
    // bounds.
    const QString name = QString::fromUtf8(names[kind >= 0 && kind <= 4 ? kind : 3]);
    // "Kurszuordnung" (4) is feminine and takes "Diese"; the other four are masculine and take
    // "Diesen".
    const QString article = kind == 4 ? QStringLiteral("Diese") : QStringLiteral("Diesen");
    if (allowed) {
        return Dialogs().message(DlgType::Confirmation, {}, article + u' ' + name + QStringLiteral(" löschen?"),
                                 DlgButton::Yes | DlgButton::No) == DlgButton::Yes;
    }
    ShowInfo(QStringLiteral("Sie haben nicht die nötigen Rechte um ") + article.toLower() + u' ' + name +
             QStringLiteral(" zu löschen!"));
    return false;
}

bool ConfirmByCode(const QString& caption, const QString& text)
{
    QString previous;
    for (;;) {
        QString code;
        do {
            // bounded(9999) gives 0 to 9998, padded with zeros to four digits: 42 is shown and
            // compared as "0042".
            code = QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(9999), 4, 10, QLatin1Char('0'));
        } while (code == previous); // a retry must not show the code that was just mistyped
        previous = code;
        const QString prompt = text + QStringLiteral("\ngeben Sie nachfolgenden Code ein!\n\nCode: ") + code;
        const std::optional<QString> entry = Dialogs().inputText(caption, prompt, QString());
        // No value at all ends the question with a no; an empty text goes on and counts as a wrong
        // code.
        if (!entry)
            return false;
        if (*entry == code)
            return true;
        if (Dialogs().message(DlgType::Error, {}, QStringLiteral("Code nicht korrekt"),
                              DlgButton::Abort | DlgButton::Retry) != DlgButton::Retry)
            return false;
    }
}

bool StartMailTo(const QString& address, bool showError)
{
    const bool started = OpenUrlWithStandardChannelsOnly(QUrl(QStringLiteral("mailto:") + address));
    if (!started && showError)
        ShowError(QStringLiteral("Das E-Mail Programm konnte nicht gestartet werden!"));
    return started;
}

void DebugMessage(const QString& text)
{
    static const bool enabled = qEnvironmentVariable("MOVANTA_DEBUG_MESSAGES") == QLatin1String("1");
    if (enabled)
        ShowPlain(text);
}

bool CheckDisplayDpi()
{
    // Qt scales the interface itself; what counts is the DPI left after that scaling.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen there is nothing to judge and the check passes. Rounding tolerates small
    // deviations: 96.4 counts as 96.
    if (!screen || qRound(screen->logicalDotsPerInch()) == 96)
        return true;
    ShowInfo(QStringLiteral("Bitte stellen Sie die Anzeige auf normale Größe (96 DPI).\n\r\rDas Programm wird jetzt "
                            "beendet."));
    return false;
}
