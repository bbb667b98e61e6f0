#pragma once

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

class Dataset;
class TGridCell;
class TZorvDevGridCollection;

namespace Ui {
class TForm_DLG_KuZu_Leistung;
}

// "Einem Kurs zuordnen": moves a customer of the day list into another course for today, from
// today on or for a chosen period. The visits of the day-list row are listed as services to
// choose from; "OK" needs a period and a ticked service.
class TForm_DLG_KuZu_Leistung : public QDialog {
    Q_OBJECT
public:
    enum Period { NoPeriod, OnlyToday, FromToday, ChosenPeriod };

    // Reads the row's visits (comma list of quoted visit ids); raises DataError when they cannot be
    // read.
    TForm_DLG_KuZu_Leistung(QWidget* owner, const QDateTime& kursbeginn, const QString& serienId, const QString& kunde,
                            const QString& vids, int standort);
    ~TForm_DLG_KuZu_Leistung() override;

    // More than one visit: the dialog is always shown and the period has no end at first.
    bool SeveralVisits() const { return m_visits.size() > 1; }
    int ServiceCount() const { return static_cast<int>(m_visits.size()); }
    QString ServiceText(int row) const;
    // Ticks one service (unticking the others), as a click on its box does.
    void TickService(int row);
    void SetPeriod(Period period);
    // The dates of "Zeitraum wählen"; an invalid end is an open end ("Zeitraum offen").
    void SetChosenDates(const QDate& from, const QDate& to);
    bool OkEnabled() const;
    // "OK": checks period and service and closes with OK; false (with the message) otherwise.
    bool Confirm();

    // The record and visit of the single visit, or the ones chosen; today to today without a choice.
    QString RkvId() const { return m_rkvId; }
    QString VerlaufId() const { return m_verlaufId; }
    QDate From() const { return m_from; }
    QDate To() const { return m_to; }
    QString SerienId() const { return m_serienId; }
    QDateTime Kursbeginn() const { return m_kursbeginn; }
    int Standort() const { return m_standort; }
    QDate Today() const { return m_today; }

    Dataset& ClientDataSet_Zeitraum() const { return *m_period; }
    TZorvDevGridCollection* GridCollection() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Visit {
        QString rkvId; // quoted
        QString verlaufId;
        int standort = 0;
        QString leistung;
        QDate gueltigAb;
        QDate gueltigBis;
    };
    void fillGrid();
    void cellClicked(TGridCell* cell);
    void updateControls();
    Period period() const;
    int tickedRow() const;

    std::unique_ptr<Ui::TForm_DLG_KuZu_Leistung> m_ui;
    Dataset* m_period;
    std::vector<Visit> m_visits;
    std::vector<TGridCell*> m_ticks;
    QDateTime m_kursbeginn;
    QString m_serienId;
    QString m_kunde;
    int m_standort = 0;
    QDate m_today;
    QString m_rkvId;
    QString m_verlaufId;
    QDate m_from;
    QDate m_to;
    bool m_filled = false;
};
