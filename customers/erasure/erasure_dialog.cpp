/*
 * Checks whether a customer may be erased and carries out the erasure. After the dialog is first
 * shown, a timer starts RunChecks, which runs four checks in turn, writes their findings to the
 * protocol and keeps the results both in m_passed and in the grid's dataset. ErasureAllowed
 * derives from m_passed and the retention checkbox whether the delete button is enabled.
 * DeleteKunde asks again, demands a typed code and calls EraseKunde. Status texts and protocol
 * lines pause while processing events, so SetBusy locks the controls during a run.
 */
#include "customers/erasure/erasure_dialog.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QTimer>

#include "components/grid/db_grid.h"
#include "components/panels/panel_image_list.h"
#include "customers/record/customer_erasure.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/sql_literals.h"
#include "data/core/widget_helpers.h"
#include "data/dataset/dataset.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "ui_erasure_dialog.h"

namespace {

// The order is fixed: entry 0 belongs to check ID 1, to m_passed[0] and to the first entry of the
// checks in RunChecks. A new or moved check has to change in all of these places.
const char* const kPruefungen[] = {
    "Prüfung von Abrechnungsstatus der Teilnahmen auf Verordnung",
    "Prüfung auf aktive Verträge / Mitgliedschaften",
    "Prüfung der Aufbewahrungsfrist zur Rehasportabrechnung",
    "Prüfung der Aufbewahrungsfrist von Vertragsabrechnungen",
};

// 0 not passed: a red disc; 1 passed: a green disc with a white tick.
QPixmap CheckImage(bool passed)
{
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(passed ? QColor(0x2E, 0x9D, 0x3A) : QColor(0xD0, 0x2B, 0x2B));
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (passed)
        p.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5.5)}));
    else
        p.drawLine(QPointF(5, 8), QPointF(11, 8));
    return image;
}

} // namespace

