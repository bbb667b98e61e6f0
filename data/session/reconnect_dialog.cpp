/*
 * Closes with Accepted only after the lost connection has been reopened with its previous
 * parameters; a rejected dialog tells the caller that the loss stands.
 */
#include "data/session/reconnect_dialog.h"

#include "data/core/db_connection.h"
#include "ui_reconnect_dialog.h"

TFORM_DLG_ReConnectDB::TFORM_DLG_ReConnectDB(DbConnection* connection, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFORM_DLG_ReConnectDB>()), m_connection(connection)
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_ui->BitBtn_ReConnect->hide();
    connect(m_ui->BitBtn_Terminate, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->BitBtn_ReConnect, &QPushButton::clicked, this, &TFORM_DLG_ReConnectDB::reconnect);
}

// Defined here because unique_ptr needs the complete Ui class to delete it, and the header only
// forward-declares it.
TFORM_DLG_ReConnectDB::~TFORM_DLG_ReConnectDB() = default;

void TFORM_DLG_ReConnectDB::reconnect()
{
    try {
        const ConnectionParams params = m_connection->params();
        m_connection->close();
        m_connection->open(params);
        accept();
    } catch (const DbError& e) {
        // The dialog stays open after a failure, with the connection closed and the reason in the
        // status bar.
        m_ui->StatusBar_Verbindungsabbruch->showMessage(e.message());
    }
}
