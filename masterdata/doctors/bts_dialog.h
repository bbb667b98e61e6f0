#pragma once

// TFORM_DLG_BTS_EDIT ("Betriebsstätte bearbeiten", edit a practice site): the dialog of a doctor's
// practice site.

#include <QDialog>

#include <memory>

#include "data/dataset/ado_components.h"

class DbConnection;
class PlaceBox;

namespace Ui {
class TFORM_DLG_BTS_EDIT;
}

// One practice site of a doctor ("Betriebsstätte"): its number (BSNR) and postal address.
class TFORM_DLG_BTS_EDIT : public QDialog {
    Q_OBJECT
public:
    explicit TFORM_DLG_BTS_EDIT(QWidget* owner = nullptr);
    ~TFORM_DLG_BTS_EDIT() override;

    static QString StaticClassName() { return QStringLiteral("TFORM_DLG_BTS_EDIT"); }

    // Prepares the site of the doctor (a new one with `isNew`); true when it could be read.
    bool LoadBTS(DbConnection* connection, const QString& arztId, bool isNew, const QString& betriebsstaetteId);
    // Checks and saves the site; the dialog stays open when a check fails or the user goes back.
    void Button_OKClick();

    // The site shown; a new site has its id once saved.
    QString BetriebsstaetteID() const;
    TZorvDevADODataSet& ADOQuery_BTS() { return m_bts; }

private:
    void Edit_PLZChange();

    std::unique_ptr<Ui::TFORM_DLG_BTS_EDIT> m_ui;
    TZorvDevADODataSet m_bts;
    PlaceBox* m_places;
    bool m_isNew = false;
};
