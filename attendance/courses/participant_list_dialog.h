#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

#include <memory>

class Dataset;
class QLabel;
class TZorvDevDbGrid;

namespace Ui {
class TForm_DLG_Kuzu;
}

// "Teilnehmerliste": who is assigned to a course series on a day and who has attended; attendees
// through a one-day assignment are the "Springer". Drawn grey without an attendance, green for a
// Springer, black for a regular attendee.
class TForm_DLG_Kuzu : public QDialog {
    Q_OBJECT
public:
    explicit TForm_DLG_Kuzu(QWidget* owner = nullptr);
    ~TForm_DLG_Kuzu() override;

    // Shows the titles and loads the list; false without loading for a series id that is not 10
    // characters long. Raises DataError when the statement fails.
    bool Prepare(const QString& duration, const QString& title, const QDate& day, int standort,
                 const QString& serienId);
    // A click on a column title: by attendance and name, or by name alone.
    void ToggleSort();

    Dataset& ADOQuery_Teilnehmer() const { return *m_rows; }
    TZorvDevDbGrid* Grid() const;
    // The three panels of the status bar.
    QString StatusText(int panel) const;

private:
    std::unique_ptr<Ui::TForm_DLG_Kuzu> m_ui;
    Dataset* m_rows;
    QLabel* m_status[3] = {};
    QDate m_today;
    bool m_byAttendance = true;
};
