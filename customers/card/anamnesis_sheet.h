#pragma once

#include <QString>
#include <QWidget>

#include <memory>

#include "customers/record/anamnesis_store.h"

class Dataset;
class QCheckBox;
class QPlainTextEdit;
class QToolButton;
class TFRAME_Kundenstammdaten_ZorvDevCtrl;
class TZorvDevDbGrid;
namespace Ui {
class CustomerAnamnesisSheet;
}

// The card's sheet "Anamnese": the doctors' diagnoses from the customer's prescriptions and the
// free-text anamnesis, which the card's save chain writes.
class CustomerAnamnesisSheet : public QWidget {
    Q_OBJECT
public:
    CustomerAnamnesisSheet(TFRAME_Kundenstammdaten_ZorvDevCtrl& card, QWidget* parent);
    ~CustomerAnamnesisSheet() override;

    // The stored anamnesis of the customer into the memo, without marking the card changed;
    // false unless exactly one row was found.
    bool LoadAnamnese(const QString& kundenId);
    // Mode 2 without, 3 with the therapy goals.
    bool LoadDiagnosen(const QString& kundenId, int standort, int mode);
    // The card's save chain: writes the anamnesis when it is being edited.
    bool PostAnamnese();
    // The card's cancel chain.
    void CancelAnamnese();
    // "Datum einfügen": today's date and a dividing line on top; the caret below the date.
    void DatumEinfuegen();
    // Reads both lists anew when they are open (the card's refresh) or not yet loaded.
    void Reload(bool onlyMissing);

    Dataset& ADOQuery_Anamnese() const { return *m_anamnese; }
    Dataset& ClientDataSet_Diagnosen() const { return *m_diagnosen; }
    QPlainTextEdit* DBMemo_Anamnese() const;
    QCheckBox* CheckBox_Therapieziele() const;
    QToolButton* ToolButton_Datum() const;
    TZorvDevDbGrid* DBGrid_Diagnosen() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TFRAME_Kundenstammdaten_ZorvDevCtrl& m_card;
    std::unique_ptr<Ui::CustomerAnamnesisSheet> m_ui;
    Dataset* m_anamnese;
    Dataset* m_diagnosen;
    AnamneseText m_loaded;
    QString m_kundenId; // whose lists are shown
    bool m_loading = false;
};

// The six lines "Datum einfügen" puts on top of the text, and where the caret goes.
struct DatedAnamnese {
    QString text;
    int caret = 0;
};
DatedAnamnese InsertAnamneseDate(const QString& text, const QString& date);
