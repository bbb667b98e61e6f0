#pragma once

#include <QDate>
#include <QDialog>
#include <QString>
#include <QTime>

#include <memory>

class Dataset;
class TZorvDevDbGrid;

namespace Ui {
class TForm_DLG_FolgekursCheckIn;
}

// "Folgekurs CheckIn": the customers who stay after their course for a further course of the
// same day, all ticked; the user unticks who is not staying and "CheckIn im Folgekurs" writes
// one visit in the further course for each ticked row.
class TForm_DLG_FolgekursCheckIn : public QDialog {
    Q_OBJECT
public:
    explicit TForm_DLG_FolgekursCheckIn(QWidget* owner = nullptr);
    ~TForm_DLG_FolgekursCheckIn() override;

    // Reads the further courses of the day at the location starting after the time; false when
    // the statement failed.
    bool LoadFolgekurse(int standort, const QTime& after, const QDate& day);
    // Ticks or unticks the current row.
    void ToggleSelected();
    // Writes the visits of the ticked rows in list order, names those that could not be written
    // and closes the dialog.
    void CheckIn();

    Dataset& ClientDataSet_FolgeKurs() const { return *m_rows; }
    TZorvDevDbGrid* ZorvDevDbGrid_FolgeKurs() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TForm_DLG_FolgekursCheckIn> m_ui;
    Dataset* m_rows;
};
