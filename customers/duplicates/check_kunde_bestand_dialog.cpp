/*
 * Shows the customers on file that a new customer may duplicate and turns the user's answer into a
 * decision for the save. CheckKundeBestand runs the candidate query and opens the dialog only when
 * it finds rows. SetCandidates binds them to the grid, and from then on a change of the current
 * row runs LoadDetail, which reads address and location of that customer and decides whether it
 * may be loaded. The buttons end the dialog with a Choice value, which CheckKundeBestand maps to
 * its result.
 */
#include "customers/duplicates/check_kunde_bestand_dialog.h"

#include <QFontMetrics>
#include <QLabel>
#include <QList>
#include <QPushButton>

#include <algorithm>
#include <utility>

#include "components/grid/db_grid.h"
#include "components/grid/grid_column.h"
#include "customers/duplicates/ui_check_kunde_bestand_dialog.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"

TFORM_DLG_CHECK_KUNDE_BESTAND::TFORM_DLG_CHECK_KUNDE_BESTAND(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFORM_DLG_CHECK_KUNDE_BESTAND>()),
      m_candidates(std::make_unique<Dataset>()), m_detail(new Dataset(this))
{
    m_ui->setupUi(this);
    m_detail->setObjectName(QStringLiteral("ADOQuery_Detail"));
    connect(m_ui->BitBtn_Laden, &QPushButton::clicked, this, [this] { done(ChoiceLoad); });
    connect(m_ui->BitBtn_Anlegen, &QPushButton::clicked, this, [this] { done(ChoiceNew); });
    connect(m_ui->BitBtn_Abbruch, &QPushButton::clicked, this, [this] { done(ChoiceAbort); });
    // Stays off until LoadDetail has read a detail row that belongs to the current location.
    m_ui->BitBtn_Laden->setEnabled(false);
}

TFORM_DLG_CHECK_KUNDE_BESTAND::~TFORM_DLG_CHECK_KUNDE_BESTAND()
{
    // The grid is a child widget and goes only in the QDialog destructor, after the member
    // m_candidates is already destroyed. Detaching it here keeps it from holding a dangling
    // dataset.
    m_ui->DBGrid_Kunden->SetDataSource(nullptr);
}

// Takes ownership of the rows. Call it once per dialog, because each call adds the three columns.
// m_db and m_standort are set before the signal is connected, since LoadDetail depends on both.
void TFORM_DLG_CHECK_KUNDE_BESTAND::SetCandidates(DbConnection& db, std::unique_ptr<Dataset> candidates, int standort)
{
    m_db = &db;
    m_standort = standort;
    m_candidates = std::move(candidates);
    m_candidates->setObjectName(QStringLiteral("ClientDataSet_Kunden"));
    connect(m_candidates.get(), &Dataset::currentChanged, this, &TFORM_DLG_CHECK_KUNDE_BESTAND::LoadDetail);
    m_candidates->fieldByName(QStringLiteral("Geburtsdatum")).setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    TZorvDevDbGrid* grid = m_ui->DBGrid_Kunden;
    const QString source = QStringLiteral("SRC");
    // The column is as wide as its title plus 8 pixels, but at least 24: a title of 20 pixels
    // gives 28, one of 12 gives 24.
    grid->Columns().Add(source, source, std::max(24, QFontMetrics(grid->TitleFont()).horizontalAdvance(source) + 8));
    grid->Columns().Add(QStringLiteral("Kunde"), QStringLiteral("Kunde"), 300);
    grid->Columns()
        .Add(QStringLiteral("Geburtsdatum"), QStringLiteral("Geburtsdatum"), 100)
        ->SetAlignment(Qt::AlignCenter);
    grid->SetDataSource(m_candidates.get());
    // Fills the labels for the first row without relying on a currentChanged signal.
    LoadDetail();
}

QString TFORM_DLG_CHECK_KUNDE_BESTAND::SelectedKundenId() const
{
    return m_candidates->active() && !m_candidates->isEmpty()
               ? m_candidates->fieldByName(QStringLiteral("Kunden_ID")).asString()
               : QString();
}

QPushButton* TFORM_DLG_CHECK_KUNDE_BESTAND::BitBtn_Laden() const
{
    return m_ui->BitBtn_Laden;
}

