/*
 * Turns rows of the invoices list into decisions, texts and records, without a window of its own.
 * The check boxes become a filter expression and the answer whether an export is allowed; that
 * answer drives the marks in FSEL, where 0 can be selected, 1 is selected and 2 cannot be. The
 * other functions read the current row, so the caller has to place the list first.
 * GezeigteRechnungAusListe takes a snapshot of that row, which ListenZeilenJetzt also builds from
 * freshly read rows so that the two can be compared.
 */
#include "contracts/invoices/invoice_list_rules.h"

#include <QStringList>

#include <functional>

#include "contracts/invoices/invoice_run.h"
#include "contracts/record/contract_values.h"
#include "contracts/record/invoice_record.h"
#include "contracts/record/invoice_values.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "data/domain/iban.h"

namespace {

int ListInt(const Dataset& liste, const char* name)
{
    return liste.fieldByName(QLatin1String(name)).asInteger();
}

QDate ListDate(const Dataset& liste, const char* name)
{
    return liste.fieldByName(QLatin1String(name)).asDate();
}

// Trimming makes a blank-padded id count as empty where an account is tested for, and lets ids
// from different reads compare equal.
QString ListString(const Dataset& liste, const char* name)
{
    return liste.fieldByName(QLatin1String(name)).asString().trimmed();
}

QString GermanDate(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// The expression of RechnungsFilterText does not name FSEL, so posting a new mark does not drop
// the row from the filtered list during a walk.
void SetMark(Dataset& liste, int fsel)
{
    liste.edit();
    liste.fieldByName(QStringLiteral("FSEL")).setValue(fsel);
    liste.post();
}

// " / IBAN: " and the IBAN when bank code and account are both given.
QString IbanSuffix(const QString& blz, const QString& kto)
{
    // BLZDL and BLZKD are integer columns, so a bank code of "0" is treated as none given.
    if (blz.isEmpty() || blz == QLatin1String("0") || kto.isEmpty())
        return {};
    return QStringLiteral(" / IBAN: ") + MakeIban(blz, kto);
}

// "Column > 0 AND Column < 5" and " AND Column <> v " for each of the values 1 to 4 not shown.
QString ValuesPart(const QString& column, std::initializer_list<bool> shown)
{
    // The position in the list is the code, so callers must pass the boxes in the order of the
    // codes 1 to 4. {true, true, true, false} for Status adds only " AND Status <> 4 "; with all
    // four off every code is excluded and no row matches.
    QString part = column + QStringLiteral(" > 0 AND ") + column + QStringLiteral(" < 5");
    int value = 0;
    for (const bool on : shown) {
        ++value;
        if (!on)
            part += QStringLiteral(" AND %1 <> %2 ").arg(column).arg(value);
    }
    return part;
}

// Gives every filtered row the mark `mark` answers for its status and mark, and comes back to
// the current row; answers the number of selected rows.
int RemarkRows(Dataset& liste, const std::function<int(int status, int fsel)>& mark)
{
    const Bookmark position = liste.bookmark();
    liste.disableControls();
    // Runs on every exit, also when a post throws. The bookmark is tested first because it may no
    // longer be valid after the walk.
    ScopeGuard restore([&liste, position] {
        if (liste.bookmarkValid(position))
            liste.gotoBookmark(position);
        liste.enableControls();
    });
    int anzahl = 0;
    for (liste.first(); !liste.eof(); liste.next()) {
        const int fsel = ListInt(liste, "FSEL");
        const int neu = mark(ListInt(liste, "Status"), fsel);
        // Rows that keep their mark are not posted, which spares an edit for each unchanged row.
        if (neu != fsel)
            SetMark(liste, neu);
        // Counts the new mark, not the old one, so the answer holds for the list as it is after
        // the walk.
        anzahl += neu == fsAusgewaehlt ? 1 : 0;
    }
    return anzahl;
}

} // namespace

QString RechnungsFilterText(const RechnungsFilter& filter)
{
    const QString status =
        ValuesPart(QStringLiteral("Status"), {filter.faellig, filter.gefordert, filter.gemahnt, filter.bezahlt});
    const QString zahlung =
        ValuesPart(QStringLiteral("ZahlungsArt"), {filter.bar, filter.lastschrift, filter.rechnung, filter.karte});
    QString tag = QStringLiteral("Abrechnung_Am >= 0 AND Abrechnung_Am <= 31");
    // The day is an upper limit, not an exact match, and contracts with day 0 stay in. In a month
    // of 30 days, choosing 15 gives "<= 15" and choosing 30 gives "<= 31", which keeps a contract
    // billed on the 31st.
    if (filter.zahlungstag >= 1)
        tag += QStringLiteral(" AND Abrechnung_Am <= %1")
                   .arg(filter.zahlungstag >= filter.tageImMonat ? 31 : filter.zahlungstag);
    const QString combined = status + QStringLiteral(" AND ") + zahlung + QStringLiteral(" AND ") + tag;
    if (filter.suche.isEmpty())
        return combined;
    // A copy, because replace changes the string in place and the filter is const. Quotes are
    // doubled so that they do not end the literal: O'Neil becomes '*O''Neil*'.
    QString text = filter.suche;
    const QString pattern = u'\'' + (u'*' + text.replace(u'\'', QStringLiteral("''")) + u'*') + u'\'';
    // The other conditions stand in both branches of the OR, so a hit by contract number still
    // obeys the check boxes and the payment day.
    return QStringLiteral("(Kunde LIKE ") + pattern + QStringLiteral(" AND ") + combined + QStringLiteral(") OR ") +
           QStringLiteral("(VertragNr LIKE ") + pattern + QStringLiteral(" AND ") + combined + u')';
}

// The conditions on the filter and the accounts are the ones ExportHinweis puts into words; a
// change here needs the same change there, or the user gets a wrong hint or none.
bool ExportErlaubt(const RechnungsFilter& filter, bool konto1, bool konto2, bool konto3, bool andereKonten,
                   bool listeLeer)
{
    const int konten = int(konto1) + int(konto2) + int(konto3);
    return !listeLeer && (filter.faellig || filter.gefordert || filter.gemahnt) && !filter.bezahlt &&
           filter.lastschrift && !filter.bar && !filter.rechnung && !filter.karte && konten == 1 && !andereKonten;
}

// An empty list is not covered, as no filter setting is to blame for it by itself.
QString ExportHinweis(const RechnungsFilter& filter, bool konto1, bool konto2, bool konto3, bool andereKonten)
{
    QStringList fehlt;
    if (!filter.faellig && !filter.gefordert && !filter.gemahnt)
        fehlt << QStringLiteral("„fällig“, „gefordert“ oder „gemahnt“ anhaken");
    if (filter.bezahlt)
        fehlt << QStringLiteral("den Haken bei „bezahlt“ entfernen");
    if (!filter.lastschrift || filter.bar || filter.rechnung || filter.karte)
        fehlt << QStringLiteral("als Zahlungsart nur „Lastschrift“ anhaken");
    if (int(konto1) + int(konto2) + int(konto3) != 1)
        fehlt << QStringLiteral("genau ein Konto anhaken (1., 2. oder 3. Konto)");
    if (andereKonten)
        fehlt << QStringLiteral("den Haken bei „andere Kontoarten“ entfernen");
    if (fehlt.isEmpty())
        return {};
    // The last item is taken off to be joined with "und": three items read "a, b und c", two "a
    // und b", and a single one stands alone.
    const QString letzter = fehlt.takeLast();
    return QStringLiteral("Zur Auswahl für die Lastschrift bitte im Filter ") +
           (fehlt.isEmpty() ? letzter : fehlt.join(QStringLiteral(", ")) + QStringLiteral(" und ") + letzter) + u'.';
}

// Runs over the whole filtered list and overwrites marks set by hand: a due row the user had
// deselected is selected again when the export is allowed.
int SelectForExport(Dataset& liste, bool erlaubt)
{
    return RemarkRows(liste, [erlaubt](int status, int fsel) {
        // A due row marked 2 has no valid way to be debited (FaelligeZahlungsArt gave it that
        // mark), so it falls through and keeps it.
        if (status == rsFaellig && fsel != fsNichtAuswaehlbar)
            return erlaubt ? int(fsAusgewaehlt) : int(fsAuswaehlbar);
        // Demanded and dunned rows become selectable but are not preselected, so debiting them
        // takes a tick by the user. When the export is not allowed, a mark of 1 is cleared to 2.
        if (status == rsGefordert || status == rsGemahnt)
            return erlaubt ? int(fsAuswaehlbar) : int(fsNichtAuswaehlbar);
        return fsel;
    });
}

// Adjusts the count passed in instead of walking the list, so it must be the count of the marks as
// they stand now.
int ToggleSelection(Dataset& liste, int anzahlAusgewaehlt)
{
    if (!liste.active() || liste.isEmpty())
        return anzahlAusgewaehlt;
    const int fsel = ListInt(liste, "FSEL");
    if (fsel == fsAuswaehlbar) {
        SetMark(liste, fsAusgewaehlt);
        return anzahlAusgewaehlt + 1;
    }
    if (fsel == fsAusgewaehlt) {
        SetMark(liste, fsAuswaehlbar);
        // The lower bound keeps a count that was already 0 from turning negative.
        return qMax(0, anzahlAusgewaehlt - 1);
    }
    return anzahlAusgewaehlt;
}

// Inverts rather than selects: the marks 0, 1, 1, 2 become 1, 0, 0, 2, and the answer is 1.
int ExtSelectAll(Dataset& liste)
{
    return RemarkRows(liste, [](int, int fsel) {
        // The casts give each return of the lambda the type int; an enum value next to the int
        // fsel would leave its return type ambiguous.
        if (fsel == fsAuswaehlbar)
            return int(fsAusgewaehlt);
        return fsel == fsAusgewaehlt ? int(fsAuswaehlbar) : fsel;
    });
}

QString GetVertragText(const Dataset& liste)
{
    if (liste.isEmpty())
        return {};
    QString text = QStringLiteral("Nr. ") + ListString(liste, "VertragNr") + QStringLiteral(",  ") +
                   ListString(liste, "ModellName") + QStringLiteral(",  ab ") +
                   GermanDate(ListDate(liste, "GueltigAb"));
    // A contract without an end date has no valid GueltigBis, and the text then stops at its
    // start.
    if (ListDate(liste, "GueltigBis").isValid())
        text += QStringLiteral(",  bis ") + GermanDate(ListDate(liste, "GueltigBis"));
    return text;
}

// The name comes from the caller, while the account is that of the current row.
QString GetDienstleisterText(const QString& dienstleisterName, const Dataset& liste)
{
    if (liste.isEmpty())
        return {};
    return dienstleisterName + IbanSuffix(ListString(liste, "BLZDL"), ListString(liste, "KTODL"));
}

QString GetKundeText(const Dataset& liste)
{
    if (liste.isEmpty())
        return {};
    return ListString(liste, "Kunde") + IbanSuffix(ListString(liste, "BLZKD"), ListString(liste, "KTOKD"));
}

QString GetAbrechnungText(const Dataset& liste)
{
    if (liste.isEmpty())
        return {};
    // displayText applies the format set in DefineRechnungsListe, so the currency is already part
    // of the amount.
    QString text = liste.fieldByName(QStringLiteral("ZahlungsBetrag")).displayText() + QStringLiteral(", ") +
                   GermanDate(ListDate(liste, "IntervallBeginn")) + QStringLiteral(" - ") +
                   GermanDate(ListDate(liste, "IntervallEnde"));
    switch (ListInt(liste, "ZahlungsArt")) {
    case zaBar:
        text += QStringLiteral(", Barzahlung");
        break;
    case zaLastschrift:
        text += QStringLiteral(", Lastschrift");
        break;
    case zaRechnung:
        text += QStringLiteral(", per Rechnung");
        break;
    case zaKreditkarte:
        text += QStringLiteral(", Kartenzahlung");
        break;
    default:
        break;
    }
    const int intervall = ListInt(liste, "ZahlungsIntervall");
    const int tag = ListInt(liste, "Abrechnung_Am");
    // Only the last digit of the interval counts: 3 and 13 are both looked up as 13. An interval
    // without a name leaves out the whole bracket, the billing day included.
    const QString name = ZahlungsIntervallText(10 + intervall % 10);
    if (!name.isEmpty()) {
        text += QStringLiteral(" (") + name;
        // The billing day is added only for the last digits 2 to 8 and for a day from 1 to 31, so
        // day 0 does not show up as "zum 0.".
        if (intervall % 10 >= 2 && intervall % 10 <= 8 && tag >= 1 && tag <= 31)
            text += QStringLiteral(" zum %1.").arg(tag);
        text += u')';
    }
    text += QStringLiteral(", ") + StatusText(ListInt(liste, "Status"));
    const QDate seit = liste.fieldByName(QStringLiteral("StatusDatum")).asDate();
    if (seit.isValid())
        text += QStringLiteral(" seit ") + GermanDate(seit);
    return text;
}

// Cash is always offered, and the row's present kind stays on offer even when its accounts or
// mandate no longer allow it anew. A row paid in cash with a provider account but no customer
// account gets cash, invoice and card. The kinds are appended in a fixed order.
QList<int> AngeboteneZahlungsarten(const Dataset& liste, const QDate& abrechnungsDatum)
{
    const int art = ListInt(liste, "ZahlungsArt");
    const bool dlKonto = !ListString(liste, "BKID_Dienstleister").isEmpty();
    const bool kdKonto = !ListString(liste, "BKID_Kunde").isEmpty();
    QList<int> arten{zaBar};
    // A direct debit needs both accounts, active, and a mandate that holds.
    const bool kontenAktiv = ListInt(liste, "AKTDL") == 1 && ListInt(liste, "AKTKD") == 1;
    // An existing direct debit skips the checks; for other rows the mandate is judged at the
    // billing date, and a missing start or end date counts as no limit.
    if (art == zaLastschrift ||
        (dlKonto && kdKonto && kontenAktiv &&
         MandatGueltig(ListInt(liste, "LastschriftErteilt") == 1, ListDate(liste, "LastschriftVon"),
                       ListDate(liste, "LastschriftBis"), abrechnungsDatum)))
        arten << zaLastschrift;
    if (art == zaRechnung || dlKonto)
        arten << zaRechnung;
    if (art == zaKreditkarte || dlKonto)
        arten << zaKreditkarte;
    return arten;
}

// The next due period begins the day after the contract's last stored end, so cancelling an
// earlier invoice would leave a period that is not billed again. The comparison with rsFaellig
// shuts out due rows, which are computed and not stored.
bool StornoMoeglich(const Dataset& liste)
{
    return !liste.isEmpty() && ListInt(liste, "Status") > rsFaellig &&
           ListDate(liste, "IntervallEnde") == ListDate(liste, "EndOfLastIntervall");
}

VertragRechnung RechnungAusListe(const Dataset& liste)
{
    VertragRechnung rechnung;
    rechnung.vertragId = ListString(liste, "Vertrag_ID");
    rechnung.standort = ListInt(liste, "Standort_ID");
    rechnung.intervallEnde = ListDate(liste, "IntervallEnde");
    rechnung.zahlungsIntervall = ListInt(liste, "ZahlungsIntervall");
    rechnung.betrag = liste.fieldByName(QStringLiteral("ZahlungsBetrag")).asMoney();
    rechnung.bkKunde = ListString(liste, "BKID_Kunde");
    rechnung.bkDienstleister = ListString(liste, "BKID_Dienstleister");
    return rechnung;
}

// Both the list on screen and the rows read again go through here, so a value is trimmed and
// converted alike on both sides and a difference means changed data.
GezeigteRechnung GezeigteRechnungAusListe(const Dataset& liste)
{
    GezeigteRechnung gezeigt;
    gezeigt.rechnung = RechnungAusListe(liste);
    gezeigt.intervallBeginn = ListDate(liste, "IntervallBeginn");
    gezeigt.vertragNr = ListString(liste, "VertragNr");
    // Status, contract, location and period end form the key by which ListenZeilenJetzt finds the
    // row again; for a due row the period end is left out.
    gezeigt.listenStatus = ListInt(liste, "Status");
    gezeigt.listenArt = ListInt(liste, "ZahlungsArt");
    gezeigt.letztesEnde = ListDate(liste, "EndOfLastIntervall");
    gezeigt.kundenId = ListString(liste, "Kunden_ID");
    // The server's numbers are unsigned: the field keeps their bits.
    gezeigt.version = static_cast<quint64>(liste.fieldByName(QStringLiteral("Version")).asLargeInt());
    LastschriftVertrag& vertrag = gezeigt.vertrag;
    // The contract's own kind can differ from the row's: FaelligeZeile turns a due direct debit
    // without a valid mandate into an invoice in ZahlungsArt and leaves this column alone.
    vertrag.zahlungsArt = ListInt(liste, "VertragZahlungsArt");
    vertrag.gueltigAb = ListDate(liste, "GueltigAb");
    vertrag.gueltigBis = ListDate(liste, "GueltigBis");
    vertrag.lastschriftErteilt = ListInt(liste, "LastschriftErteilt") == 1;
    vertrag.lastschriftVon = ListDate(liste, "LastschriftVon");
    vertrag.lastschriftBis = ListDate(liste, "LastschriftBis");
    vertrag.abrechnungAm = ListInt(liste, "Abrechnung_Am");
    vertrag.dienstleisterId = ListString(liste, "Dienstleister_ID");
    vertrag.kunde = ListString(liste, "Kunde");
    // Filled by position: bank code, account number, holder column, active flag. The two texts
    // have the same type, so swapping them would still compile.
    vertrag.kundenKonto = {ListInt(liste, "BLZKD"), ListString(liste, "KTOKD"), ListString(liste, "KIHKD"),
                           ListInt(liste, "AKTKD") == 1};
    vertrag.dienstleisterKonto = {ListInt(liste, "BLZDL"), ListString(liste, "KTODL"), ListString(liste, "KIHDL"),
                                  ListInt(liste, "AKTDL") == 1};
    return gezeigt;
}
