#pragma once

#include <QDialog>

#include <memory>

class Dataset;
class MainWindowServices;
class PanelImageList;
class TZorvDevDbGrid;

namespace Ui {
class TForm_DLG_InfoDigitaleSignatur;
}

// "Informationen zur digitalen Signatur": what digital attendance signatures need, whether they
// are on at the location and whether the signature pad answers. It changes no stored data.
class TForm_DLG_InfoDigitaleSignatur : public QDialog {
    Q_OBJECT
public:
    TForm_DLG_InfoDigitaleSignatur(MainWindowServices& window, QWidget* parent = nullptr);
    ~TForm_DLG_InfoDigitaleSignatur() override;

    // Reads the location's signature setting again and refills the rows "Zertifikat" and
    // "Signaturpad"; with signatures on it tries the pad, which is disconnected afterwards in
    // every case.
    void RefreshStatus();

    Dataset* ClientDataSet_DSigStatus() const { return m_status.get(); }
    TZorvDevDbGrid* ZorvDevDbGrid1() const;

private:
    std::unique_ptr<Ui::TForm_DLG_InfoDigitaleSignatur> m_ui;
    MainWindowServices& m_window;
    std::unique_ptr<Dataset> m_status;
    PanelImageList* m_images;
};
