#include "staff/timesheet/azn_devices_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "components/grid/db_grid.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_helpers.h"
#include "data/session/helper_class.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "staff/timesheet/dm_azn.h"

namespace {
const QString kGeraeteTabelle = QStringLiteral("tab_azn_geraete");
constexpr int kGeraeteTextLaenge = 50;

} // namespace

TFORM_AZN_GERAETE::TFORM_AZN_GERAETE(TDM_AZN& dm, QWidget* parent)
    : AznStammDialog(parent), m_dm(dm), m_liste(new QWidget(this)), m_grid(new TZorvDevDbGrid(m_liste)),
      m_suchen(new QLineEdit(m_liste)), m_bezeichnung(new QLineEdit(this)), m_serienNr(new QLineEdit(this))
{
    setObjectName(QStringLiteral("FORM_AZN_GERAETE"));
    setWindowTitle(QStringLiteral("Geräte"));
    m_liste->setObjectName(QStringLiteral("Panel_Liste"));
    m_grid->setObjectName(QStringLiteral("ZorvDevDbGrid_Geraete"));
    m_suchen->setObjectName(QStringLiteral("Edit_Suchen"));
    m_bezeichnung->setObjectName(QStringLiteral("DBEdit_Bezeichnung"));
    m_serienNr->setObjectName(QStringLiteral("DBEdit_SerienNr"));
    m_grid->SetOptions((m_grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    m_grid->SetReadOnly(true);
    m_grid->Columns().Add(QStringLiteral("Geraete_Bezeichnung"), QStringLiteral("Bezeichnung"), 220);
    m_grid->Columns().Add(QStringLiteral("Geraete_SerienNr"), QStringLiteral("Seriennummer"), 160);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    Dataset& geraete = m_dm.Geraete();
    m_grid->SetDataSource(&geraete);

    auto* layout = new QVBoxLayout(this);
    auto* toolbar = new QHBoxLayout;
    m_schliessen = AznDialogButton(this, toolbar, "Button_Schliessen", "&Schließen");
    toolbar->addStretch();
    layout->addLayout(toolbar);
    auto* liste = new QVBoxLayout(m_liste);
    liste->setContentsMargins(0, 0, 0, 0);
    auto* suche = new QHBoxLayout;
    suche->addWidget(new QLabel(QStringLiteral("Gerät suchen:"), m_liste));
    suche->addWidget(m_suchen);
    liste->addLayout(suche);
    liste->addWidget(m_grid, 1);
    auto* navigator = new QHBoxLayout;
    AznNavigator(m_liste, navigator, geraete);
    navigator->addStretch();
    liste->addLayout(navigator);
    layout->addWidget(m_liste, 1);
    auto* felder = new QGridLayout;
    felder->addWidget(new QLabel(QStringLiteral("Bezeichnung:"), this), 0, 0);
    felder->addWidget(m_bezeichnung, 0, 1);
    felder->addWidget(new QLabel(QStringLiteral("Serien-Nr.:"), this), 1, 0);
    felder->addWidget(m_serienNr, 1, 1);
    layout->addLayout(felder);
    auto* bar = new QHBoxLayout;
    m_neu = AznDialogButton(this, bar, "Button_Neu", "&Neu");
    m_bearbeiten = AznDialogButton(this, bar, "Button_Bearbeiten", "&Bearbeiten");
    bar->addStretch();
    m_speichern = AznDialogButton(this, bar, "Button_Speichern", "S&peichern");
    m_abbrechen = AznDialogButton(this, bar, "Button_Abbrechen", "&Abbrechen");
    layout->addLayout(bar);
    resize(520, 420);

    connect(&geraete, &Dataset::currentChanged, this, &TFORM_AZN_GERAETE::anzeigen);
    connect(m_suchen, &QLineEdit::textEdited, this,
            [this](const QString& text) { RunAtScreenBoundary([this, text] { suchen(text); }); });
    connect(m_bezeichnung, &QLineEdit::textEdited, this,
            [this] { eingabe(m_bezeichnung, "Geraete_Bezeichnung", "Bezeichnung"); });
    connect(m_serienNr, &QLineEdit::textEdited, this,
            [this] { eingabe(m_serienNr, "Geraete_SerienNr", "Seriennummer"); });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (!m_dm.Geraete().isEmpty())
            RunAtScreenBoundary([this] { Bearbeiten(); });
    });
    connect(m_neu, &QPushButton::clicked, this, [this] { RunAtScreenBoundary([this] { Neu(); }); });
    connect(m_bearbeiten, &QPushButton::clicked, this, [this] { RunAtScreenBoundary([this] { Bearbeiten(); }); });
    connect(m_speichern, &QPushButton::clicked, this, [this] { RunAtScreenBoundary([this] { (void)Speichern(); }); });
    connect(m_abbrechen, &QPushButton::clicked, this, [this] { RunAtScreenBoundary([this] { Abbrechen(); }); });
    connect(m_schliessen, &QPushButton::clicked, this, &QDialog::accept);

    RunAtScreenBoundary([this] { Laden(); });
    zustand(false);
}

TFORM_AZN_GERAETE::~TFORM_AZN_GERAETE() = default;

