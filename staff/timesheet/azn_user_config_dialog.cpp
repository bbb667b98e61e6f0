#include "staff/timesheet/azn_user_config_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_helpers.h"
#include "shell/frames/screen_boundary.h"
#include "staff/timesheet/azn_pick.h"
#include "staff/timesheet/dm_azn.h"

TFORM_AZN_CONFIG_USER::TFORM_AZN_CONFIG_USER(TDM_AZN& dm, QWidget* parent)
    : AznStammDialog(parent), m_dm(dm), m_benutzer(new QLabel(this)), m_bereichName(new QLabel(this)),
      m_kundeName(new QLabel(this)), m_bereich(AznPickBox(this, "ComboBox_Bereich", 0)),
      m_kunde(AznPickBox(this, "ComboBox_Kunde", 292)), m_bereichSuchen(new QLineEdit(this)),
      m_kundeSuchen(new QLineEdit(this))
{
    setObjectName(QStringLiteral("FORM_AZN_CONFIG_USER"));
    setWindowTitle(QStringLiteral("Benutzereinstellungen"));
    m_benutzer->setObjectName(QStringLiteral("Label_Benutzer"));
    m_bereichName->setObjectName(QStringLiteral("Label_Bereich"));
    m_kundeName->setObjectName(QStringLiteral("Label_Kunde"));
    m_bereichSuchen->setObjectName(QStringLiteral("Edit_BereichSuchen"));
    m_kundeSuchen->setObjectName(QStringLiteral("Edit_KundeSuchen"));
    for (QLabel* name : {m_benutzer, m_bereichName, m_kundeName}) {
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
    }

    auto* layout = new QVBoxLayout(this);
    auto* toolbar = new QHBoxLayout;
    m_schliessen = AznDialogButton(this, toolbar, "Button_Schliessen", "&Schließen");
    toolbar->addStretch();
    layout->addLayout(toolbar);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Konfiguration für:"), this), 0, 0);
    grid->addWidget(m_benutzer, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("voreingestellter Bereich:"), this), 1, 0);
    grid->addWidget(m_bereichName, 1, 1, 1, 2);
    grid->addWidget(m_bereichSuchen, 2, 1);
    grid->addWidget(m_bereich, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("voreingestellter Kunde:"), this), 3, 0);
    grid->addWidget(m_kundeName, 3, 1, 1, 2);
    grid->addWidget(m_kundeSuchen, 4, 1);
    grid->addWidget(m_kunde, 4, 2);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    auto* bar = new QHBoxLayout;
    m_bearbeiten = AznDialogButton(this, bar, "Button_Bearbeiten", "&Bearbeiten");
    bar->addStretch();
    m_speichern = AznDialogButton(this, bar, "Button_Speichern", "S&peichern");
    m_abbrechen = AznDialogButton(this, bar, "Button_Abbrechen", "&Abbrechen");
    layout->addLayout(bar);
    resize(520, 220);

    AznPickList(m_bereich, m_dm.Bereiche(), "Bereich_Bezeichnung");
    AznPickList(m_kunde, m_dm.Kunden(), "Kunde");
    for (QComboBox* box : {m_bereich, m_kunde}) {
        box->installEventFilter(this);
        connect(box, &QComboBox::activated, this, [this, box] {
            setzen(box == m_bereich ? "Standard_Bereich_ID" : "Standard_Kunden_ID",
                   AznPickKey(box, box == m_bereich ? "Bereich_ID" : "Kunden_ID"));
        });
    }
    connect(m_bereichSuchen, &QLineEdit::textEdited, this,
            [this](const QString& text) { RunAtScreenBoundary([this, text] { bereichSuchen(text); }); });
    connect(m_kundeSuchen, &QLineEdit::textEdited, this,
            [this](const QString& text) { RunAtScreenBoundary([this, text] { kundeSuchen(text); }); });
    connect(m_bearbeiten, &QPushButton::clicked, this, [this] { RunAtScreenBoundary([this] { Bearbeiten(); }); });
    connect(m_speichern, &QPushButton::clicked, this, [this] { RunAtScreenBoundary([this] { Speichern(); }); });
    connect(m_abbrechen, &QPushButton::clicked, this, [this] { Abbrechen(); });
    connect(m_schliessen, &QPushButton::clicked, this, &QDialog::accept);

    RunAtScreenBoundary([this] { Laden(); });
    kundenAufStandort();
    m_benutzer->setText(m_dm.Benutzer()
                            .lookup(QStringLiteral("Benutzer_ID"), {m_dm.BenutzerId()}, QStringLiteral("Benutzername"))
                            .toString());
    zustand(false);
}

