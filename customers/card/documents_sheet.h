#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class Dataset;
class QCheckBox;
class TFRAME_Kundenstammdaten_ZorvDevCtrl;
class TZorvDevDbGrid;
namespace Ui {
class CustomerDocumentsSheet;
}

// The card's sheet "Dokumente": the customer's stored documents with their links; adding (by the
// file dialog or files dropped on the card), opening, information, archiving and deleting.
class CustomerDocumentsSheet : public QWidget {
    Q_OBJECT
public:
    CustomerDocumentsSheet(TFRAME_Kundenstammdaten_ZorvDevCtrl& card, QWidget* parent);
    ~CustomerDocumentsSheet() override;

    bool LoadDokumente(const QString& kundenId);
    // Asks for a file and adds it.
    void ChooseDokument();
    // The document dialog for the file, then the list anew.
    void AddDokument(const QString& path);
    void OpenDokument();
    // "Dokumentinformationen": the document dialog of the main window, then the list anew.
    void DokumentInfo();
    // Archives the current document, or takes it out of the archive.
    void ToggleArchiv();
    // Asks and deletes the current document.
    void DeleteDokument();
    // The list has the focus and rows: the document entries of the card's menu apply.
    bool ListInUse() const;
    bool CurrentArchiviert() const;

    Dataset& ADOQuery_Dokumente() const { return *m_dokumente; }
    TZorvDevDbGrid* DBGrid_Dokumente() const;
    QCheckBox* CheckBox_Archiv() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Reload(const QString& dokumentId);
    QString Kundenname() const;

    TFRAME_Kundenstammdaten_ZorvDevCtrl& m_card;
    std::unique_ptr<Ui::CustomerDocumentsSheet> m_ui;
    Dataset* m_dokumente;
};
