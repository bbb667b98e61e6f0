#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class Dataset;
class TZorvDevDbGrid;
class TZorvDevDbGridDesigner;

namespace Ui {
class TForm_Besuchshistorie;
}

// "Besuchshistorie": every attended visit of a customer at one location, newest first, with
// check-in and check-out time and what each visit was charged to, with the units left after it.
// Read-only; loads when shown, closes with Escape.
class TForm_Besuchshistorie : public QDialog {
    Q_OBJECT
public:
    TForm_Besuchshistorie(QWidget* owner, const QString& kundenId, int standort);
    ~TForm_Besuchshistorie() override;

    // Reads the visits; false (after the message) when the statement failed.
    bool LoadHistory();

    Dataset& ADOQueryTL() const { return *m_visits; }
    TZorvDevDbGrid* ZorvDevDbGrid_Tagesliste() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TForm_Besuchshistorie> m_ui;
    Dataset* m_visits;
    TZorvDevDbGridDesigner* m_designer;
    QString m_kundenId;
    int m_standort;
    bool m_loaded = false;
};

// The history's services text: one item per record, "R (12)", "Fkt (3)", "PT (5,2)", "ER (1,0)",
// for a contract "<service> (4. TN)"; joined with ", ".
QString HistoryServicesText(const QString& bereich);

// Copies the options and row colours of a designer and makes even rows 0.95 and odd rows 1.05
// times as bright.
void ShadeHistoryDesigner(const TZorvDevDbGridDesigner& from, TZorvDevDbGridDesigner& to);
