#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class Dataset;
class QLineEdit;
class TZorvDevDbGrid;
namespace Ui {
class TForm_DLG_HML_FIND;
}

// "Heilmittelpositionsnummer suchen": the positions of one billing category of the remedies
// catalogue; every change of the search text keeps the rows whose designation contains the
// trimmed text as typed (case aside). A double click on a row or "Übernehmen" chooses it.
class TForm_DLG_HML_FIND : public QDialog {
    Q_OBJECT
public:
    explicit TForm_DLG_HML_FIND(QWidget* parent = nullptr);
    ~TForm_DLG_HML_FIND() override;

    static QString StaticClassName() { return QStringLiteral("TForm_DLG_HML_FIND"); }

    // Reads the positions of the category (an empty one lists nothing).
    void LoadPositions(const QString& akId);
    // The position number of the chosen row; 0 without one.
    int SelectedPosition() const;

    Dataset& ADOQuery_HML() const { return *m_positions; }
    QLineEdit* Edit_HML_Suche() const;
    TZorvDevDbGrid* DBGrid_HML() const;

private:
    void SearchTextChanged(const QString& text);

    std::unique_ptr<Ui::TForm_DLG_HML_FIND> m_ui;
    Dataset* m_positions;
    bool m_filtering = false;
};
