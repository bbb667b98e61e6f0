#pragma once

#include <QDate>
#include <QPointer>

#include "shell/frames/frame_form.h"
#include "staff/timesheet/timesheet_rules.h"
#include "staff/timesheet/timesheet_sql.h"

class Dataset;
class DatasetModel;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QToolButton;
class TDM_AZN;
class TZorvDevDbGrid;

// "Arbeitszeitnachweis - Übersicht": the paged and filtered list of working-time entries with a
// detail panel. The list, the pick lists and the statement are those of the data module "DM_AZN",
// which reads the filter controls here; nothing filters while the filter panel is hidden.
class TFRAME_AZN_HF : public TFRAME_DEFAULT_FORM {
    Q_OBJECT
public:
    static QString StaticClassName() { return QStringLiteral("TFRAME_AZN_HF"); }
    QString ClassName() const override { return StaticClassName(); }

    explicit TFRAME_AZN_HF(QObject* owner = nullptr);
    ~TFRAME_AZN_HF() override;

    void AfterConstruction() override;
    bool CanCloseFrame() override;

    // ---- reports: the entry list is the report dataset "Arbeitszeitnachweis"; a report prints every
    // matching row and the page size comes back afterwards.
    bool CanPrint() override;
    bool GetReportParams(ZorvDevReport& report) override;
    void ReportFinished() override;
    // Asks when the report needs a filter that is not set, or when it would print more than 200
    // rows; false when the user says no.
    bool ReportFilterPruefen(ZorvDevReport& report);

    TDM_AZN* Module() const;

    // ---- what the module reads and sets
    AznListenFilter ListenFilter() const;
    // Rows per page; 0 for "Alle anzeigen".
    int PageSize() const;
    void SetSeite(const AznSeite& seite);
    void FilterMenueAbgleichen();
    void SetFilterPanelShown(bool shown);
    void SetZeitraum(const QDate& von, const QDate& bis);
    void SetMitarbeiterFilter(const QString& mitarbeiterId);
    void SetZusatzFilter(const QString& taetigkeit, const QString& bemerkung);
    void SetToolbarEnabled(bool on);
    void SetExportEnabled(bool on);
    // The filter pick lists over the module's lists and copies, once they are open.
    void ListenEinrichten();

    // ---- list
    // Reloads the current page and selects the entry that was current again.
    void GridAktualisieren();
    void GridAktualisierenAnfangSetzen();
    void SeiteVor();
    void SeiteZurueck();
    void EintragOeffnen();
    // "Monat": the month overview of the filter's employee, else of the user's own, this month.
    void MonatsuebersichtZeigen();
    // The period presets ("Zeitraum").
    void ZeitraumSetzen(AznZeitraum zeitraum);
    // The grid's context menu "Filtern nach ..." for one item by its caption; "Alle
    // Filterkriterien löschen" with AlleFilterLoeschen.
    void FilternNach(const QString& item, bool checked);
    void AlleFilterLoeschen();
    // Selects the entry by its AZN_ID in the loaded page; false when it is not on it.
    bool EintragWaehlen(int aznId);

    // ---- controls
    TZorvDevDbGrid* ZorvDevDbGrid_AZN() const { return m_grid; }
    QWidget* Panel_Toolbar() const { return m_toolbar; }
    QWidget* Panel_Filter() const { return m_filterPanel; }
    QToolButton* ToolButton_Filter() const { return m_filterButton; }
    QToolButton* ToolButton_Aktualisieren() const { return m_refreshButton; }
    QComboBox* ComboBox_Anzahl() const { return m_pageSize; }
    QComboBox* ComboBox_Mitarbeiter() const { return m_mitarbeiter; }
    QComboBox* ComboBox_Bereich() const { return m_bereich; }
    QComboBox* ComboBox_Leistung() const { return m_leistung; }
    QComboBox* ComboBox_Projekt() const { return m_projekt; }
    QComboBox* ComboBox_Kunde() const { return m_kunde; }
    QDateEdit* DateEdit_Von() const { return m_von; }
    QDateEdit* DateEdit_Bis() const { return m_bis; }
    QLineEdit* Edit_KundeSuchen() const { return m_kundeSuchen; }
    QLineEdit* Edit_SerienNr() const { return m_serienNr; }
    QLineEdit* Edit_BelegNr() const { return m_belegNr; }
    QToolButton* ToolButton_VorigeSeite() const { return m_vorige; }
    QToolButton* ToolButton_NaechsteSeite() const { return m_naechste; }
    QLabel* Label_Ergebnis() const { return m_ergebnis; }
    QMenu* PopupMenu_Filter() const { return m_filterMenu; }
    QMenu* PopupMenu_Zeitraum() const { return m_zeitraumMenu; }
    QLabel* Label_AP() const { return m_ap; }
    QLabel* DetailLabel(const QString& field) const;

protected:
    void ExtRefreshExecute() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar(QWidget* client);
    void buildFilterPanel();
    void buildGrid(QWidget* client);
    void buildDetails(QWidget* client);
    void showDetails();
    void filterGewaehlt();
    void datumGeschlossen();
    void kundeSuchen(const QString& text);
    void kundenBereitstellen();
    void pageSizeChanged();
    void reload(bool fromStart);
    // Adds the built-in reports to the frame's list.
    void berichteEinrichten();
    // Chooses a page size and loads from the first row without the box's own reload.
    void seitenGroesseSetzen(int index);

    QPointer<TDM_AZN> m_dm;
    QWidget* m_toolbar = nullptr;
    QWidget* m_filterPanel = nullptr;
    QToolButton* m_filterButton = nullptr;
    QToolButton* m_refreshButton = nullptr;
    QComboBox* m_pageSize = nullptr;
    QComboBox* m_mitarbeiter = nullptr;
    QComboBox* m_bereich = nullptr;
    QComboBox* m_leistung = nullptr;
    QComboBox* m_projekt = nullptr;
    QComboBox* m_kunde = nullptr;
    QDateEdit* m_von = nullptr;
    QDateEdit* m_bis = nullptr;
    QLineEdit* m_kundeSuchen = nullptr;
    QLineEdit* m_serienNr = nullptr;
    QLineEdit* m_belegNr = nullptr;
    QToolButton* m_vorige = nullptr;
    QToolButton* m_naechste = nullptr;
    QLabel* m_ergebnis = nullptr;
    QMenu* m_filterMenu = nullptr;
    QMenu* m_zeitraumMenu = nullptr;
    TZorvDevDbGrid* m_grid = nullptr;
    QLabel* m_ap = nullptr;
    QPlainTextEdit* m_taetigkeit = nullptr;
    QPlainTextEdit* m_bemerkung = nullptr;
    QList<QLabel*> m_details;
    QString m_zusatzTaetigkeit;
    QString m_zusatzBemerkung;
    int m_lastPageSize = 1;
    // The page size a running report replaced; -1 while none runs.
    int m_reportPageSize = -1;
    // The listed entries employee by employee, for the sheets of the built-in report.
    Dataset* m_reportJeMitarbeiter = nullptr;
    bool m_ownsModule = false;
};