TForm_DLG_Kunde_Loeschen::TForm_DLG_Kunde_Loeschen(QWidget* owner, const QString& kundenId, int standort)
    : QDialog(owner), m_ui(std::make_unique<Ui::TForm_DLG_Kunde_Loeschen>()), m_checks(new Dataset(this)),
      m_kundenId(kundenId), m_standort(standort)
{
    m_ui->setupUi(this);
    m_checks->setObjectName(QStringLiteral("ClientDataSet_Pruefungen"));
    m_checks->addField(QStringLiteral("Status"), FieldType::Integer);
    m_checks->addField(QStringLiteral("Prüfung"), FieldType::String, 100);
    m_checks->addField(QStringLiteral("ID"), FieldType::Integer);
    m_checks->createDataSet();
    // Each row starts with Status 0, so a check counts as not passed until it has run.
    for (int id = 1; id <= 4; ++id) {
        m_checks->append();
        m_checks->fieldByName(QStringLiteral("Status")).setValue(0);
        m_checks->fieldByName(QStringLiteral("Prüfung")).setValue(QString::fromUtf8(kPruefungen[id - 1]));
        m_checks->fieldByName(QStringLiteral("ID")).setValue(id);
        m_checks->post();
    }
    m_checks->first();

    auto* images = new PanelImageList(QSize(16, 16), this);
    // The Status value is the index into this list, so the failed image must be added first (0)
    // and the passed one second (1).
    images->Add(CheckImage(false));
    images->Add(CheckImage(true));
    TZorvDevDbGrid* grid = m_ui->DBGrid_Pruefungen;
    TZorvDevColumn* status = grid->Columns().Add(QStringLiteral("Status"), QStringLiteral(" "), 24);
    status->SetDrawStyle(TZorvColumnDrawStyle::cdsListImage);
    status->SetImageList(images);
    grid->Columns().Add(QStringLiteral("Prüfung"), QStringLiteral("Prüfung"), 420);
    grid->SetReadOnly(true);
    grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) &
                     ~TDBGridOptions(TDBGridOption::dgEditing | TDBGridOption::dgIndicator));
    grid->SetDataSource(m_checks);
    grid->horizontalHeader()->setStretchLastSection(true);

    // A toggle runs all the checks again, and the SetBusy call at their end applies the new
    // checkbox state to the delete button.
    connect(m_ui->CheckBox_Aufbewahrung, &QCheckBox::toggled, this,
            [this] { RunAtScreenBoundary([this] { RunChecks(); }); });
    connect(m_ui->BitBtn_Loeschen, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { DeleteKunde(); }); });
    connect(m_ui->BitBtn_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

TForm_DLG_Kunde_Loeschen::~TForm_DLG_Kunde_Loeschen() = default;

std::unique_ptr<TForm_DLG_Kunde_Loeschen>
TForm_DLG_Kunde_Loeschen::CreateForKunde(QWidget* owner, const QString& kundenId, int standort)
{
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<TForm_DLG_Kunde_Loeschen> dialog(new TForm_DLG_Kunde_Loeschen(owner, kundenId, standort));
    dialog->LoadKunde();
    return dialog;
}

QPushButton* TForm_DLG_Kunde_Loeschen::BitBtn_Loeschen() const
{
    return m_ui->BitBtn_Loeschen;
}

QCheckBox* TForm_DLG_Kunde_Loeschen::CheckBox_Aufbewahrung() const
{
    return m_ui->CheckBox_Aufbewahrung;
}

QPlainTextEdit* TForm_DLG_Kunde_Loeschen::Memo_Protokoll() const
{
    return m_ui->Memo_Protokoll;
}

QStatusBar* TForm_DLG_Kunde_Loeschen::StatusBar() const
{
    return m_ui->StatusBar;
}

// Without a matching row the fields, the names and the window title stay as they are, and no error
// is shown.
void TForm_DLG_Kunde_Loeschen::LoadKunde()
{
    const SqlRows rows = Session().connection().select(SqlErasureKunde(m_kundenId, m_standort));
    if (rows.isEmpty())
        return;
    m_name2 = rows.value(0, QStringLiteral("Name_2")).toString();
    m_name1 = rows.value(0, QStringLiteral("Name_1")).toString();
    m_ui->Edit_Name->setText(m_name2);
    m_ui->Edit_Vorname->setText(m_name1);
    const QDate born = rows.value(0, QStringLiteral("Geburtsdatum")).toDate();
    m_ui->Edit_Geburtsdatum->setText(born.isValid() ? born.toString(QStringLiteral("dd.MM.yyyy")) : QString());
    m_ui->Edit_Anschrift->setText(rows.value(0, QStringLiteral("Anschrift")).toString());
    setWindowTitle(QStringLiteral("Kunde [ ") + m_name2 + QStringLiteral(", ") + m_name1 +
                   QStringLiteral(" ] löschen"));
}

void TForm_DLG_Kunde_Loeschen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_started)
        return;
    // A dialog that is hidden and shown again does not start the checks a second time.
    m_started = true;
    // With this as the context object, the timer is dropped if the dialog is destroyed within the
    // second.
    QTimer::singleShot(1000, this, [this] { RunAtScreenBoundary([this] { RunChecks(); }); });
}

// Keeps the window alive while waiting by processing events, so clicks and timers can run inside
// this call. Callers must have locked whatever may not start meanwhile. A pause of 0 or less
// returns at once and processes no events.
void TForm_DLG_Kunde_Loeschen::Pause()
{
    if (m_pauseMs <= 0)
        return;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < m_pauseMs)
        ProcessMessages();
}

void TForm_DLG_Kunde_Loeschen::Status(const QString& text)
{
    m_ui->StatusBar->showMessage(text);
    Pause();
}

void TForm_DLG_Kunde_Loeschen::Protocol(const QStringList& lines)
{
    for (const QString& line : lines) {
        m_ui->Memo_Protokoll->appendPlainText(line);
        Pause();
    }
}

// id runs from 1 to 4 and is not range checked; ID 3 is stored in m_passed[2]. The array feeds
// ErasureAllowed, while the dataset row only feeds the grid. locate() also moves the current row.
void TForm_DLG_Kunde_Loeschen::SetCheck(int id, bool passed)
{
    m_passed[static_cast<size_t>(id - 1)] = passed;
    if (m_checks->locate(QStringLiteral("ID"), id)) {
        m_checks->edit();
        m_checks->fieldByName(QStringLiteral("Status")).setValue(passed ? 1 : 0);
        m_checks->post();
    }
}

// Leaving the busy state does not simply enable the delete button: ErasureAllowed is asked anew
// each time, so m_passed must be up to date before SetBusy(false).
void TForm_DLG_Kunde_Loeschen::SetBusy(bool busy)
{
    m_ui->CheckBox_Aufbewahrung->setEnabled(!busy);
    m_ui->BitBtn_Loeschen->setEnabled(!busy && ErasureAllowed(m_passed, m_ui->CheckBox_Aufbewahrung->isChecked()));
}

