#include "staff/timesheet/azn_areas_dialog.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <array>
#include <tuple>

#include "components/grid/db_grid.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_helpers.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "staff/record/timesheet_links_record.h"
#include "staff/timesheet/dm_azn.h"

namespace {
// The longest names and short codes the tables hold.
constexpr int kNameLaenge = 50;
constexpr int kMatchcodeLaenge = 5;
constexpr int kKursNameLaenge = 100;

QWidget* aznPanel(QWidget* parent, const char* name, const QString& caption, QVBoxLayout*& rows)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    rows = new QVBoxLayout(panel);
    rows->setContentsMargins(4, 4, 4, 4);
    auto* title = new QLabel(caption, panel);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    rows->addWidget(title);
    return panel;
}

QLineEdit* aznFeld(QWidget* parent, QGridLayout* grid, int row, const char* caption, const char* name)
{
    grid->addWidget(new QLabel(QString::fromUtf8(caption), parent), row, 0);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    grid->addWidget(edit, row, 1);
    return edit;
}

QCheckBox* aznHaken(QWidget* parent, QGridLayout* grid, int row, const char* caption, const char* name,
                    const char* hint)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QLatin1String(name));
    box->setToolTip(QString::fromUtf8(hint));
    grid->addWidget(box, row, 1);
    return box;
}

// How many links of the area the list holds for the id (courses: at the location).
int aznVerknuepfungen(const Dataset& links, const QString& bereichId, const char* idField, const QString& id,
                      int standort = -1)
{
    if (!links.active())
        return 0;
    const Field& bereich = links.fieldByName(QStringLiteral("Bereich_ID"));
    const Field& ziel = links.fieldByName(QLatin1String(idField));
    const Field* ort = standort >= 0 ? &links.fieldByName(QStringLiteral("Standort_ID")) : nullptr;
    int count = 0;
    for (int row = 0; row < links.recordCount(); ++row) {
        if (links.rowValue(row, bereich).toString() == bereichId && links.rowValue(row, ziel).toString() == id &&
            (!ort || links.rowValue(row, *ort).toInt() == standort))
            ++count;
    }
    return count;
}

QString aznId(const Dataset& list, const char* field)
{
    return list.active() && !list.isEmpty() ? list.fieldByName(QLatin1String(field)).asString() : QString();
}
} // namespace

TFORM_AZN_BEREICHLEISTUNGPROJEKT::TFORM_AZN_BEREICHLEISTUNGPROJEKT(TDM_AZN& dm, QWidget* parent)
    : AznStammDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("FORM_AZN_BEREICHLEISTUNGPROJEKT"));
    setWindowTitle(QStringLiteral("Bereiche, Leistungen und Projekte"));
    auto* layout = new QVBoxLayout(this);
    auto* toolbar = new QHBoxLayout;
    m_schliessen = AznDialogButton(this, toolbar, "Button_Schliessen", "&Schließen");
    toolbar->addStretch();
    layout->addLayout(toolbar);
    auto* panels = new QHBoxLayout;
    QVBoxLayout* rows = nullptr;
    m_bereichePanel = aznPanel(this, "Panel_Bereiche", QStringLiteral("Bereiche:"), rows);
    buildBereiche(m_bereichePanel);
    m_leistungenPanel = aznPanel(this, "Panel_Leistungen", QStringLiteral("Leistungen:"), rows);
    buildLeistungen(m_leistungenPanel);
    m_kursePanel = aznPanel(this, "Panel_Kurse", QStringLiteral("Kurse:"), rows);
    buildKurse(m_kursePanel);
    for (QWidget* panel : {m_bereichePanel, m_leistungenPanel, m_kursePanel})
        panels->addWidget(panel, 1);
    layout->addLayout(panels, 1);
    resize(900, 480);

    connect(&m_dm.Bereiche(), &Dataset::currentChanged, this, [this] {
        if (m_laedt)
            return;
        anzeigen();
        HakenSetzen();
    });
    connect(m_schliessen, &QPushButton::clicked, this, &QDialog::accept);
    RunAtScreenBoundary([this] { Laden(); });
    zustand(nullptr);
}

