#pragma once

// TFRAME_Dokumentenuebersicht ("Dokumentenübersicht", documents overview): the screen of the
// location's documents.

#include "shell/lists/frame_list_ctrl.h"

class Dataset;
class QAction;
class QCheckBox;

// "Übersicht der Dokumente": the documents of the current location with their customers, marks
// for archiving and deleting several at once, the document's information, and opening the
// document (Enter, double click) or its customer (double click with Ctrl).
class TFRAME_Dokumentenuebersicht : public TFRAME_DEFAULT_LIST_ZorvDevCtrl {
    Q_OBJECT
public:
    explicit TFRAME_Dokumentenuebersicht(QObject* owner = nullptr);
    ~TFRAME_Dokumentenuebersicht() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_Dokumentenuebersicht"); }
    QString ClassName() const override { return StaticClassName(); }

    void AfterConstruction() override;
    void FrameShown() override;

    // Reads the list anew (marks are dropped); false when the database has no document tables.
    bool LoadDokumente();
    void ToggleMark();
    // Flips the mark of every row.
    void FlipAllMarks();
    // Archives the marked documents without asking.
    void ArchiveMarked();
    // Asks per marked document (Yes, No, Abort, Yes to all) and deletes.
    void DeleteMarked();
    void OpenDokument();
    void OpenKunde();
    // "Dokumentinformationen" of the current document.
    void EditDokumentInfo();

    Dataset& ADOQuery_Dokumente() const { return *m_dokumente; }
    QCheckBox* CheckBox_Archiv() const { return m_archiv; }
    QAction* Action_Archivieren() const { return m_archive; }
    QAction* Action_Dokumentinformationen() const { return m_info; }

protected:
    void Action_SearchExecute() override { LoadDokumente(); }
    void Action_MasterData_FirstExecute() override { NavigateDataSet(m_dokumente, 0); }
    void Action_MasterData_PriorExecute() override { NavigateDataSet(m_dokumente, 1); }
    void Action_MasterData_NextExecute() override { NavigateDataSet(m_dokumente, 2); }
    void Action_MasterData_LastExecute() override { NavigateDataSet(m_dokumente, 3); }
    void ExtRefreshExecute() override { LoadDokumente(); }
    void ExtSelectAllExecute() override { FlipAllMarks(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Marked {
        QString dokumentId;
        int standort = 0;
        QString bezeichnung;
    };
    QList<Marked> MarkedRows() const;
    // Reloads and returns to the document that was current.
    void ReloadAt(const QString& dokumentId);
    QString CurrentDokumentId() const;

    Dataset* m_dokumente;
    QCheckBox* m_archiv;
    QAction* m_archive;
    QAction* m_info;
};
