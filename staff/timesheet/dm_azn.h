#pragma once

// TDM_AZN ("Datenmodul Arbeitszeitnachweis", data module of the working-time records): the lists
// and statements the timesheet screens share.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTime>

#include <map>
#include <memory>

#include "data/dataset/ado_components.h"
#include "staff/timesheet/azn_type_ahead.h"
#include "staff/timesheet/timesheet_sql.h"

class QAction;
struct AznBereichAenderungen;
class QLabel;
class QLineEdit;
class QWidget;
class TFRAME_AZN_HF;

// "DM_AZN": the data module of the working-time records. It holds the entry list the frame shows
// and the editor edits, the pick lists, the history of the entry being edited, and the rules the
// screens share: numbering, overlaps, the administrator, and the list statement with its filters
// and paging. One instance at a time (Instance()); its actions open the frame and the dialogs.
class TDM_AZN : public QObject {
    Q_OBJECT
public:
    explicit TDM_AZN(QObject* owner = nullptr);
    ~TDM_AZN() override;

    // The module in use, or nullptr.
    static TDM_AZN* Instance();

    // ---- actions (objectNames as the rights and the frame's buttons know them)
    QAction* Action_Anzeigen_AZN() const { return m_anzeigen; }
    QAction* Action_SetAZNConnection() const { return m_verbinden; }
    QAction* Action_AZN_Beenden() const { return m_beenden; }
    QAction* Action_AZN_Neu() const { return m_neu; }
    QAction* Action_AZN_Bearbeiten() const { return m_bearbeiten; }
    QAction* Action_AZN_Verlauf() const { return m_verlauf; }
    QAction* Action_Anzeigen_BeLePr() const { return m_beLePr; }
    QAction* Action_Anzeigen_Geraete() const { return m_geraete; }
    QAction* Action_Anzeigen_Config_Benutzer() const { return m_configBenutzer; }
    QAction* Action_Anzeigen_Suche() const { return m_anzeigenSuche; }
    QAction* Action_Suche() const { return m_suche; }

    // ---- datasets
    TZorvDevADODataSet& ZorvDevADODataSet_AZN() const { return *m_eintraege; }
    TZorvDevADODataSet& Benutzer() const { return *m_benutzer; }
    TZorvDevADODataSet& Bereiche() const { return *m_bereiche; }
    TZorvDevADODataSet& Geraete() const { return *m_geraeteListe; }
    TZorvDevADODataSet& Kunden() const { return *m_kunden; }
    TZorvDevADODataSet& Leistungen() const { return *m_leistungen; }
    TZorvDevADODataSet& Mitarbeiter() const { return *m_mitarbeiter; }
    TZorvDevADODataSet& Kurse() const { return *m_kurse; }
    TZorvDevADODataSet& Standorte() const { return *m_standorte; }
    TZorvDevADODataSet& BenutzerKonfig() const { return *m_konfig; }
    TZorvDevADODataSet& BereichLeistungen() const { return *m_bereichLeistungen; }
    TZorvDevADODataSet& BereichProjekte() const { return *m_bereichProjekte; }
    TZorvDevADODataSet& Verlauf() const { return *m_verlaufListe; }
    Dataset& ZorvDevADODataSet_MitarbeiterClone() const { return *m_mitarbeiterClone; }
    Dataset& ZorvDevADODataSet_KundeClone() const { return *m_kundeClone; }
    Dataset& ZorvDevADODataSet_BereicheClone() const { return *m_bereicheClone; }
    TZorvDevADODataSet& FilterDataset() const { return *m_filterDataset; }

    // ---- the frame and its loading
    // Has the current location's frame manager show "FRAME_AZN" and sets it up.
    void AnzeigenAZN();
    // Sets up a frame that was created without the module's help.
    void Einrichten(TFRAME_AZN_HF* frame);
    // Out of line: the frame's class is only declared here.
    TFRAME_AZN_HF* Frame() const;
    void SetFrame(TFRAME_AZN_HF* frame);
    // Opens the pick lists and loads the first page (once per module).
    void SetAZNConnection();
    // Reads the customer list and its copy for the frame's filter, once, when a screen needs them.
    void KundenLaden();
    // Closes every dataset and frees the module.
    void Beenden();

    // ---- operations
    // NaechsteID for the module's tables; tab_azn numbers within the current entry's location.
    QString NaechsteID(const QString& table, const QString& keyColumn, const QString& prefix) const;
    // True when the times (HHMM, an end of 2400 is midnight) overlap no other entry of the entry's
    // employee that day.
    bool UeberschneidungPruefen(int beginn, int ende) const;
    QString ListenSqlErstellen(int offset, bool zusatzFilter) const;
    void ListeLaden(int offset, bool zusatzFilter);
    // The type-ahead filter of a pick list (see AznSucheAus) with its fixed conditions; onlyActive applies while the
    // editor's box "Nur aktive Kunden und Projekte anzeigen" is ticked.
    void SuchFilterSetzen(Dataset& dataset, const QString& text, const QString& firstField, const QString& secondField,
                          const QString& keyField, const QString& keyValue, int minLength, bool nurNichtArchiviert,
                          bool nurAktive) const;
    // The user's staff id and administrator flag, and what only administrators get.
    void BenutzerRechteLaden();
    void BenutzerLaden();
    // The user's row of tab_azn_configuser.
    void BenutzerKonfigLaden();
    // The services and courses of one area.
    void BereichAuswahlLaden(const QString& bereichId);
    // The links of every area (courses: of every location) into the same two lists, for the
    // areas' dialog.
    void VerknuepfungenLaden();
    // The texts of the extra-filter dialog that Action_Suche searches with.
    void SetZusatzTexte(const QString& taetigkeit, const QString& bemerkung)
    {
        m_zusatzTaetigkeit = taetigkeit;
        m_zusatzBemerkung = bemerkung;
    }
    // The own search: the user's entries whose activity or remark holds the text.
    void Suche(const QString& taetigkeit, const QString& bemerkung);
    // The history rows of an entry for the viewer; true when there are any.
    bool VerlaufLaden(int aznId, int standort);

