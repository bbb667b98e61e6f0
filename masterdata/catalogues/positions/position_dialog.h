#pragma once

#include <QDialog>
#include <QString>

#include <memory>

#include "data/dataset/ado_components.h"

namespace Ui {
class TForm_Heilmittelkatalog_Edit_Kategorie_Leistung;
}

// "HMK - Kategorie- / Kassenleistung bearbeiten": the price of one position in one billing
// category, with co-payment, the insurer's wording and the prescription limit. A position not
// priced yet starts at 0.00 and becomes a row when its price is saved; Ctrl+Del removes the price.
class TForm_Heilmittelkatalog_Edit_Kategorie_Leistung : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Heilmittelkatalog_Edit_Kategorie_Leistung(QWidget* owner = nullptr);
    ~TForm_Heilmittelkatalog_Edit_Kategorie_Leistung() override;

    static QString StaticClassName() { return QStringLiteral("TForm_Heilmittelkatalog_Edit_Kategorie_Leistung"); }

    // false when the dialog holds an edit not saved yet.
    bool LoadPosition(int positionsnummer, const QString& akId, const QString& wording);
    // Posts an edit whose price is above 0.00; false when refused.
    bool SavePosition();
    // Asks, then deletes the price and closes.
    void DeletePosition();

    void BitBtn_SaveClick() { (void)SavePosition(); }
    void BitBtn_CloseClick();

    TZorvDevADODataSet& ADOQuery_Position() { return m_position; }

protected:
    // Ctrl+Del wherever the focus is (the editors would take it as their own key otherwise).
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showMav();
    void chooseMav(int mav);

    std::unique_ptr<Ui::TForm_Heilmittelkatalog_Edit_Kategorie_Leistung> m_ui;
    TZorvDevADODataSet m_position;
};
