#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

struct TCheckArState;

// The decisions of providing a prescription for billing, without a window or a statement.

// What the billing state of a prescription allows when "Abrechnung" is pressed.
enum class BillingStep {
    Error,         // refused: show `text` as an error
    Information,   // refused: show `text` as information
    AskWithdrawal, // a provision exists: ask `text`, then the typed code, then withdraw it
    Check,         // on to the pre-billing check
};

struct BillingDecision {
    BillingStep step;
    QString text;
};

// The first matching case decides: inactive customer, finished, finally billed, in billing, no
// new visits, an existing provision (which only a holder of change right bit 1 may withdraw from
// a corrected prescription). kindText is the checker's capitalised kind text ("Die Verordnung ").
BillingDecision DecideBillingState(const TCheckArState& state, const QString& kindText, bool korrigiert,
                                   bool mayChangeBilling);

// The kinds of provision in the dialog, in its order.
enum ProvisionKind {
    pkZwischenabrechnung = 0,
    pkEndabrechnung = 1,
    pkEndabrechnungAbbruch = 2,
};

// Items 1 and 2 are final billings.
bool IsFinalProvision(int arArt);

// Up to when the dialog counts the visits, and its label for it.
struct ProvisionCountEnd {
    QString label;
    QDate end;
};
// The chosen date, or the break-off date when the chosen one lies after it.
ProvisionCountEnd CountEndFor(const QDate& chosen, const QDate& abgebrochenAm);

// The warning about a long gap: a functional-training prescription provided for a partial
// billing whose last visit lies more than 6 whole weeks before the chosen date.
bool LastVisitWarning(const QString& rezeptId, int arArt, const QDateTime& lastVisit, const QDate& chosen);

// The check of "Zur Abrechnung bereitstellen".
enum class ProvisionVerdict {
    Accept,
    Refuse, // show `text`, the dialog stays open
    Abort,  // show `text`, the dialog closes with Abort
};
struct ProvisionCheck {
    ProvisionVerdict verdict;
    QString text;
};
// A prescription without GueltigBis counts as ended.
ProvisionCheck CheckProvisionChoice(int arArt, const QString& rezeptId, const QDate& chosen, const QDate& gueltigBis,
                                    int cTNall, int cAnzahl, const QDate& abgebrochenAm);
