#pragma once

#include <QObject>

// Stands in for the login form: the only caller that the main data module lets read the table
// list, known by its class name.
class TFORM_LOGIN : public QObject {
    Q_OBJECT
};
