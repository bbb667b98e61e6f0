#pragma once

#include <QDialog>

#include <memory>
#include <utility>
#include <vector>

class BillingDetailsModel;
class DbConnection;
class QLabel;
class QPushButton;
class QTableView;

namespace Ui {
class TForm_DLG_VO_Abrechnungsdetails;
}

// "Abrechnungsdetails": per selected case and fee period the visits to bill and the value of the
// run. OK (also Esc) lets the run go on, "Abbrechen" stops it.
class TForm_DLG_VO_Abrechnungsdetails : public QDialog {
    Q_OBJECT
public:
    explicit TForm_DLG_VO_Abrechnungsdetails(QWidget* parent = nullptr);
    ~TForm_DLG_VO_Abrechnungsdetails() override;

    // The selected cases (id, location); false without any.
    [[nodiscard]] bool LoadDetails(DbConnection& db, const std::vector<std::pair<QString, int>>& cases);

    BillingDetailsModel* Model() const { return m_model; }
    QTableView* ZorvDevDbGrid_VO_ARDetails() const;
    QLabel* Label_SumGRW() const;
    QPushButton* BitBtn_OK() const;
    QPushButton* BitBtn_Abort() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::TForm_DLG_VO_Abrechnungsdetails> m_ui;
    BillingDetailsModel* m_model;
};