    // Shows the picture of the file in the label when the file exists; leaves it otherwise.
    static void BildLaden(const QString& fileName, QLabel* label);
    // Esc: the answer of "Formular schließen?"; any other key: no.
    static bool SchliessenBestaetigen(int key);
    // A trimmed text longer than the limit: says so (name + " kann maximal ...") and keeps the
    // first characters the limit allows.
    static void TextlaengeBegrenzen(QLineEdit* edit, int maximum, const QString& name);

    // ---- state
    // The program's folder (remembered at creation), below which "Images" holds the logo.
    const QString& ProgrammOrdner() const { return m_programmOrdner; }
    void SetProgrammOrdner(const QString& folder) { m_programmOrdner = folder; }
    int Standort() const { return m_standort; }
    int BenutzerId() const { return m_benutzerId; }
    QString EigeneMitarbeiterId() const { return m_mitarbeiterId; }
    bool IstAdmin() const { return m_istAdmin; }
    int PagingOffset() const { return m_offset; }
    void SetPagingOffset(int offset) { m_offset = offset; }
    bool Loading() const { return m_loading; }
    void SetLoading(bool on) { m_loading = on; }
    bool Saved() const { return m_saved; }
    void SetSaved(bool on) { m_saved = on; }
    int ReselectId() const { return m_reselectId; }
    void SetReselectId(int id) { m_reselectId = id; }
    bool Busy() const { return m_busy; }
    // While the entry editor is open: its "only active" box (for the type-ahead filters).
    void SetEditorNurAktive(const bool* box) { m_editorNurAktive = box; }

Q_SIGNALS:
    // A page was loaded.
    void listeGeladen();
    // The customer list was read (KundenLaden).
    void kundenGeladen();

private:
    void defineEntryFields();
    void neuerEintragOeffnen(bool neu);
    void verlaufZeigen();
    // Opens one of the small dialogs under the busy flag.
    template <class Dialog> void dialogZeigen();
    // After the areas' dialog: the frame's area copy and lists read again, choices kept.
    void bereicheUebernehmen(const AznBereichAenderungen& aenderungen, const QString& bereichFilter,
                             const QString& leistungFilter);
    void closeAll();
    // The folded texts of a read-only list's field for its type-ahead.
    std::shared_ptr<AznSuchTexte> suchTexte(const Dataset& dataset, int field) const;

    QAction* m_anzeigen;
    QAction* m_verbinden;
    QAction* m_beenden;
    QAction* m_neu;
    QAction* m_bearbeiten;
    QAction* m_verlauf;
    QAction* m_beLePr;
    QAction* m_geraete;
    QAction* m_configBenutzer;
    QAction* m_anzeigenSuche;
    QAction* m_suche;

    TZorvDevADODataSet* m_eintraege;
    TZorvDevADODataSet* m_benutzer;
    TZorvDevADODataSet* m_bereiche;
    TZorvDevADODataSet* m_geraeteListe;
    TZorvDevADODataSet* m_kunden;
    TZorvDevADODataSet* m_leistungen;
    TZorvDevADODataSet* m_mitarbeiter;
    TZorvDevADODataSet* m_kurse;
    TZorvDevADODataSet* m_standorte;
    TZorvDevADODataSet* m_konfig;
    TZorvDevADODataSet* m_bereichLeistungen;
    TZorvDevADODataSet* m_bereichProjekte;
    TZorvDevADODataSet* m_verlaufListe;
    Dataset* m_mitarbeiterClone;
    Dataset* m_kundeClone;
    Dataset* m_bereicheClone;
    TZorvDevADODataSet* m_filterDataset;

    QPointer<TFRAME_AZN_HF> m_frame;
    int m_rechteBenutzerId = -1;
    int m_benutzerId = 0;
    QString m_mitarbeiterId;
    bool m_istAdmin = false;
    QString m_programmOrdner;
    QString m_zusatzTaetigkeit;
    QString m_zusatzBemerkung;
    int m_standort = 0;
    int m_offset = 0;
    bool m_busy = false;
    bool m_loading = false;
    bool m_saved = false;
    bool m_connected = false;
    int m_reselectId = 0;
    const bool* m_editorNurAktive = nullptr;
    mutable std::map<const Dataset*, std::map<int, std::shared_ptr<AznSuchTexte>>> m_suchTexte;
};