void TFORM_AZN_GERAETE::Laden()
{
    if (m_laedt)
        return;
    const ScopedValue laedt(m_laedt, true);
    m_dm.Geraete().refresh();
    suchen(m_suchen->text());
    anzeigen();
}

void TFORM_AZN_GERAETE::showEvent(QShowEvent* event)
{
    AznStammDialog::showEvent(event);
    m_bearbeiten->setEnabled(!m_dm.Geraete().isEmpty() && !m_bearbeitung);
    m_grid->setFocus();
}

void TFORM_AZN_GERAETE::zustand(bool bearbeitung)
{
    m_bearbeitung = bearbeitung;
    m_liste->setEnabled(!bearbeitung);
    m_schliessen->setEnabled(!bearbeitung);
    m_bezeichnung->setEnabled(bearbeitung);
    m_serienNr->setEnabled(bearbeitung);
    for (QPushButton* button : {m_speichern, m_abbrechen}) {
        button->setVisible(bearbeitung);
        button->setEnabled(bearbeitung);
    }
    m_neu->setEnabled(!bearbeitung);
    m_bearbeiten->setEnabled(!bearbeitung && !m_dm.Geraete().isEmpty());
}

void TFORM_AZN_GERAETE::anzeigen()
{
    const Dataset& geraete = m_dm.Geraete();
    const bool zeile = geraete.active() && !geraete.isEmpty();
    for (const auto& [edit, field] :
         {std::pair{m_bezeichnung, "Geraete_Bezeichnung"}, {m_serienNr, "Geraete_SerienNr"}}) {
        const QString text = zeile ? geraete.fieldByName(QLatin1String(field)).asString() : QString();
        if (edit->text() != text)
            edit->setText(text);
    }
}

void TFORM_AZN_GERAETE::suchen(const QString& text)
{
    m_dm.SuchFilterSetzen(m_dm.Geraete(), text, QStringLiteral("Geraete_SerienNr"),
                          QStringLiteral("Geraete_Bezeichnung"), QStringLiteral("Bezug_ID"),
                          QString::number(m_dm.Standort()), 1, false, false);
}

void TFORM_AZN_GERAETE::eingabe(QLineEdit* edit, const char* field, const char* name)
{
    TDM_AZN::TextlaengeBegrenzen(edit, kGeraeteTextLaenge, QString::fromUtf8(name));
    Dataset& geraete = m_dm.Geraete();
    if (IsEditing(geraete))
        geraete.fieldByName(QLatin1String(field)).setValue(edit->text());
}

void TFORM_AZN_GERAETE::Neu()
{
    Dataset& geraete = m_dm.Geraete();
    m_vorherId = geraete.isEmpty() ? QString() : geraete.fieldByName(QStringLiteral("Geraete_ID")).asString();
    zustand(true);
    geraete.append();
    anzeigen();
    m_bezeichnung->setFocus();
}

void TFORM_AZN_GERAETE::Bearbeiten()
{
    Dataset& geraete = m_dm.Geraete();
    if (geraete.isEmpty())
        return;
    zustand(true);
    geraete.edit();
    m_bezeichnung->setFocus();
}

bool TFORM_AZN_GERAETE::Speichern()
{
    Dataset& geraete = m_dm.Geraete();
    if (geraete.state() == DatasetState::Edit) {
        if (AznUnveraendert(geraete, {"Geraete_SerienNr", "Geraete_Bezeichnung", "Bezug_ID"}))
            geraete.cancel();
    }
    if (IsEditing(geraete)) {
        QString fehlt;
        if (geraete.fieldByName(QStringLiteral("Geraete_Bezeichnung")).asString().trimmed().isEmpty())
            fehlt += QStringLiteral(" Bezeichnung\n\r");
        if (geraete.fieldByName(QStringLiteral("Geraete_SerienNr")).asString().trimmed().isEmpty())
            fehlt += QStringLiteral(" Seriennummer\n\r");
        if (!fehlt.isEmpty()) {
            ShowWarning(QStringLiteral("Die Angaben sind unvollständig!\n\rBitte überprüfen:\n\r\n\r") + fehlt);
            return false;
        }
        if (geraete.state() == DatasetState::Insert)
            geraete.fieldByName(QStringLiteral("Bezug_ID")).setValue(QString::number(m_dm.Standort()));
        AznMitReservierterId(geraete, kGeraeteTabelle, QStringLiteral("GE"), "Geraete_ID",
                             [&geraete] { geraete.post(); });
    }
    zustand(false);
    return true;
}

void TFORM_AZN_GERAETE::Abbrechen()
{
    Dataset& geraete = m_dm.Geraete();
    const bool neu = geraete.state() == DatasetState::Insert;
    zustand(false);
    if (IsEditing(geraete))
        geraete.cancel();
    if (neu && !m_vorherId.isEmpty())
        geraete.locate(QStringLiteral("Geraete_ID"), m_vorherId);
    zustand(false);
    anzeigen();
}

void TFORM_AZN_GERAETE::done(int result)
{
    Dataset& geraete = m_dm.Geraete();
    if (IsEditing(geraete))
        geraete.cancel();
    m_dm.SuchFilterSetzen(geraete, {}, {}, {}, {}, {}, 1, false, false);
    AznStammDialog::done(result);
}