TFORM_AZN_CONFIG_USER::~TFORM_AZN_CONFIG_USER() = default;

void TFORM_AZN_CONFIG_USER::Laden()
{
    if (m_laedt)
        return;
    const ScopedValue laedt(m_laedt, true);
    m_dm.Bereiche().refresh();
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
    for (QWidget* field : std::initializer_list<QWidget*>{m_bereich, m_kunde, m_bereichSuchen, m_kundeSuchen})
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
    m_bereichName->setText(m_dm.Bereiche()
                               .lookup(QStringLiteral("Bereich_ID"), {bereich}, QStringLiteral("Bereich_Bezeichnung"))
                               .toString());
    m_kundeName->setText(m_dm.Kunden()
                             .lookup(QStringLiteral("Kunden_ID;StandortID"), {kunde, standort}, QStringLiteral("Kunde"))
                             .toString());
    if (AznPickKey(m_bereich, "Bereich_ID") != bereich)
        AznPickSelect(m_bereich, "Bereich_ID", bereich);
    if (AznPickKey(m_kunde, "Kunden_ID") != kunde)
        AznPickSelect(m_kunde, "Kunden_ID", kunde);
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
    kundenAufStandort();
    Dataset& konfig = m_dm.BenutzerKonfig();
    if (IsEditing(konfig))
        return;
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
    const bool einer = bereiche.recordCount() == 1;
    setzen("Standard_Bereich_ID", einer ? bereiche.fieldByName(QStringLiteral("Bereich_ID")).asString() : QString());
    if (!einer)
        m_bereich->setCurrentIndex(-1);
}

void TFORM_AZN_CONFIG_USER::kundeSuchen(const QString& text)
{
    Dataset& kunden = m_dm.Kunden();
    m_dm.SuchFilterSetzen(kunden, text, QStringLiteral("Kunden_ID"), QStringLiteral("Kunde"),
                          QStringLiteral("StandortID"), QString::number(m_dm.Standort()), 3, false, false);
    const bool einer = kunden.recordCount() == 1;
    setzen("Standard_Kunden_ID", einer ? kunden.fieldByName(QStringLiteral("Kunden_ID")).asString() : QString());
    if (!einer)
        m_kunde->setCurrentIndex(-1);
}

void TFORM_AZN_CONFIG_USER::Speichern()
{
    Dataset& konfig = m_dm.BenutzerKonfig();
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
    m_bereichSuchen->clear();
    m_kundeSuchen->clear();
    Dataset& konfig = m_dm.BenutzerKonfig();
    if (IsEditing(konfig))
        konfig.cancel();
    zustand(false);
    anzeigen();
}

void TFORM_AZN_CONFIG_USER::done(int result)
{
    Dataset& konfig = m_dm.BenutzerKonfig();
    if (IsEditing(konfig))
        konfig.cancel();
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
            box->setCurrentIndex(-1);
            setzen(box == m_bereich ? "Standard_Bereich_ID" : "Standard_Kunden_ID", QString());
            return true;
        }
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            box->showPopup();
            return true;
        }
    }
    return AznStammDialog::eventFilter(watched, event);
}
