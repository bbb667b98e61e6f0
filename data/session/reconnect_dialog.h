#pragma once

// TFORM_DLG_ReConnectDB ("Datenbank neu verbinden", reconnect the database): the dialog shown when
// the connection is lost.

#include <QDialog>

#include <memory>

class DbConnection;

namespace Ui {
class TFORM_DLG_ReConnectDB;
}

// "Verbindungsabbruch": the server connection is gone; the program ends when this closes.
class TFORM_DLG_ReConnectDB : public QDialog {
    Q_OBJECT
public:
    explicit TFORM_DLG_ReConnectDB(DbConnection* connection, QWidget* parent = nullptr);
    ~TFORM_DLG_ReConnectDB() override;

private:
    void reconnect();

    std::unique_ptr<Ui::TFORM_DLG_ReConnectDB> m_ui;
    DbConnection* m_connection;
};
