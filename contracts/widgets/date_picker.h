#pragma once

class QDateEdit;
class QWidget;

// The day pickers of the contract screens: a drop-down calendar, the day as "dd.MM.yyyy".
QDateEdit* ContractsDatePicker(QWidget* parent, const char* objectName);
