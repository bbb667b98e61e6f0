#pragma once

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <memory>

class Dataset;
class FieldLink;
class QKeyEvent;
class TZorvDevDbGrid;

namespace Ui {
class TForm_Kunde_Bemerkungen;
}

// "Bemerkungen zum Kunden": the remarks of one customer at one location, listed open before
// done, with an edit copy of the selected remark below. A remark is written by its four-part
// key (customer, location, author, time of writing), so remarks of two authors written in the
// same second stay apart.
class TForm_Kunde_Bemerkungen : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Kunde_Bemerkungen(QWidget* parent = nullptr);
    ~TForm_Kunde_Bemerkungen() override;

    // Loads the customer's name and remarks; standort 0 is the current location.
    void LoadBemerkungen(const QString& kundenId, int standort);
    // Selects the remark of the author written at that moment; false when the list has none.
    bool SelectBemerkung(int erfasserId, const QDateTime& erfassDatum);
    // Starts a new remark ("Neue Bemerkung").
    void NewBemerkung();
    // "&Speichern": writes the edit copy and reloads; false when nothing was written.
    bool SaveBemerkung();
    // Ctrl+Del on the list: deletes the selected remark after the question.
    void DeleteBemerkung();
    // "Schließen": asks about unsaved changes, then closes with OK unless the user aborts.
    void CloseDialog();

    const QString& KundenId() const { return m_kundenId; }
    int StandortId() const { return m_standort; }
    // The list and the edit copy of its current remark.
    Dataset& ClientDataSet_Bemerkungen() const { return *m_list; }
    Dataset& ClientDataSet_Bemerkung() const { return *m_edit; }
    Dataset& ClientDataSet_UserOrGroup() const { return *m_parties; }
    TZorvDevDbGrid* ZorvDevDbGrid_Bemerkungen() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void setUpDatasets();
    void setUpControls();
    void reload();
    bool hasUnsavedChanges();
    void refuseUnsaved();
    void followList();
    void showRemark();
    void bindStatusBoxes();
    void loadParties(bool groups);
    void responsibleChosen(bool groups);
    void memoChanged();
    bool editing() const;

    std::unique_ptr<Ui::TForm_Kunde_Bemerkungen> m_ui;
    Dataset* m_list;
    Dataset* m_edit;
    Dataset* m_parties;
    FieldLink* m_doneLink = nullptr;
    FieldLink* m_internalLink = nullptr;
    FieldLink* m_responsibleLink = nullptr;
    QString m_kundenId;
    QString m_kunde;
    int m_standort = 0;
    int m_loading = 0;
};

// Creates the dialog, loads the customer at the location (0: the current one), shows it modally
// and frees it. Mode 1 then reports whether open remarks or open internal tasks exist, mode 2
// whether open remarks exist, mode 0 reports false. Any failure answers false.
// A remark by its author and time of writing (the customer and location are the dialog's).
struct RemarkSelection {
    int erfasserId = 0;
    QDateTime erfassDatum;
};
bool ShowKundenBemerkungenEx(const QString& kundenId, int standort, int mode, bool& openRemarks,
                             QWidget* parent = nullptr, bool newRemark = false,
                             const RemarkSelection* select = nullptr);
// ShowKundenBemerkungenEx with mode 0; true when the dialog could be shown.
bool ShowKundenBemerkungen(const QString& kundenId, int standort, QWidget* parent = nullptr);