QPushButton* TFORM_DLG_CHECK_KUNDE_BESTAND::BitBtn_Anlegen() const
{
    return m_ui->BitBtn_Anlegen;
}

QPushButton* TFORM_DLG_CHECK_KUNDE_BESTAND::BitBtn_Abbruch() const
{
    return m_ui->BitBtn_Abbruch;
}

// Looks the value up by the caption text the form shows, so changing a caption in the form changes
// the key. An unknown caption gives an empty text.
QString TFORM_DLG_CHECK_KUNDE_BESTAND::DetailText(const QString& caption) const
{
    const QList<std::pair<QLabel*, QLabel*>> rows{
        {m_ui->Label_Vorname_Caption, m_ui->Label_Vorname}, {m_ui->Label_Nachname_Caption, m_ui->Label_Nachname},
        {m_ui->Label_Strasse_Caption, m_ui->Label_Strasse}, {m_ui->Label_Plz_Caption, m_ui->Label_Plz},
        {m_ui->Label_Ort_Caption, m_ui->Label_Ort},         {m_ui->Label_Standort_Caption, m_ui->Label_Standort}};
    for (const auto& [label, value] : rows) {
        if (label->text() == caption)
            return value->text();
    }
    return {};
}

// Starts from empty texts and loadable = false, so a missing candidate or detail row clears the
// previous customer's data and disables the load button.
void TFORM_DLG_CHECK_KUNDE_BESTAND::LoadDetail()
{
    bool loadable = false;
    QString vorname, nachname, strasse, plz, ort, standort;
    if (m_db && m_candidates->active() && !m_candidates->isEmpty()) {
        m_detail->close();
        m_detail->setConnection(m_db);
        m_detail->setCommandText(
            SqlDuplicateDetail(SelectedKundenId(), m_candidates->fieldByName(QStringLiteral("StandortID")).asInteger())
                .join(QStringLiteral("\r\n")));
        m_detail->open();
        // The statement is limited to one row, so this means that none came back, for example
        // because istArchiv is not 0.
        if (m_detail->recordCount() != 1) {
            ShowError(QStringLiteral("Fehler beim Laden der Detaildaten!"));
        } else {
            auto text = [this](const char* name) { return m_detail->fieldByName(QLatin1String(name)).asString(); };
            vorname = text("Name_1");
            nachname = text("Name_2");
            strasse = text("Strasse");
            plz = text("PLZ");
            ort = text("Ort");
            standort = text("Standort");
            // Candidates come from every location, but only those of the current one can be
            // loaded: with m_standort 3, a customer of location 5 is displayed and the button
            // stays off.
            loadable = m_detail->fieldByName(QStringLiteral("StandortID")).asInteger() == m_standort;
        }
    }
    m_ui->Label_Vorname->setText(vorname);
    m_ui->Label_Nachname->setText(nachname);
    m_ui->Label_Strasse->setText(strasse);
    m_ui->Label_Plz->setText(plz);
    m_ui->Label_Ort->setText(ort);
    m_ui->Label_Standort->setText(standort);
    m_ui->BitBtn_Laden->setEnabled(loadable);
}

bool CheckKundeBestand(DbConnection& db, const DuplicateSearch& search, QString& kundenId, int standort)
{
    auto candidates = std::make_unique<Dataset>();
    candidates->setConnection(&db);
    candidates->setCommandText(SqlDuplicateCandidates(search).join(QStringLiteral("\r\n")));
    candidates->open();
    if (candidates->isEmpty())
        return false;
    TFORM_DLG_CHECK_KUNDE_BESTAND dialog;
    dialog.SetCandidates(db, std::move(candidates), standort);
    const int choice = RunModal(dialog);
    if (choice == TFORM_DLG_CHECK_KUNDE_BESTAND::ChoiceNew)
        return false;
    // ChoiceLoad has the value of QDialog::Accepted, so the button state is checked as well before
    // the id is handed out. kundenId is written on this path alone.
    if (choice == TFORM_DLG_CHECK_KUNDE_BESTAND::ChoiceLoad && dialog.BitBtn_Laden()->isEnabled()) {
        kundenId = dialog.SelectedKundenId();
        return true;
    }
    // Covers ChoiceAbort, which equals QDialog::Rejected and so includes Esc. No return follows,
    // because Abort() leaves by an exception.
    Abort();
}
