#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

#include "data/key_packages.h"

class Dataset;
class Field;
class QAction;
class QCheckBox;
class QDateTimeEdit;
class QLineEdit;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// Small routines shared by the screens of every area. The empty date is an invalid
// QDateTime/QDate; "k.A." is how it is shown.

// ---- conversions and texts

double CentsToValue(qint64 cents);
// Throws DataError("kein gültiges Integerfeld") for a missing or non-integer field.
double CentsFieldToValue(const Field* field);
// "MMYY" of an insurance card -> 23:59:59.999 of the month's last day.
QDateTime MonthYearToEndOfMonth(const QString& monthYear);
// "DDMMYYYY" -> the date; invalid when a part is no number; throws DataError for an impossible date.
QDate TextToDateDDMMYYYY(const QString& text);
QString DateToText(const QDate& date);
QString DateToText(const QDateTime& dateTime);
QString DateFieldToText(const Field* field);
// shortForm: "hh:mm"; otherwise "hh:mm:ss".
QString TimeToText(bool shortForm, const QDateTime& time);
QString TimeToText(bool shortForm, const QTime& time);
QDateTime DateFieldValue(const Field* field);
int IntFieldValue(const Field* field);
// Bit 1 Sunday ... bit 7 Saturday; bit 0 is not a day.
QString WeekdaysToText(int weekdays);
bool IsValidStatusSupplement(const QString& text);
bool IsBlank(const QString& text);
// Answers whether the text was empty before.
bool AppendCommaList(QString& text, const QString& item, bool withBlank);
bool IsBitSet(qint64 value, int bit);

struct DoubleMinMax {
    double min;
    int minIndex = -1;
    double max; // the largest value above 0
    int maxIndex = -1;
};
DoubleMinMax MinMaxOfDoubles(const QList<double>& values);

// "major.minor.release.build" of the running program; empty when no version is set.
QString GetProgramVersion();
qint64 GetTickCountMs();

// ---- colours

QColor MixColors(const QColor& a, const QColor& b);
QColor LightenColor(const QColor& color, int level);

// ---- questions and user interface

// Kinds: 0 Besuch, 1 Kontakt, 2 Vertrag, 3 Eintrag, 4 Kurszuordnung.
bool ConfirmDelete(int kind, bool allowed);
bool ConfirmByCode(const QString& caption, const QString& text);
bool StartMailTo(const QString& address, bool showError);
// Panels are the labels placed in the bar, in the order they were added; a bar without
// labels has its message area as panel 0.
void ShowStatusText(QStatusBar* bar, int panel, const QString& text, int milliseconds);
void ProcessMessages();
// Shown only when MOVANTA_DEBUG_MESSAGES=1 (read once).
void DebugMessage(const QString& text);
bool CheckDisplayDpi();
void ShowWeekInDatePicker(QDateTimeEdit* picker);
void SetControlsDisabled(bool disabled, const QList<QWidget*>& controls);
bool RevealAndFocus(QWidget* control, QWidget* container);

constexpr int kMoveItemUp = 2;
constexpr int kMoveItemDown = 3;
void MoveListViewItem(QTreeWidget* list, int direction);

// The action of a tree node is a QPointer<QAction> in column 0 under this role.
constexpr int kTreeNodeActionRole = Qt::UserRole + 100;
void SetTreeNodeAction(QTreeWidgetItem* item, QAction* action);
QAction* TreeNodeAction(const QTreeWidgetItem* item);
constexpr int kTreeNodeUnderMouse = 1;
constexpr int kTreeNodeSelected = 2;
void ExecuteTreeNodeAction(QTreeWidget* tree, int mode);

// While the edit is empty a typed a-z, ä, ö, ü becomes upper case.
void DBEditUpperFirstKey(const QLineEdit* edit, QChar& key);
// Applies DBEditUpperFirstKey to every key typed into the edit.
void InstallUpperFirstKey(QLineEdit* edit);

void BindBitCheckBoxes(QWidget* owner, int value, int baseBit, const QStringList& names);
void SetDBCheckBoxSilently(QCheckBox* box, bool checked);
void CheckDBCheckBoxSilently(QCheckBox* box);
void UncheckDBCheckBoxSilently(QCheckBox* box);

// Key state as seen by the application since the tracker was installed (on first use).
void InstallKeyStateTracker();
bool IsKeyDown(int key);
bool IsCtrlDown();

void RemoveListItem(QStringList& list, const QString& text);
// A file, a link or a folder with its contents; true when it is gone.
bool DeleteFileSilently(const QString& path);

// ---- datasets and records

// Cancels the edit and answers false when nothing really differs from the old values.
bool IsRecordModified(Dataset* dataset);
void ToggleAllFlags(Dataset* dataset, Field* field);
// Throw DataError "Zu viele Gridzeilen in "<name>"" when a row has no bit below 32.
bool GridChecksToMask(Field* flagField, Field* maskField);
bool MaskToGridChecks(Field* flagField, Field* maskField);
// Throws DataError "Ungültiger Key: "<key>"" for a malformed prescription or contract key.
void ValidateRecordKey(const QString& key);

// One card terminal of the workstation (registry key "CTAPI\<readerName>").
struct TZorvDevEinstellungen {
    bool active = false;
    QString dllName;
    int portNr = 0;
    QString readerName;
    QString terminalNr;
    QString readerNr;
    int pollMode = 0;
};
using TCTAPISettings = std::vector<TZorvDevEinstellungen>;

bool LoadCTAPISettings(TCTAPISettings& settings);
