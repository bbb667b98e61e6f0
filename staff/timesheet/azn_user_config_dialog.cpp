/*
 * Shows and edits the user's default area and customer, held as one row by the data module.
 * Picking from a box, typing in a search field and pressing Delete all go through setzen, which
 * writes only while that row is being edited; anzeigen then carries the row back into labels and
 * boxes. Bearbeiten must open the row first, Speichern posts it or drops an unchanged edit, and
 * Abbrechen and done cancel it. The searches filter lists that belong to the data module, so done
 * lifts those filters.
 */
#include "staff/timesheet/azn_user_config_dialog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_helpers.h"
#include "shell/frames/screen_boundary.h"
#include "staff/timesheet/azn_pick.h"
#include "staff/timesheet/dm_azn.h"
#include "ui_azn_user_config_dialog.h"

TFORM_AZN_CONFIG_USER::TFORM_AZN_CONFIG_USER(TDM_AZN& dm, QWidget* parent)
    : AznStammDialog(parent), m_ui(std::make_unique<Ui::TFORM_AZN_CONFIG_USER>()), m_dm(dm)
{
    m_ui->setupUi(this);
    m_schliessen = m_ui->Button_Schliessen;
    m_bearbeiten = m_ui->Button_Bearbeiten;
    m_speichern = m_ui->Button_Speichern;
    m_abbrechen = m_ui->Button_Abbrechen;

    AznPickList(m_ui->ComboBox_Bereich, m_dm.Bereiche(), "Bereich_Bezeichnung");
    AznPickList(m_ui->ComboBox_Kunde, m_dm.Kunden(), "Kunde");
    for (QComboBox* box : {m_ui->ComboBox_Bereich, m_ui->ComboBox_Kunde}) {
        box->installEventFilter(this);
        // Qt emits activated for the user's own choice only, so the selections anzeigen makes do
        // not come back here as changes.
        connect(box, &QComboBox::activated, this, [this, box] {
            const bool bereich = box == m_ui->ComboBox_Bereich;
            setzen(bereich ? "Standard_Bereich_ID" : "Standard_Kunden_ID",
                   AznPickKey(box, bereich ? "Bereich_ID" : "Kunden_ID"));
        });
    }
    connect(m_ui->Edit_BereichSuchen, &QLineEdit::textEdited, this,
            [this](const QString& text) { RunAtScreenBoundary([this, text] { bereichSuchen(text); }); });
    connect(m_ui->Edit_KundeSuchen, &QLineEdit::textEdited, this,
            [this](const QString& text) { RunAtScreenBoundary([this, text] { kundeSuchen(text); }); });
    connect(m_bearbeiten, &QPushButton::clicked, this, [this] { RunAtScreenBoundary([this] { Bearbeiten(); }); });
    connect(m_speichern, &QPushButton::clicked, this, [this] { RunAtScreenBoundary([this] { Speichern(); }); });
    connect(m_abbrechen, &QPushButton::clicked, this, [this] { Abbrechen(); });
    connect(m_schliessen, &QPushButton::clicked, this, &QDialog::accept);

    RunAtScreenBoundary([this] { Laden(); });
    // Follows Laden, which opens the customer list on first use: SuchFilterSetzen looks StandortID
    // up in the dataset and drops the condition when it finds no such field.
    kundenAufStandort();
    m_ui->Label_Benutzer->setText(
        m_dm.Benutzer()
            .lookup(QStringLiteral("Benutzer_ID"), {m_dm.BenutzerId()}, QStringLiteral("Benutzername"))
            .toString());
    zustand(false);
}

TFORM_AZN_CONFIG_USER::~TFORM_AZN_CONFIG_USER() = default;

QLabel* TFORM_AZN_CONFIG_USER::Label_Benutzer() const
{
    return m_ui->Label_Benutzer;
}

QLabel* TFORM_AZN_CONFIG_USER::Label_Bereich() const
{
    return m_ui->Label_Bereich;
}

QLabel* TFORM_AZN_CONFIG_USER::Label_Kunde() const
{
    return m_ui->Label_Kunde;
}

QComboBox* TFORM_AZN_CONFIG_USER::ComboBox_Bereich() const
{
    return m_ui->ComboBox_Bereich;
}