void TForm_DLG_Kunde_Loeschen::RunChecks()
{
    // Reset before anything can fail, so that results of an earlier run do not count and checks
    // not reached after an error remain not passed.
    m_passed = {};
    SetBusy(true);
    m_ui->Memo_Protokoll->clear();
    const SessionContext context = Session();
    DbConnection& db = context.connection();
    // Read once, so both retention checks measure against the same server date.
    const QDate today = context.serverDate();
    try {
        Status(QStringLiteral("Initialisierung..."));
        // Each check returns its findings as protocol lines. The lambdas capture locals by
        // reference, which holds because they run only within this block.
        const std::pair<const char*, std::function<QStringList()>> checks[] = {
            {"Prüfe Verordnungen auf nicht abgerechnete Teilnahmen...",
             [&] { return CheckUnbilledVisits(db, m_kundenId, m_standort); }},
            {"Prüfung nach aktiven Verträgen oder Mitgliedschaften...",
             [&] { return CheckActiveContracts(db, m_kundenId, m_standort); }},
            {"Prüfe Aufbewahrungsfrist der Verordnungen...",
             [&] { return CheckPrescriptionRetention(db, m_kundenId, m_standort, today); }},
            {"Prüfe Aufbewahrungsfrist der Verträge...",
             [&] { return CheckContractRetention(db, m_kundenId, m_standort, today); }},
        };
        int id = 1;
        for (const auto& [text, check] : checks) {
            Status(QString::fromUtf8(text));
            const QStringList lines = check();
            Protocol(lines);
            // No findings means passed. The first entry gets ID 1, the last ID 4.
            SetCheck(id++, lines.isEmpty());
        }
        Status(QStringLiteral("Fertig..."));
        Status(QString());
    } catch (...) {
        // Unlocks the controls for any kind of exception, then passes it on to the caller; from
        // the timer, checkbox and button that is RunAtScreenBoundary.
        m_ui->StatusBar->clearMessage();
        SetBusy(false);
        throw;
    }
    // SetCheck has left the last row current, so the grid goes back to the top.
    m_checks->first();
    SetBusy(false);
}

void TForm_DLG_Kunde_Loeschen::DeleteKunde()
{
    // The method is public and can be called without the button, so the condition is tested here
    // too.
    if (!ErasureAllowed(m_passed, m_ui->CheckBox_Aufbewahrung->isChecked()))
        return;
    if (!AskYesNo(m_name2 + u' ' + m_name1 + QStringLiteral(" wirklich löschen?")))
        return;
    // bounded(9999) yields 0 to 9998. A code source that was set replaces the random number.
    const int code = m_code ? m_code() : static_cast<int>(QRandomGenerator::global()->bounded(9999));
    const std::optional<QString> typed = Dialogs().inputText(
        QStringLiteral("Sicherheitsabfrage"),
        QStringLiteral("Geben Sie den Sicherheitscode ") + QString::number(code) + QStringLiteral(" ein"), QString());
    if (!typed)
        return;
    // Compared as text: for code 42 only "42" is accepted, not "042" or "42 ". A wrong code ends
    // the attempt, and the next one draws a new code.
    if (*typed != QString::number(code)) {
        ShowError(QStringLiteral("Der eingegebene Sicherheitscode ist nicht korrekt"));
        return;
    }
    SetBusy(true);
    m_ui->Memo_Protokoll->clear();
    try {
        EraseKunde(Session().connection(), m_kundenId, m_standort,
                   static_cast<int>(QRandomGenerator::global()->bounded(10000)), [this](const QString& text) {
                       // The transaction is open: the status is painted, and no event runs.
                       m_ui->StatusBar->showMessage(text);
                       // repaint() draws immediately, whereas Status() would process events
                       // through Pause().
                       m_ui->StatusBar->repaint();
                   });
    } catch (const DataError& error) {
        // The check results are still held, so SetBusy(false) enables the button again and the
        // user can retry in the same dialog.
        m_ui->StatusBar->clearMessage();
        SetBusy(false);
        ShowError(QStringLiteral("Der Kunde wurde nicht gelöscht; es wurde nichts verändert.\n\n") + error.message());
        return;
    }
    // EraseKunde has returned, so the event processing in Status() is acceptable again.
    Status(QStringLiteral("Fertig..."));
    m_ui->StatusBar->clearMessage();
    SetBusy(false);
    ShowInfo(m_name2 + u' ' + m_name1 + QStringLiteral(" erfolgreich gelöscht!"));
    accept();
}
