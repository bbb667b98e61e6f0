#include "components/scheduler/scheduler_dialogs.h"

#include <QString>

#include "data/core/dialogs.h"

int SerienTerminDialog(int kind)
{
    const bool deleting = kind == 1;
    const QString caption = deleting ? QStringLiteral("Serientermin löschen") : QStringLiteral("Serientermin ändern");
    const QString text =
        deleting ? QStringLiteral("Dieser Termin gehört zu einer Serie.\nMöchten Sie nur diesen einen Termin "
                                  "löschen oder die Serie beenden?")
                 : QStringLiteral("Dieser Termin gehört zu einer Serie.\nMöchten Sie nur diesen einen Termin oder "
                                  "die Serie ändern?");
    const DlgButtonLabels labels{
        {DlgButton::Yes, QStringLiteral("Diesen Termin")},
        {DlgButton::No, deleting ? QStringLiteral("Serie beenden") : QStringLiteral("Serie ändern")},
        {DlgButton::Cancel, QStringLiteral("Abbrechen")}};
    switch (Dialogs().message(DlgType::Confirmation, caption, text, DlgButton::Yes | DlgButton::No | DlgButton::Cancel,
                              labels)) {
    case DlgButton::Yes:
        return SerienAnswerThis;
    case DlgButton::No:
        return SerienAnswerSeries;
    default:
        return SerienAnswerCancel;
    }
}