QComboBox* TFORM_AZN_CONFIG_USER::ComboBox_Kunde() const
{
    return m_ui->ComboBox_Kunde;
}

QLineEdit* TFORM_AZN_CONFIG_USER::Edit_BereichSuchen() const
{
    return m_ui->Edit_BereichSuchen;
}

QLineEdit* TFORM_AZN_CONFIG_USER::Edit_KundeSuchen() const
{
    return m_ui->Edit_KundeSuchen;
}

void TFORM_AZN_CONFIG_USER::Laden()
{
    // A call that arrives while a load is still running returns at once.
    if (m_laedt)
        return;
    const ScopedValue laedt(m_laedt, true);
    m_dm.Bereiche().refresh();
    // KundenLaden does nothing for an open list, so reading it again takes refresh.
    if (m_dm.Kunden().active())
        m_dm.Kunden().refresh();
    else
        m_dm.KundenLaden();
    m_dm.BenutzerKonfigLaden();
    anzeigen();
}

void TFORM_AZN_CONFIG_USER::kundenAufStandort()
{
    m_dm.SuchFilterSetzen(m_dm.Kunden(), {}, {}, {}, QStringLiteral("StandortID"), QString::number(m_dm.Standort()), 3,
                          false, false);
}

void TFORM_AZN_CONFIG_USER::zustand(bool bearbeitung)
{
    m_bearbeitung = bearbeitung;
    for (QWidget* field : std::initializer_list<QWidget*>{m_ui->ComboBox_Bereich, m_ui->ComboBox_Kunde,
                                                          m_ui->Edit_BereichSuchen, m_ui->Edit_KundeSuchen})
        field->setEnabled(bearbeitung);
    m_schliessen->setEnabled(!bearbeitung);
    for (QPushButton* button : {m_speichern, m_abbrechen}) {
        button->setVisible(bearbeitung);
        button->setEnabled(bearbeitung);
    }
}

void TFORM_AZN_CONFIG_USER::anzeigen()
{
    const Dataset& konfig = m_dm.BenutzerKonfig();
    const bool zeile = konfig.active() && !konfig.isEmpty();
    const QString bereich = zeile ? konfig.fieldByName(QStringLiteral("Standard_Bereich_ID")).asString() : QString();
    const QString kunde = zeile ? konfig.fieldByName(QStringLiteral("Standard_Kunden_ID")).asString() : QString();
    // While edited the customer is one of the location in use, which the save stores with it.
    const int standort = IsEditing(konfig) ? m_dm.Standort()
                         : zeile           ? konfig.fieldByName(QStringLiteral("KundenStandort_ID")).asInteger()
                                           : 0;
    m_ui->Label_Bereich->setText(
        m_dm.Bereiche()
            .lookup(QStringLiteral("Bereich_ID"), {bereich}, QStringLiteral("Bereich_Bezeichnung"))
            .toString());
    m_ui->Label_Kunde->setText(
        m_dm.Kunden()
            .lookup(QStringLiteral("Kunden_ID;StandortID"), {kunde, standort}, QStringLiteral("Kunde"))
            .toString());
    // A box that already shows the row's value is left alone.
    if (AznPickKey(m_ui->ComboBox_Bereich, "Bereich_ID") != bereich)
        AznPickSelect(m_ui->ComboBox_Bereich, "Bereich_ID", bereich);
    if (AznPickKey(m_ui->ComboBox_Kunde, "Kunden_ID") != kunde)
        AznPickSelect(m_ui->ComboBox_Kunde, "Kunden_ID", kunde);
}

void TFORM_AZN_CONFIG_USER::setzen(const char* field, const QString& value)
{
    Dataset& konfig = m_dm.BenutzerKonfig();
    if (!IsEditing(konfig))
        return;
    konfig.fieldByName(QLatin1String(field)).setValue(value);
    anzeigen();
}

void TFORM_AZN_CONFIG_USER::Bearbeiten()
{
    zustand(true);
    // An earlier edit may have left the list narrowed by its search text; this brings back every
    // customer of the location.
    kundenAufStandort();
    Dataset& konfig = m_dm.BenutzerKonfig();
    if (IsEditing(konfig))
        return;
    // A user without a row yet gets a new one under their own id, which Speichern posts.
    if (konfig.isEmpty()) {
        konfig.append();
        konfig.fieldByName(QStringLiteral("Benutzer_ID")).setValue(m_dm.BenutzerId());
    } else {
        konfig.edit();
    }
}

