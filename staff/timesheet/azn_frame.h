#pragma once

// TFRAME_AZN_HF ("Arbeitszeitnachweis, Hauptframe", the working-time records' main screen): the
// list of the entries.

#include <QDate>
#include <QPointer>

#include <memory>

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
namespace Ui {
class TFRAME_AZN_HF;
}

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
    TZorvDevDbGrid* ZorvDevDbGrid_AZN() const;
    QWidget* Panel_Toolbar() const;
    QWidget* Panel_Filter() const;
    QToolButton* ToolButton_Filter() const;
    QToolButton* ToolButton_Aktualisieren() const;
    QComboBox* ComboBox_Anzahl() const;
    QComboBox* ComboBox_Mitarbeiter() const;
    QComboBox* ComboBox_Bereich() const;
    QComboBox* ComboBox_Leistung() const;
    QComboBox* ComboBox_Projekt() const;
    QComboBox* ComboBox_Kunde() const;
    QDateEdit* DateEdit_Von() const;
    QDateEdit* DateEdit_Bis() const;
    QLineEdit* Edit_KundeSuchen() const;
    QLineEdit* Edit_SerienNr() const;
    QLineEdit* Edit_BelegNr() const;
    QToolButton* ToolButton_VorigeSeite() const;
    QToolButton* ToolButton_NaechsteSeite() const;
    QLabel* Label_Ergebnis() const;
    QMenu* PopupMenu_Filter() const { return m_filterMenu; }
    QMenu* PopupMenu_Zeitraum() const { return m_zeitraumMenu; }
    QLabel* Label_AP() const;
    QLabel* DetailLabel(const QString& field) const;

protected:
    void ExtRefreshExecute() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpToolbar();
    void setUpFilterPanel();
    void setUpGrid();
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

    std::unique_ptr<Ui::TFRAME_AZN_HF> m_ui;
    QPointer<TDM_AZN> m_dm;
    QMenu* m_filterMenu = nullptr;
    QMenu* m_zeitraumMenu = nullptr;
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
