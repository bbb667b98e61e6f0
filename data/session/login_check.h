#pragma once

#include <QString>
#include <QStringList>

class DbConnection;

// The one current-user object: who is logged in, with the group, the flags and the special
// rights every screen asks about. Owned by the main window; the login and the user switch
// refill it.
class TZorvBenutzerClass {
public:
    TZorvBenutzerClass() = default;

    int Benutzer_ID = 0;
    int Benutzergruppen_ID = 0;
    int DefaultStandortID = 1;
    QString Benutzername;
    QString Vorname;
    QString Nachname;
    QString IP_Adresse;
    QString Mitarbeiter_ID;
    QString DBServer;
    QString DBName;
    bool IstAdmin = false;
    bool Supervisor = false;
    // The user's location ids, ascending; the single entry "-1" when there are none.
    QStringList StandortListe;
    QString ExportFolderGKV;
    QString AnamneseKey;
    bool LoeschBesuche = false;
    bool LoeschKontakte = false;
    bool LoeschBemerkungen = false;
    bool LoeschVertraege = false;
    bool LoeschKurszuordnungen = false;
    bool AendForderungsmanagement = false;
    bool AendAbrechnungsmanagement = false;
    // With the administrator flag: may reset billing runs and final stages (change bit 2).
    bool BillingResetRight = false;

    // The location list as comma text ("1,2" or "-1"), for IN (...) lists.
    QString StandortListeText() const { return StandortListe.join(u','); }
};

// The bit of Aenderrechte that grants BillingResetRight; it counts for administrators too.
constexpr int kBillingResetBit = 2;

// Result codes of CheckUserLogin.
enum LoginResult {
    LoginOk = 0,
    LoginNoConnection = 1,
    LoginNoStandortAccess = 2,
    LoginWrongData = 3,
    LoginBlocked = 4,
    LoginNotYetValid = 5,
    LoginNoLongerValid = 6,
    LoginNoGroup = 7,
    LoginGroupNotAtStandort = 8,
    LoginNameNotUnique = 9,
};

// Checks name and password at a location; on 0 fills the user object (and replaces a stored
// password of an older form by the current one). A failed check leaves the object as it was.
// The clear password never enters statement text. Database errors raise (DbError).
// connection: nullptr for the main connection.
int CheckUserLogin(const QString& userName, const QString& password, int standortId, TZorvBenutzerClass& user,
                   DbConnection* connection = nullptr);

// The message of the codes 3 to 9; other codes show nothing.
void ShowLoginError(int code);
// "Sie haben keine Zugriffsberechtigung für den Standort <name>!" (empty name: "für diesen Standort").
void ShowNoStandortAccess(const QString& standortName);