void TFORM_AZN_CONFIG_USER::bereichSuchen(const QString& text)
{
    Dataset& bereiche = m_dm.Bereiche();
    m_dm.SuchFilterSetzen(bereiche, text, QStringLiteral("Bereich_ID"), QStringLiteral("Bereich_Bezeichnung"), {}, {},
                          1, false, false);
    // Exactly one hit is taken as the choice; none or several clear it. Three areas left after the
    // first letters give an empty default, and the letter that leaves one sets its Bereich_ID.
    const bool einer = bereiche.recordCount() == 1;
    setzen("Standard_Bereich_ID", einer ? bereiche.fieldByName(QStringLiteral("Bereich_ID")).asString() : QString());
    if (!einer)
        m_ui->ComboBox_Bereich->setCurrentIndex(-1);
}

void TFORM_AZN_CONFIG_USER::kundeSuchen(const QString& text)
{
    Dataset& kunden = m_dm.Kunden();
    m_dm.SuchFilterSetzen(kunden, text, QStringLiteral("Kunden_ID"), QStringLiteral("Kunde"),
                          QStringLiteral("StandortID"), QString::number(m_dm.Standort()), 3, false, false);
    const bool einer = kunden.recordCount() == 1;
    setzen("Standard_Kunden_ID", einer ? kunden.fieldByName(QStringLiteral("Kunden_ID")).asString() : QString());
    if (!einer)
        m_ui->ComboBox_Kunde->setCurrentIndex(-1);
}

void TFORM_AZN_CONFIG_USER::Speichern()
{
    Dataset& konfig = m_dm.BenutzerKonfig();
    // Only an existing row is compared; a newly appended one is posted in any case. The comparison
    // comes before KundenStandort_ID is written below, so saving without a change leaves the row
    // with the location it had.
    if (konfig.state() == DatasetState::Edit) {
        if (AznUnveraendert(konfig, {"Standard_Bereich_ID", "Standard_Kunden_ID", "KundenStandort_ID"}))
            konfig.cancel();
    }
    if (IsEditing(konfig)) {
        konfig.fieldByName(QStringLiteral("KundenStandort_ID")).setValue(m_dm.Standort());
        konfig.post();
    }
    zustand(false);
    anzeigen();
}

void TFORM_AZN_CONFIG_USER::Abbrechen()
{
    // clear does not emit textEdited, so no search runs and the row is not written on the way to
    // being cancelled.
    m_ui->Edit_BereichSuchen->clear();
    m_ui->Edit_KundeSuchen->clear();
    Dataset& konfig = m_dm.BenutzerKonfig();
    if (IsEditing(konfig))
        konfig.cancel();
    zustand(false);
    anzeigen();
}

void TFORM_AZN_CONFIG_USER::done(int result)
{
    // accept and reject both end in done, so an edit left open is dropped whichever way the dialog
    // closes.
    Dataset& konfig = m_dm.BenutzerKonfig();
    if (IsEditing(konfig))
        konfig.cancel();
    // With no field named, SuchFilterSetzen turns the filter off; the lists outlive the dialog and
    // would otherwise stay narrowed.
    for (Dataset* list : {static_cast<Dataset*>(&m_dm.Bereiche()), static_cast<Dataset*>(&m_dm.Kunden())})
        m_dm.SuchFilterSetzen(*list, {}, {}, {}, {}, {}, 1, false, false);
    AznStammDialog::done(result);
}

bool TFORM_AZN_CONFIG_USER::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QComboBox*>(watched);
    if (box && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete) {
            // Setting the index from code does not emit activated, so the row is cleared
            // explicitly.
            box->setCurrentIndex(-1);
            setzen(box == m_ui->ComboBox_Bereich ? "Standard_Bereich_ID" : "Standard_Kunden_ID", QString());
            return true;
        }
        // Opens the list; the combo box's own handling would step to the next row and choose it at
        // once.
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            box->showPopup();
            return true;
        }
    }
    return AznStammDialog::eventFilter(watched, event);
}