TFORM_AZN_BEREICHLEISTUNGPROJEKT::~TFORM_AZN_BEREICHLEISTUNGPROJEKT() = default;

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::buildBereiche(QWidget* panel)
{
    auto* rows = static_cast<QVBoxLayout*>(panel->layout());
    m_bereicheGrid = new TZorvDevDbGrid(panel);
    m_bereicheGrid->setObjectName(QStringLiteral("ZorvDevDbGrid_Bereiche"));
    m_bereicheGrid->SetOptions((m_bereicheGrid->Options() | TDBGridOption::dgRowSelect) &
                               ~TDBGridOptions(TDBGridOption::dgEditing));
    m_bereicheGrid->SetReadOnly(true);
    m_bereicheGrid->Columns().Add(QStringLiteral("Bereich_Bezeichnung"), QStringLiteral("Bezeichnung"), 200);
    m_bereicheGrid->horizontalHeader()->setStretchLastSection(true);
    m_bereicheGrid->SetDataSource(&m_dm.Bereiche());
    rows->addWidget(m_bereicheGrid, 1);
    auto* navigator = new QHBoxLayout;
    AznNavigator(panel, navigator, m_dm.Bereiche());
    navigator->addStretch();
    rows->addLayout(navigator);
    knoepfe(panel, "Bereich", {&m_bereichNeu, &m_bereichBearbeiten, &m_bereichSpeichern, &m_bereichAbbrechen},
            {&TFORM_AZN_BEREICHLEISTUNGPROJEKT::BereichNeu, &TFORM_AZN_BEREICHLEISTUNGPROJEKT::BereichBearbeiten,
             &TFORM_AZN_BEREICHLEISTUNGPROJEKT::BereichSpeichern, &TFORM_AZN_BEREICHLEISTUNGPROJEKT::BereichAbbrechen});
    m_bereichFelder = new QWidget(panel);
    auto* felder = new QGridLayout(m_bereichFelder);
    felder->setContentsMargins(0, 0, 0, 0);
    m_bereichName = aznFeld(m_bereichFelder, felder, 0, "Bezeichnung:", "DBEdit_Bereich");
    rows->addWidget(m_bereichFelder);

    connect(m_bereichName, &QLineEdit::textEdited, this, [this] {
        TDM_AZN::TextlaengeBegrenzen(m_bereichName, kNameLaenge, QStringLiteral("Bereichbezeichnung"));
        if (IsEditing(m_dm.Bereiche()))
            m_dm.Bereiche().fieldByName(QStringLiteral("Bereich_Bezeichnung")).setValue(m_bereichName->text());
    });
    connect(m_bereicheGrid, &QAbstractItemView::doubleClicked, this, [this] {
        if (!m_dm.Bereiche().isEmpty())
            RunAtScreenBoundary([this] { BereichBearbeiten(); });
    });
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::buildLeistungen(QWidget* panel)
{
    auto* rows = static_cast<QVBoxLayout*>(panel->layout());
    m_leistungenListe = new QListWidget(panel);
    m_leistungenListe->setObjectName(QStringLiteral("CheckListBox_Leistungen"));
    rows->addWidget(m_leistungenListe, 1);
    knoepfe(panel, "Leistung", {&m_leistungNeu, &m_leistungBearbeiten, &m_leistungSpeichern, &m_leistungAbbrechen},
            {&TFORM_AZN_BEREICHLEISTUNGPROJEKT::LeistungNeu, &TFORM_AZN_BEREICHLEISTUNGPROJEKT::LeistungBearbeiten,
             &TFORM_AZN_BEREICHLEISTUNGPROJEKT::LeistungSpeichern,
             &TFORM_AZN_BEREICHLEISTUNGPROJEKT::LeistungAbbrechen});
    m_leistungFelder = new QWidget(panel);
    auto* felder = new QGridLayout(m_leistungFelder);
    felder->setContentsMargins(0, 0, 0, 0);
    m_leistungName = aznFeld(m_leistungFelder, felder, 0, "Bezeichnung:", "DBEdit_Leistung");
    m_leistungMatchcode = aznFeld(m_leistungFelder, felder, 1, "Matchcode:", "DBEdit_LeistungMatchcode");
    m_standard = aznHaken(m_leistungFelder, felder, 2, "Standardleistung", "DBCheckBox_Standardleistung",
                          "Diese Leistung wird bei Neuanlage von Bereichen automatisch zugewiesen");
    m_abzurechnen = aznHaken(m_leistungFelder, felder, 3, "Abzurechnen", "DBCheckBox_Abzurechnen",
                             "Diese Leistung ist Teile der Arbeitszeit");
    m_anzTN = aznHaken(m_leistungFelder, felder, 4, "Vorgabe 1 Teilnehmer", "DBCheckBox_AnzTN", "");
    rows->addWidget(m_leistungFelder);

    connect(m_leistungName, &QLineEdit::textEdited, this, [this] {
        TDM_AZN::TextlaengeBegrenzen(m_leistungName, kNameLaenge, QStringLiteral("Leistungsbezeichnung"));
        leistungFeld("Leistungs_Bezeichnung", m_leistungName->text());
    });
    connect(m_leistungMatchcode, &QLineEdit::textEdited, this, [this] {
        TDM_AZN::TextlaengeBegrenzen(m_leistungMatchcode, kMatchcodeLaenge, QStringLiteral("Matchcode"));
        leistungFeld("MatchCode", m_leistungMatchcode->text());
    });
    const std::pair<QCheckBox*, const char*> flags[] = {
        {m_standard, "StandardLeistung"}, {m_abzurechnen, "Abzurechnen"}, {m_anzTN, "AnzTN_Default1"}};
    for (const auto& [box, field] : flags) {
        const char* name = field;
        connect(box, &QCheckBox::clicked, this, [this, name](bool on) { leistungFeld(name, on ? 1 : 0); });
    }
    connect(m_leistungenListe, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { RunAtScreenBoundary([this, item] { haken(item); }); });
    connect(m_leistungenListe, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item) { leistungWaehlen(item); });
    connect(m_leistungenListe, &QListWidget::itemDoubleClicked, this, [this] {
        if (!m_dm.Leistungen().isEmpty())
            RunAtScreenBoundary([this] { LeistungBearbeiten(); });
    });
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::buildKurse(QWidget* panel)
{
    auto* rows = static_cast<QVBoxLayout*>(panel->layout());
    m_kurseListe = new QListWidget(panel);
    m_kurseListe->setObjectName(QStringLiteral("CheckListBox_Kurse"));
    rows->addWidget(m_kurseListe, 1);
    // The courses are kept by the course list; here they are shown and linked only.
    auto* felder = new QGridLayout;
    m_kursName = aznFeld(panel, felder, 0, "Bezeichnung:", "DBEdit_Kurs");
    m_kursName->setMaxLength(kKursNameLaenge);
    felder->addWidget(new QLabel(QStringLiteral("Start:"), panel), 1, 0);
    m_kursStart = new QDateEdit(panel);
    m_kursStart->setObjectName(QStringLiteral("DateTimePicker_KursStart"));
    m_kursStart->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    felder->addWidget(m_kursStart, 1, 1);
    felder->addWidget(new QLabel(QStringLiteral("Archiv:"), panel), 2, 0);
    m_kursArchiv = new QCheckBox(panel);
    m_kursArchiv->setObjectName(QStringLiteral("CheckBox_KursArchiv"));
    felder->addWidget(m_kursArchiv, 2, 1);
    m_kursMatchcode = aznFeld(panel, felder, 3, "Matchcode:", "DBEdit_KursMatchcode");
    for (QWidget* feld : std::initializer_list<QWidget*>{m_kursName, m_kursStart, m_kursArchiv, m_kursMatchcode})
        feld->setEnabled(false);
    rows->addLayout(felder);

    connect(m_kurseListe, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { RunAtScreenBoundary([this, item] { haken(item); }); });
    connect(m_kurseListe, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) { kursWaehlen(item); });
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::knoepfe(QWidget* panel, const char* teil,
                                               const std::array<QPushButton**, 4>& buttons,
                                               const Handlungen& handlungen)
{
    auto* bar = new QHBoxLayout;
    const char* captions[] = {"Neu", "Bearbeiten", "Speichern", "Abbrechen"};
    for (size_t i = 0; i < buttons.size(); ++i) {
        const QByteArray name = QByteArray("Button_") + teil + captions[i];
        *buttons[i] = AznDialogButton(panel, bar, name.constData(), captions[i]);
    }
    static_cast<QVBoxLayout*>(panel->layout())->addLayout(bar);
    const auto run = [this](auto handlung) { RunAtScreenBoundary([this, handlung] { (void)(this->*handlung)(); }); };
    connect(*buttons[0], &QPushButton::clicked, this, [run, h = handlungen.neu] { run(h); });
    connect(*buttons[1], &QPushButton::clicked, this, [run, h = handlungen.bearbeiten] { run(h); });
    connect(*buttons[2], &QPushButton::clicked, this, [run, h = handlungen.speichern] { run(h); });
    connect(*buttons[3], &QPushButton::clicked, this, [run, h = handlungen.abbrechen] { run(h); });
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::bearbeiten(Dataset& list, QWidget* panel, QLineEdit* name)
{
    if (list.isEmpty())
        return;
    zustand(panel);
    list.edit();
    name->setFocus();
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::abbrechen(Dataset& list, const char* key, const QString& vorher)
{
    const bool neu = list.state() == DatasetState::Insert;
    if (IsEditing(list))
        list.cancel();
    if (neu && !vorher.isEmpty())
        list.locate(QLatin1String(key), vorher);
    zustand(nullptr);
    anzeigen();
}

// ---------------------------------------------------------------- lists and ticks

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::Laden()
{
    if (m_laedt)
        return;
    {
        const ScopedValue laedt(m_laedt, true);
        const QString bereich = aznId(m_dm.Bereiche(), "Bereich_ID");
        for (Dataset* list : {&m_dm.Bereiche(), &m_dm.Leistungen(), &m_dm.Kurse()})
            list->refresh();
        if (!bereich.isEmpty())
            m_dm.Bereiche().locate(QStringLiteral("Bereich_ID"), bereich);
        m_dm.VerknuepfungenLaden();
    }
    listenFuellen();
    anzeigen();
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::listenFuellen()
{
    const std::tuple<QListWidget*, Dataset*, const char*, const char*> lists[] = {
        {m_leistungenListe, &m_dm.Leistungen(), "Leistungs_ID", "Leistungs_Bezeichnung"},
        {m_kurseListe, &m_dm.Kurse(), "Projekt_ID", "Projekt_Bezeichnung"}};
    for (const auto& [widget, list, idField, nameField] : lists) {
        const QSignalBlocker still(widget);
        widget->clear();
        if (!list->active())
            continue;
        const Field& id = list->fieldByName(QLatin1String(idField));
        const Field& name = list->fieldByName(QLatin1String(nameField));
        for (int row = 0; row < list->recordCount(); ++row) {
            auto* item = new QListWidgetItem(list->rowValue(row, name).toString(), widget);
            item->setData(Qt::UserRole, list->rowValue(row, id));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    HakenSetzen();
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::HakenSetzen()
{
    const QString bereich = aznId(m_dm.Bereiche(), "Bereich_ID");
    const std::tuple<QListWidget*, const Dataset*, const char*, int> lists[] = {
        {m_leistungenListe, &m_dm.BereichLeistungen(), "Leistungs_ID", -1},
        {m_kurseListe, &m_dm.BereichProjekte(), "Projekt_ID", m_dm.Standort()}};
    for (const auto& [widget, links, idField, standort] : lists) {
        const QSignalBlocker still(widget);
        for (int i = 0; i < widget->count(); ++i) {
            QListWidgetItem* item = widget->item(i);
            const bool ticked =
                !bereich.isEmpty() &&
                aznVerknuepfungen(*links, bereich, idField, item->data(Qt::UserRole).toString(), standort) == 1;
            item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        }
    }
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::haken(QListWidgetItem* item)
{
    QWidget* panel = item->listWidget() == m_kurseListe ? m_kursePanel : m_leistungenPanel;
    panel->setEnabled(false);
    // The ticks show what is stored, also after a write that failed.
    const ScopeGuard danach([this, panel] {
        panel->setEnabled(true);
        HakenSetzen();
    });
    const QString bereich = aznId(m_dm.Bereiche(), "Bereich_ID");
    if (bereich.isEmpty())
        return;
    const QString id = item->data(Qt::UserRole).toString();
    const bool ticked = item->checkState() == Qt::Checked;
    DbConnection& db = Session().connection();
    if (panel == m_leistungenPanel) {
        const int links = aznVerknuepfungen(m_dm.BereichLeistungen(), bereich, "Leistungs_ID", id);
        if ((ticked && links == 0) || (!ticked && links == 1))
            AznBereichLeistungSetzen(db, bereich, id, ticked);
    } else {
        // Another location's link of a course with the same id is none of this location.
        const int links = aznVerknuepfungen(m_dm.BereichProjekte(), bereich, "Projekt_ID", id, m_dm.Standort());
        if (!ticked || links == 0)
            AznBereichProjektSetzen(db, bereich, id, m_dm.Standort(), ticked);
    }
    m_aenderungen.links = true;
    m_dm.VerknuepfungenLaden();
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::leistungWaehlen(QListWidgetItem* item)
{
    if (item && !m_bearbeitet)
        m_dm.Leistungen().locate(QStringLiteral("Leistungs_ID"), item->data(Qt::UserRole));
    anzeigen();
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::kursWaehlen(QListWidgetItem* item)
{
    if (item)
        m_dm.Kurse().locate(QStringLiteral("Projekt_ID"), item->data(Qt::UserRole));
    anzeigen();
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::anzeigen()
{
    const auto setText = [](QLineEdit* edit, const Dataset& list, const char* field) {
        const QString text =
            list.active() && !list.isEmpty() ? list.fieldByName(QLatin1String(field)).asString() : QString();
        if (edit->text() != text)
            edit->setText(text);
    };
    const Dataset& leistungen = m_dm.Leistungen();
    const Dataset& kurse = m_dm.Kurse();
    setText(m_bereichName, m_dm.Bereiche(), "Bereich_Bezeichnung");
    setText(m_leistungName, leistungen, "Leistungs_Bezeichnung");
    setText(m_leistungMatchcode, leistungen, "MatchCode");
    const bool leistung = leistungen.active() && !leistungen.isEmpty();
    const std::pair<QCheckBox*, const char*> flags[] = {
        {m_standard, "StandardLeistung"}, {m_abzurechnen, "Abzurechnen"}, {m_anzTN, "AnzTN_Default1"}};
    for (const auto& [box, field] : flags)
        box->setChecked(leistung && leistungen.fieldByName(QLatin1String(field)).asInteger() == 1);
    setText(m_kursName, kurse, "Projekt_Bezeichnung");
    setText(m_kursMatchcode, kurse, "Matchcode");
    const bool kurs = kurse.active() && !kurse.isEmpty();
    m_kursStart->setDate(kurs ? kurse.fieldByName(QStringLiteral("Projekt_StartDatum")).value().toDate() : QDate());
    m_kursArchiv->setChecked(kurs && kurse.fieldByName(QStringLiteral("istAktiv")).asInteger() == 0);
}

// ---------------------------------------------------------------- states

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::showEvent(QShowEvent* event)
{
    AznStammDialog::showEvent(event);
    zustand(m_bearbeitet);
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::zustand(QWidget* bearbeitet)
{
    m_bearbeitet = bearbeitet;
    const bool browsing = !bearbeitet;
    const bool bereiche = !m_dm.Bereiche().isEmpty();
    const struct {
        QWidget* panel;
        QWidget* liste;
        QWidget* felder;
        QPushButton* neu;
        QPushButton* bearbeiten;
        QPushButton* speichern;
        QPushButton* abbrechen;
        bool neuErlaubt;
        bool zeilen;
    } panels[] = {{m_bereichePanel, m_bereicheGrid, m_bereichFelder, m_bereichNeu, m_bereichBearbeiten,
                   m_bereichSpeichern, m_bereichAbbrechen, true, bereiche},
                  {m_leistungenPanel, m_leistungenListe, m_leistungFelder, m_leistungNeu, m_leistungBearbeiten,
                   m_leistungSpeichern, m_leistungAbbrechen, bereiche, !m_dm.Leistungen().isEmpty()}};
    for (const auto& p : panels) {
        const bool eigenes = p.panel == bearbeitet;
        p.panel->setEnabled(browsing || eigenes);
        p.liste->setEnabled(browsing);
        p.felder->setEnabled(eigenes);
        p.neu->setEnabled(browsing && p.neuErlaubt);
        p.bearbeiten->setEnabled(browsing && p.zeilen);
        for (QPushButton* button : {p.speichern, p.abbrechen}) {
            button->setVisible(eigenes);
            button->setEnabled(eigenes);
        }
    }
    m_kursePanel->setEnabled(browsing);
    m_schliessen->setEnabled(browsing);
}

// ---------------------------------------------------------------- areas

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::BereichNeu()
{
    Dataset& bereiche = m_dm.Bereiche();
    m_vorherBereich = aznId(bereiche, "Bereich_ID");
    zustand(m_bereichePanel);
    bereiche.append();
    bereiche.fieldByName(QStringLiteral("Matchcode")).setValue(QString());
    anzeigen();
    m_bereichName->setFocus();
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::BereichBearbeiten()
{
    bearbeiten(m_dm.Bereiche(), m_bereichePanel, m_bereichName);
}

bool TFORM_AZN_BEREICHLEISTUNGPROJEKT::BereichSpeichern()
{
    Dataset& bereiche = m_dm.Bereiche();
    Field& name = bereiche.fieldByName(QStringLiteral("Bereich_Bezeichnung"));
    const QString text = m_bereichName->text().trimmed();
    if (bereiche.state() == DatasetState::Edit && text == name.oldValue().toString())
        bereiche.cancel();
    if (IsEditing(bereiche)) {
        if (text.isEmpty()) {
            ShowWarning(QStringLiteral("Keine Bezeichnung für den Bereich angegeben!"));
            return false;
        }
        name.setValue(text);
        if (bereiche.state() == DatasetState::Insert) {
            AznMitReservierterId(bereiche, QStringLiteral("tab_azn_bereiche"), QStringLiteral("BE"), "Bereich_ID",
                                 [&] { AznBereichAnlegen(Session().connection(), bereiche); });
            m_dm.VerknuepfungenLaden();
            HakenSetzen();
        } else {
            bereiche.post();
        }
        m_aenderungen.bereiche = true;
    }
    zustand(nullptr);
    return true;
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::BereichAbbrechen()
{
    abbrechen(m_dm.Bereiche(), "Bereich_ID", m_vorherBereich);
}

// ---------------------------------------------------------------- services

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::leistungFeld(const char* field, const QVariant& value)
{
    Dataset& leistungen = m_dm.Leistungen();
    if (IsEditing(leistungen))
        leistungen.fieldByName(QLatin1String(field)).setValue(value);
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::LeistungNeu()
{
    Dataset& leistungen = m_dm.Leistungen();
    m_vorherLeistung = aznId(leistungen, "Leistungs_ID");
    zustand(m_leistungenPanel);
    leistungen.append();
    for (const char* field : {"StandardLeistung", "Abzurechnen", "AnzTN_Default1"})
        leistungen.fieldByName(QLatin1String(field)).setValue(0);
    leistungen.fieldByName(QStringLiteral("MatchCode")).setValue(QString());
    anzeigen();
    m_leistungName->setFocus();
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::LeistungBearbeiten()
{
    bearbeiten(m_dm.Leistungen(), m_leistungenPanel, m_leistungName);
}

bool TFORM_AZN_BEREICHLEISTUNGPROJEKT::LeistungSpeichern()
{
    Dataset& leistungen = m_dm.Leistungen();
    Field& name = leistungen.fieldByName(QStringLiteral("Leistungs_Bezeichnung"));
    const QString text = m_leistungName->text().trimmed();
    bool nameGeaendert = false;
    if (leistungen.state() == DatasetState::Edit) {
        nameGeaendert = text != name.oldValue().toString();
        if (!nameGeaendert &&
            AznUnveraendert(leistungen, {"MatchCode", "StandardLeistung", "Abzurechnen", "AnzTN_Default1"}))
            leistungen.cancel();
    }
    if (IsEditing(leistungen)) {
        if (text.isEmpty()) {
            ShowWarning(QStringLiteral("Keine Bezeichnung für die Leistung angegeben!"));
            return false;
        }
        name.setValue(text);
        if (leistungen.state() == DatasetState::Insert) {
            AznMitReservierterId(leistungen, QStringLiteral("tab_azn_leistungen"), QStringLiteral("LE"), "Leistungs_ID",
                                 [&leistungen] { leistungen.post(); });
        } else {
            leistungen.post();
            m_dm.VerknuepfungenLaden();
        }
        // The list is sorted by name: read it again and stand on the saved service.
        const QString gespeichert = aznId(leistungen, "Leistungs_ID");
        leistungen.refresh();
        leistungen.locate(QStringLiteral("Leistungs_ID"), gespeichert);
        zustand(nullptr);
        listenFuellen();
        for (int i = 0; i < m_leistungenListe->count(); ++i) {
            if (m_leistungenListe->item(i)->data(Qt::UserRole).toString() == gespeichert)
                m_leistungenListe->setCurrentRow(i);
        }
        m_aenderungen.leistungsNamen = m_aenderungen.leistungsNamen || nameGeaendert;
    }
    zustand(nullptr);
    anzeigen();
    return true;
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::LeistungAbbrechen()
{
    abbrechen(m_dm.Leistungen(), "Leistungs_ID", m_vorherLeistung);
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::done(int result)
{
    for (Dataset* list : {&m_dm.Bereiche(), &m_dm.Leistungen()}) {
        if (IsEditing(*list))
            list->cancel();
    }
    AznStammDialog::done(result);
}
