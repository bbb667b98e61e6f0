#pragma once

// TFRAME_Rezept_ERGO_PHYSIO ("Rezept Ergotherapie/Physiotherapie", occupational therapy and
// physiotherapy): the editor of a remedy prescription.

#include <QStringList>

#include <memory>

#include "prescriptions/editor/rezept_frame_default.h"
#include "prescriptions/record/prescription_store.h"

class DatasetModel;
class QStandardItemModel;
namespace Ui {
class Panel_Rezept_ERGO_PHYSIO;
}

// The editor of a remedy prescription ("Heilmittelverordnung"): physiotherapy (kind 3) and
// occupational therapy (kind 5). Up to two remedy positions with their prescribed quantity and
// treatments per week, looked up in the remedies catalogue of the billing category chosen among
// the insurer's; the prescription's flags; per visit the positions and home visits it served.
class TFRAME_Rezept_ERGO_PHYSIO : public TFRAME_Rezept_DEFAULT {
    Q_OBJECT
public:
    explicit TFRAME_Rezept_ERGO_PHYSIO(QWidget* parent = nullptr);
    ~TFRAME_Rezept_ERGO_PHYSIO() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_Rezept_ERGO_PHYSIO"); }
    QString ClassName() const override { return StaticClassName(); }
    std::vector<PrescriptionReportText> BuiltInReports() const override;
    // After the base: a reload after visits were written refreshes the counts of the positions.
    void LoadRezeptverlauf(const QString& standort, const QString& rezeptId) override;

    // Visits of the prescription per position and home visit (Leistung bits 1, 2, 4, 5).
    using PositionCounts = RemedyVisitCounts;
    // Reads the counts when they are stale; answers whether counts are available.
    bool LoadPositionCounts(const QString& rezeptId, int standort);
    const PositionCounts& Counts() const { return m_counts; }
    bool CountsStale() const { return m_countsStale; }

    // The category box: "--- keine HMK-Zuordnung** ---", then the insurer's categories.
    void LoadCatalogueCategories(const QString& kassenNummer);
    // The position number (five digits) is priced in the category.
    bool PositionInCatalogue(const QString& category, const QString& positionsnummer);
    // The catalogue rows of both positions when the category is the prescription's.
    void LoadCatalogueData(const QString& category);
    // Typing in the number edit of position 1 or 2 (while the row is edited).
    void PositionTyped(int position, const QString& text);
    // The remedy search for position 1 or 2; the button first asks for a category.
    void SearchPosition(int position, bool categoryRequired = true);

    Dataset& ClientDataSet_Kategorien() const { return *m_categories; }
    Dataset& ADOQuery_HMK_Daten() const { return *m_catalogue; }

protected:
    void InitRezeptFrame(PrescriptionFrameOwner& owner, int rezeptArtId) override;
    void RezeptLoaded() override;
    // This frame demands nothing beyond the base.
    bool Check_DataComplete() override { return true; }
    void PageShown(QWidget* page) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetupDatasets();
    void SetupBindings();
    void SetupVisitServiceBoxes();
    void BindVisitServiceBoxes();
    void ShowCounts();
    void ShowCategory();
    void RezeptFieldChanged(Field* field);
    void VisitsWritten();
    QString Category() const;
    QString PositionText(int position) const;
    bool EditableField(const QString& name);

    std::unique_ptr<Ui::Panel_Rezept_ERGO_PHYSIO> m_ui;
    Dataset* m_categories = nullptr;
    DatasetModel* m_categoryModel = nullptr;
    Dataset* m_catalogue = nullptr;
    QStandardItemModel* m_quantities = nullptr;
    QStringList m_serviceBoxes;
    PositionCounts m_counts;
    bool m_countsStale = true;
    bool m_remedyPageLoaded = false;
};
