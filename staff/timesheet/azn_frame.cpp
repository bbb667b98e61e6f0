#include "staff/timesheet/azn_frame.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "components/grid/db_grid.h"
#include "components/grid/grid_column.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset_model.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "staff/timesheet/azn_month_dialog.h"
#include "staff/timesheet/azn_pick.h"
#include "staff/timesheet/dm_azn.h"

namespace {
constexpr int kToolbarHeight = 25;
constexpr int kToolbarFilterHeight = 71;

QLabel* aznLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    return label;
}

QToolButton* aznButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setAutoRaise(true);
    return button;
}

// The detail panel's fields: label, field and the objectName of the value.
struct AznDetail {
    const char* caption;
    const char* field;
};
constexpr AznDetail kKopfDetails[] = {{"Bereich:", "Bereich"},
                                      {"Leistung:", "LeistungUndTN"},
                                      {"Kurse:", "Projekt"},
                                      {"Abrechnungs-Belegnr.:", "BelegNr_Abrechnung"}};
constexpr AznDetail kFussDetails[] = {{"Erfasser:", "Erfasser"}, {"Erfasst am:", "Erfass_Datum"}, {"", "Wochentag"}};
} // namespace

TFRAME_AZN_HF::TFRAME_AZN_HF(QObject* owner) : TFRAME_DEFAULT_FORM(owner)
{
    setObjectName(QStringLiteral("FRAME_AZN"));
    SetFrameTitle(QStringLiteral("Arbeitszeitnachweis - Übersicht"));
    ToolBar_Bottom()->setVisible(false);
    QWidget* client = FormClient();
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    buildToolbar(client);
    buildGrid(client);
    buildDetails(client);
}

TFRAME_AZN_HF::~TFRAME_AZN_HF() = default;

TDM_AZN* TFRAME_AZN_HF::Module() const
{
    return m_dm;
}

void TFRAME_AZN_HF::AfterConstruction()
{
    TFRAME_DEFAULT_FORM::AfterConstruction();
    berichteEinrichten();
    m_dm = TDM_AZN::Instance();
    if (!m_dm) {
        // Opened without the module (a favourite, a restored frame): the frame brings its own.
        m_dm = new TDM_AZN(this);
        m_ownsModule = true;
    }
    m_dm->SetFrame(this);
    // Buttons bound to the module's actions take caption, hint and state from them.
    for (QToolButton* button : m_toolbar->findChildren<QToolButton*>()) {
        const QString actionName = button->property("aznAction").toString();
        auto* action = actionName.isEmpty() ? nullptr : m_dm->findChild<QAction*>(actionName);
        if (!action)
            continue;
        button->setDefaultAction(action);
        button->setVisible(action->isVisible());
    }
    m_grid->SetDataSource(&m_dm->ZorvDevADODataSet_AZN());
    connect(&m_dm->ZorvDevADODataSet_AZN(), &Dataset::currentChanged, this, &TFRAME_AZN_HF::showDetails);
    if (m_ownsModule)
        m_dm->Einrichten(this);
}

bool TFRAME_AZN_HF::CanCloseFrame()
{
    if (!TFRAME_DEFAULT_FORM::CanCloseFrame())
        return false;
    if (m_dm)
        m_dm->Action_AZN_Beenden()->trigger();
    return true;
}

void TFRAME_AZN_HF::buildToolbar(QWidget* client)
{
    m_toolbar = new QWidget(client);
    m_toolbar->setObjectName(QStringLiteral("Panel_Toolbar"));
    m_toolbar->setEnabled(false);
    auto* column = new QVBoxLayout(m_toolbar);
    column->setContentsMargins(2, 0, 2, 0);
    column->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    column->addLayout(row);
    const auto bound = [this, row](const char* name, const char* action) {
        QToolButton* button = aznButton(m_toolbar, name, {});
        button->setProperty("aznAction", QLatin1String(action));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        row->addWidget(button);
        return button;
    };
    bound("ToolButton_Neu", "Action_AZN_Neu");
    bound("ToolButton_Bearbeiten", "Action_AZN_Bearbeiten");
    m_filterButton = aznButton(m_toolbar, "ToolButton_Filter", QStringLiteral("Filter anzeigen"));
    m_filterButton->setCheckable(true);
    row->addWidget(m_filterButton);
    m_refreshButton = aznButton(m_toolbar, "ToolButton_Aktualisieren", QStringLiteral("Aktualisieren"));
    m_refreshButton->setToolTip(QStringLiteral("Abfrage starten..."));
    row->addWidget(m_refreshButton);
    bound("ToolButton_Suche", "Action_Anzeigen_Suche");
    row->addWidget(aznLabel(QStringLiteral("Anzahl der abzurufenden Datensätze:"), m_toolbar));
    m_pageSize = new QComboBox(m_toolbar);
    m_pageSize->setObjectName(QStringLiteral("ComboBox_Anzahl"));
    m_pageSize->addItems({QStringLiteral("Alle anzeigen"), QStringLiteral("20"), QStringLiteral("25"),
                          QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("500"), QStringLiteral("1000")});
    m_pageSize->setCurrentIndex(1);
    row->addWidget(m_pageSize);
    bound("ToolButton_Config_Benutzer", "Action_Anzeigen_Config_Benutzer");
    bound("ToolButton_Geraete", "Action_Anzeigen_Geraete");
    bound("ToolButton_BeLePr", "Action_Anzeigen_BeLePr");
    QToolButton* monat = aznButton(m_toolbar, "ToolButton_Monat", QStringLiteral("Monat"));
    monat->setToolTip(QStringLiteral("Monatsübersicht"));
    row->addWidget(monat);
    connect(monat, &QToolButton::clicked, this, [this] { MonatsuebersichtZeigen(); });
    row->addStretch();

    buildFilterPanel();
    column->addWidget(m_filterPanel);
    m_toolbar->setFixedHeight(kToolbarHeight);
    client->layout()->addWidget(m_toolbar);

    connect(m_filterButton, &QToolButton::clicked, this, [this](bool down) {
        RunAtScreenBoundary([this, down] {
            SetFilterPanelShown(down);
            if (m_dm && m_dm->ZorvDevADODataSet_AZN().active())
                GridAktualisieren();
        });
    });
    connect(m_refreshButton, &QToolButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { GridAktualisieren(); }); });
    connect(m_pageSize, &QComboBox::currentIndexChanged, this,
            [this] { RunAtScreenBoundary([this] { pageSizeChanged(); }); });
}

void TFRAME_AZN_HF::buildFilterPanel()
{
    m_filterPanel = new QWidget(m_toolbar);
    m_filterPanel->setObjectName(QStringLiteral("Panel_Filter"));
    m_filterPanel->setVisible(false);
    auto* rows = new QVBoxLayout(m_filterPanel);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    auto* upper = new QHBoxLayout;
    auto* lower = new QHBoxLayout;
    rows->addLayout(upper);
    rows->addLayout(lower);

    m_mitarbeiter = AznPickBox(m_filterPanel, "ComboBox_Mitarbeiter", 0);
    m_bereich = AznPickBox(m_filterPanel, "ComboBox_Bereich", 0);
    m_leistung = AznPickBox(m_filterPanel, "ComboBox_Leistung", 280);
    m_projekt = AznPickBox(m_filterPanel, "ComboBox_Projekt", 255);
    AznPickComboBox* kunde = AznPickBox(m_filterPanel, "ComboBox_Kunde", 292);
    kunde->BeforePopup = [this] { kundenBereitstellen(); };
    m_kunde = kunde;
    upper->addWidget(aznLabel(QStringLiteral("Mitarbeiter "), m_filterPanel));
    upper->addWidget(m_mitarbeiter);
    upper->addWidget(aznLabel(QStringLiteral("Bereich "), m_filterPanel));
    upper->addWidget(m_bereich);
    upper->addWidget(aznLabel(QStringLiteral("Leistung "), m_filterPanel));
    upper->addWidget(m_leistung);
    QLabel* kurse = aznLabel(QStringLiteral("Kurse "), m_filterPanel);
    kurse->setObjectName(QStringLiteral("Label_Projekt_Filter"));
    upper->addWidget(kurse);
    upper->addWidget(m_projekt);
    upper->addStretch();

    m_von = new QDateEdit(m_filterPanel);
    m_von->setObjectName(QStringLiteral("DateTimePicker_Von"));
    m_bis = new QDateEdit(m_filterPanel);
    m_bis->setObjectName(QStringLiteral("DateTimePicker_Bis"));
    for (QDateEdit* date : {m_von, m_bis}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    auto* zeitraum = aznButton(m_filterPanel, "ToolButton_Zeitraum", QStringLiteral("Zeitraum"));
    zeitraum->setToolTip(QStringLiteral("Zeitraum einstellen"));
    zeitraum->setPopupMode(QToolButton::InstantPopup);
    m_zeitraumMenu = new QMenu(zeitraum);
    m_zeitraumMenu->setObjectName(QStringLiteral("PopupMenu_Zeitraum"));
    const std::pair<const char*, AznZeitraum> presets[] = {{"Aktuelles Jahr", AznZeitraum::AktuellesJahr},
                                                           {"Letztes Jahr", AznZeitraum::LetztesJahr},
                                                           {"Letzter Monat", AznZeitraum::LetzterMonat},
                                                           {"Aktueller Monat", AznZeitraum::AktuellerMonat}};
    for (const auto& [caption, preset] : presets) {
        const AznZeitraum chosen = preset;
        m_zeitraumMenu->addAction(QString::fromUtf8(caption), this,
                                  [this, chosen] { RunAtScreenBoundary([this, chosen] { ZeitraumSetzen(chosen); }); });
    }
    zeitraum->setMenu(m_zeitraumMenu);
    m_kundeSuchen = new QLineEdit(m_filterPanel);
    m_kundeSuchen->setObjectName(QStringLiteral("Edit_Kunde"));
    m_kundeSuchen->setToolTip(QStringLiteral("Kunde suchen..."));
    m_kundeSuchen->setMaximumWidth(90);
    m_serienNr = new QLineEdit(m_filterPanel);
    m_serienNr->setObjectName(QStringLiteral("Edit_SerienNr"));
    m_serienNr->setMaximumWidth(90);
    m_belegNr = new QLineEdit(m_filterPanel);
    m_belegNr->setObjectName(QStringLiteral("Edit_BelegNr"));
    m_belegNr->setMaximumWidth(90);
    lower->addWidget(aznLabel(QStringLiteral("von "), m_filterPanel));
    lower->addWidget(m_von);
    lower->addWidget(aznLabel(QStringLiteral("bis "), m_filterPanel));
    lower->addWidget(m_bis);
    lower->addWidget(zeitraum);
    lower->addWidget(aznLabel(QStringLiteral("Kunde "), m_filterPanel));
    lower->addWidget(m_kundeSuchen);
    lower->addWidget(m_kunde);
    lower->addWidget(aznLabel(QStringLiteral("Geräte-Seriennr. "), m_filterPanel));
    lower->addWidget(m_serienNr);
    lower->addWidget(aznLabel(QStringLiteral("Beleg-Nr. "), m_filterPanel));
    lower->addWidget(m_belegNr);
    lower->addStretch();

    for (QComboBox* box : {m_mitarbeiter, m_bereich, m_leistung, m_projekt, m_kunde}) {
        connect(box, &QComboBox::activated, this, [this] { RunAtScreenBoundary([this] { filterGewaehlt(); }); });
        box->installEventFilter(this);
    }
    for (QDateEdit* date : {m_von, m_bis})
        connect(date, &QDateEdit::editingFinished, this,
                [this] { RunAtScreenBoundary([this] { datumGeschlossen(); }); });
    m_kundeSuchen->installEventFilter(this);
    connect(m_kundeSuchen, &QLineEdit::textEdited, this,
            [this](const QString& text) { RunAtScreenBoundary([this, text] { kundeSuchen(text); }); });
    for (QLineEdit* edit : {m_kundeSuchen, m_serienNr, m_belegNr}) {
        connect(edit, &QLineEdit::returnPressed, this, [this] {
            if (m_dm && !m_dm->Loading())
                RunAtScreenBoundary([this] { GridAktualisieren(); });
        });
    }
}

void TFRAME_AZN_HF::buildGrid(QWidget* client)
{
    m_grid = new TZorvDevDbGrid(client);
    m_grid->setObjectName(QStringLiteral("ZorvDevDbGrid_AZN"));
    m_grid->SetOptions((m_grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    m_grid->SetReadOnly(true);
    const struct {
        const char* field;
        const char* title;
        int width;
        Qt::Alignment align;
    } columns[] = {
        {"Datum", "Datum", 61, Qt::AlignLeft},        {"Kunde_Calc", "Kunde", 130, Qt::AlignLeft},
        {"Leistung", "Leistung", 160, Qt::AlignLeft}, {"Beginn", "Beginn", 40, Qt::AlignHCenter},
        {"Ende", "Ende", 40, Qt::AlignHCenter},       {"Mitarbeiter", "Mitarbeiter", 110, Qt::AlignLeft},
        {"Dauer", "Dauer", 35, Qt::AlignHCenter},     {"BelegNr", "Beleg-Nr.", 48, Qt::AlignRight},
        {"Abgerechnet", "AG", 20, Qt::AlignHCenter},  {"Bemerkung_Calc", "Bemerkung", 140, Qt::AlignLeft},
    };
    for (const auto& c : columns) {
        TZorvDevColumn* column = m_grid->Columns().Add(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
        column->SetAlignment(c.align | Qt::AlignVCenter);
        column->SetTextEllipsis(true);
    }
    TZorvDevColumn* billed = m_grid->Columns().Items(8);
    billed->SetDrawStyle(TZorvColumnDrawStyle::cdsCheckBox);
    billed->SetValueChecked(QStringLiteral("1"));
    billed->SetValueUnchecked(QStringLiteral("0"));
    billed->SetDescription(QStringLiteral("Abgerechnet"));
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->SetTopLeftMenuEnabled(false);
    m_grid->installEventFilter(this);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { EintragOeffnen(); });

    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_filterMenu = new QMenu(m_grid);
    m_filterMenu->setObjectName(QStringLiteral("PopupMenu_Filter"));
    m_filterMenu->addAction(QStringLiteral("Filtern nach ... (bezogen auf gewählten Eintrag)"))->setEnabled(false);
    for (const char* item : {"Datum", "Mitarbeiter", "Bereich", "Leistung", "Projekt", "Kunde"}) {
        QAction* action = m_filterMenu->addAction(QString::fromUtf8(item));
        action->setObjectName(QStringLiteral("MenuItem_Filter_") + QString::fromUtf8(item));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, action](bool checked) {
            RunAtScreenBoundary([this, action, checked] { FilternNach(action->text(), checked); });
        });
    }
    m_filterMenu->addAction(QStringLiteral("Wochentag"))->setEnabled(false);
    m_filterMenu->addAction(QStringLiteral("Alle Filterkriterien löschen"), this,
                            [this] { RunAtScreenBoundary([this] { AlleFilterLoeschen(); }); });
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_filterMenu->popup(m_grid->viewport()->mapToGlobal(pos)); });
    static_cast<QVBoxLayout*>(client->layout())->addWidget(m_grid, 1);

    auto* bar = new QToolBar(client);
    bar->setObjectName(QStringLiteral("ToolBar_Grid"));
    const std::pair<const char*, void (Dataset::*)()> moves[] = {
        {"|<", &Dataset::first}, {"<", &Dataset::prior}, {">", &Dataset::next}, {">|", &Dataset::last}};
    for (const auto& [caption, move] : moves) {
        const auto step = move;
        bar->addAction(QString::fromUtf8(caption), this, [this, step] {
            Dataset& e = m_dm->ZorvDevADODataSet_AZN();
            if (e.active())
                (e.*step)();
        });
    }
    m_vorige = aznButton(bar, "ToolButton_VorigeSeite", QStringLiteral("vorige Seite"));
    m_vorige->setToolTip(QStringLiteral("vorherige Seite"));
    m_naechste = aznButton(bar, "ToolButton_NaechsteSeite", QStringLiteral("nächste Seite"));
    m_vorige->setEnabled(false);
    m_naechste->setEnabled(false);
    bar->addWidget(m_vorige);
    bar->addWidget(m_naechste);
    m_ergebnis = new QLabel(bar);
    m_ergebnis->setObjectName(QStringLiteral("Label_Ergebnis"));
    bar->addWidget(m_ergebnis);
    connect(m_vorige, &QToolButton::clicked, this, [this] { RunAtScreenBoundary([this] { SeiteZurueck(); }); });
    connect(m_naechste, &QToolButton::clicked, this, [this] { RunAtScreenBoundary([this] { SeiteVor(); }); });
    client->layout()->addWidget(bar);
}

void TFRAME_AZN_HF::buildDetails(QWidget* client)
{
    auto* panel = new QWidget(client);
    panel->setObjectName(QStringLiteral("Panel_Details"));
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(2, 2, 2, 2);
    const auto detailRow = [this, panel](const auto& details, QHBoxLayout* row) {
        for (const AznDetail& d : details) {
            if (*d.caption)
                row->addWidget(aznLabel(QString::fromUtf8(d.caption), panel));
            auto* value = new QLabel(panel);
            value->setObjectName(QStringLiteral("DBText_") + QLatin1String(d.field));
            QFont bold = value->font();
            bold.setBold(true);
            value->setFont(bold);
            m_details << value;
            row->addWidget(value);
            row->addSpacing(12);
        }
    };
    auto* head = new QHBoxLayout;
    detailRow(kKopfDetails, head);
    QLabel* ap = aznLabel(QStringLiteral("AP:"), panel);
    ap->setToolTip(QStringLiteral("Anfahrtpauschale"));
    head->addWidget(ap);
    m_ap = new QLabel(panel);
    m_ap->setObjectName(QStringLiteral("Label_AP"));
    head->addWidget(m_ap);
    head->addStretch();
    auto* memos = new QHBoxLayout;
    const auto memo = [panel, memos](const char* caption, const char* name) {
        auto* box = new QVBoxLayout;
        box->addWidget(aznLabel(QString::fromUtf8(caption), panel));
        auto* edit = new QPlainTextEdit(panel);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        edit->setMaximumHeight(70);
        box->addWidget(edit);
        memos->addLayout(box, 1);
        return edit;
    };
    m_taetigkeit = memo("Tätigkeit:", "DBMemo_Taetigkeit");
    m_bemerkung = memo("Bemerkungen:", "DBMemo_Bemerkung");
    auto* foot = new QHBoxLayout;
    detailRow(kFussDetails, foot);
    m_details.last()->setToolTip(QStringLiteral("Wochentag (Kalenderwoche)"));
    foot->addStretch();
    rows->addLayout(head);
    rows->addLayout(memos);
    rows->addLayout(foot);
    panel->setStyleSheet(QStringLiteral("#Panel_Details { background: #e8e8e8; }"));
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    client->layout()->addWidget(panel);
}

QLabel* TFRAME_AZN_HF::DetailLabel(const QString& field) const
{
    return findChild<QLabel*>(QStringLiteral("DBText_") + field);
}

void TFRAME_AZN_HF::showDetails()
{
    if (!m_dm)
        return;
    const Dataset& e = m_dm->ZorvDevADODataSet_AZN();
    const bool row = e.active() && !e.isEmpty();
    for (QLabel* label : m_details) {
        const QString field = label->objectName().mid(7);
        QString text;
        if (row && field == QLatin1String("Erfass_Datum"))
            text = e.fieldByName(field).value().toDateTime().toString(QStringLiteral("dd.MM.yyyy"));
        else if (row)
            text = e.fieldByName(field).displayText();
        label->setText(text);
    }
    m_ap->setText(row && e.fieldByName(QStringLiteral("Anfahrt_Pauschale")).asInteger() == 1 ? QStringLiteral("Ja")
                                                                                             : QStringLiteral("Nein"));
    m_taetigkeit->setPlainText(row ? e.fieldByName(QStringLiteral("Taetigkeit")).asString() : QString());
    m_bemerkung->setPlainText(row ? e.fieldByName(QStringLiteral("Bemerkung")).asString() : QString());
}

void TFRAME_AZN_HF::ListenEinrichten()
{
    if (!m_dm)
        return;
    AznPickList(m_mitarbeiter, m_dm->ZorvDevADODataSet_MitarbeiterClone(), "Mitarbeiter");
    AznPickList(m_bereich, m_dm->ZorvDevADODataSet_BereicheClone(), "Bereich_Bezeichnung");
    AznPickList(m_leistung, m_dm->Leistungen(), "Leistungs_Bezeichnung");
    AznPickList(m_projekt, m_dm->Kurse(), "Projekt_Bezeichnung");
    AznPickList(m_kunde, m_dm->ZorvDevADODataSet_KundeClone(), "Kunde");
    connect(m_dm, &TDM_AZN::kundenGeladen, this, [this] {
        if (!m_kundeSuchen->text().isEmpty())
            kundeSuchen(m_kundeSuchen->text());
    });
}

void TFRAME_AZN_HF::kundenBereitstellen()
{
    if (m_dm && !m_dm->Kunden().active())
        RunAtScreenBoundary([this] { m_dm->KundenLaden(); });
}

// ---------------------------------------------------------------- what the module reads

AznListenFilter TFRAME_AZN_HF::ListenFilter() const
{
    AznListenFilter f;
    f.panelSichtbar = m_filterButton->isChecked();
    f.von = m_von->date();
    f.bis = m_bis->date();
    f.mitarbeiterId = AznPickKey(m_mitarbeiter, "Mitarbeiter_ID");
    f.bereichId = AznPickKey(m_bereich, "Bereich_ID");
    f.leistungsId = AznPickKey(m_leistung, "Leistungs_ID");
    f.projektId = AznPickKey(m_projekt, "Projekt_ID");
    f.kundenId = AznPickKey(m_kunde, "Kunden_ID");
    if (!f.kundenId.isEmpty())
        f.kundenStandort = AznPickKey(m_kunde, "StandortID").toInt();
    f.serienNr = m_serienNr->text();
    f.belegNr = m_belegNr->text();
    f.taetigkeit = m_zusatzTaetigkeit;
    f.bemerkung = m_zusatzBemerkung;
    return f;
}

int TFRAME_AZN_HF::PageSize() const
{
    return m_pageSize->currentIndex() <= 0 ? 0 : m_pageSize->currentText().toInt();
}

void TFRAME_AZN_HF::SetSeite(const AznSeite& seite)
{
    m_ergebnis->setText(seite.text);
    m_naechste->setEnabled(seite.naechsteAktiv);
    if (!seite.vorigeAktiv)
        m_vorige->setEnabled(false);
    else
        m_vorige->setEnabled(true);
    showDetails();
}

void TFRAME_AZN_HF::FilterMenueAbgleichen()
{
    const std::pair<const char*, QComboBox*> boxes[] = {{"Mitarbeiter", m_mitarbeiter},
                                                        {"Bereich", m_bereich},
                                                        {"Leistung", m_leistung},
                                                        {"Projekt", m_projekt},
                                                        {"Kunde", m_kunde}};
    for (const auto& [item, box] : boxes) {
        if (auto* action = m_filterMenu->findChild<QAction*>(QStringLiteral("MenuItem_Filter_") + QLatin1String(item)))
            action->setChecked(box->currentIndex() >= 0);
    }
    if (auto* datum = m_filterMenu->findChild<QAction*>(QStringLiteral("MenuItem_Filter_Datum")))
        datum->setChecked(m_von->date() == m_bis->date());
}

void TFRAME_AZN_HF::SetFilterPanelShown(bool shown)
{
    m_filterButton->setChecked(shown);
    m_filterPanel->setVisible(shown);
    m_toolbar->setFixedHeight(shown ? kToolbarFilterHeight : kToolbarHeight);
}

void TFRAME_AZN_HF::SetZeitraum(const QDate& von, const QDate& bis)
{
    m_von->setDate(von);
    m_bis->setDate(bis);
}

void TFRAME_AZN_HF::SetMitarbeiterFilter(const QString& mitarbeiterId)
{
    AznPickSelect(m_mitarbeiter, "Mitarbeiter_ID", mitarbeiterId);
}

void TFRAME_AZN_HF::SetZusatzFilter(const QString& taetigkeit, const QString& bemerkung)
{
    m_zusatzTaetigkeit = taetigkeit;
    m_zusatzBemerkung = bemerkung;
}

void TFRAME_AZN_HF::SetToolbarEnabled(bool on)
{
    m_toolbar->setEnabled(on);
}

void TFRAME_AZN_HF::SetExportEnabled(bool on)
{
    m_grid->SetTopLeftMenuEnabled(on);
}

// ---------------------------------------------------------------- list

void TFRAME_AZN_HF::ExtRefreshExecute()
{
    TFRAME_DEFAULT_FORM::ExtRefreshExecute();
    if (!m_dm)
        return;
    m_dm->BenutzerRechteLaden();
    GridAktualisieren();
}

bool TFRAME_AZN_HF::EintragWaehlen(int aznId)
{
    Dataset& e = m_dm->ZorvDevADODataSet_AZN();
    return aznId > 0 && e.active() && e.locate(QStringLiteral("AZN_ID"), aznId);
}

void TFRAME_AZN_HF::GridAktualisieren()
{
    if (!m_dm)
        return;
    Dataset& e = m_dm->ZorvDevADODataSet_AZN();
    const int current = e.active() && !e.isEmpty() ? e.fieldByName(QStringLiteral("AZN_ID")).asInteger() : 0;
    m_dm->ListeLaden(m_dm->PagingOffset(), false);
    EintragWaehlen(current);
}

void TFRAME_AZN_HF::GridAktualisierenAnfangSetzen()
{
    if (!m_dm)
        return;
    m_dm->SetPagingOffset(0);
    GridAktualisieren();
}

void TFRAME_AZN_HF::reload(bool fromStart)
{
    if (!m_dm || m_dm->Loading())
        return;
    fromStart ? GridAktualisierenAnfangSetzen() : GridAktualisieren();
}

void TFRAME_AZN_HF::SeiteVor()
{
    if (!m_dm || m_dm->Loading())
        return;
    m_dm->SetLoading(true);
    const ScopeGuard done([this] { m_dm->SetLoading(false); });
    m_vorige->setEnabled(true);
    if (PageSize() == 0)
        return;
    m_dm->ListeLaden(m_dm->PagingOffset() + PageSize(), false);
}

void TFRAME_AZN_HF::SeiteZurueck()
{
    if (!m_dm || m_dm->Loading())
        return;
    m_dm->SetLoading(true);
    const ScopeGuard done([this] { m_dm->SetLoading(false); });
    m_naechste->setEnabled(true);
    m_dm->ListeLaden(std::max(0, m_dm->PagingOffset() - PageSize()), false);
}

void TFRAME_AZN_HF::EintragOeffnen()
{
    if (m_dm && m_dm->ZorvDevADODataSet_AZN().active() && !m_dm->ZorvDevADODataSet_AZN().isEmpty())
        m_dm->Action_AZN_Bearbeiten()->trigger();
}

void TFRAME_AZN_HF::filterGewaehlt()
{
    reload(true);
}

void TFRAME_AZN_HF::datumGeschlossen()
{
    if (!m_dm || m_dm->Loading())
        return;
    if (m_bis->date() < m_von->date()) {
        ShowWarning(QStringLiteral("Enddatum vor Anfangsdatum!\nKeine Abfrage gestartet."));
        return;
    }
    reload(true);
}

void TFRAME_AZN_HF::kundeSuchen(const QString& text)
{
    if (!m_dm)
        return;
    m_dm->KundenLaden();
    if (!m_dm->ZorvDevADODataSet_KundeClone().active())
        return;
    Dataset& kunden = m_dm->ZorvDevADODataSet_KundeClone();
    m_dm->SuchFilterSetzen(kunden, text, QStringLiteral("Kunde"), QStringLiteral("Kunden_ID"), {}, {}, 3, false, false);
    m_kunde->setCurrentIndex(kunden.recordCount() == 1 && kunden.filtered() ? 0 : -1);
}

void TFRAME_AZN_HF::pageSizeChanged()
{
    if (!m_dm || !m_dm->ZorvDevADODataSet_AZN().active() || m_pageSize->currentIndex() == m_lastPageSize)
        return;
    m_lastPageSize = m_pageSize->currentIndex();
    m_dm->SetPagingOffset(0);
    GridAktualisieren();
}

void TFRAME_AZN_HF::ZeitraumSetzen(AznZeitraum zeitraum)
{
    const auto [von, bis] = AznZeitraumVon(zeitraum, Session().serverDate());
    if (von == m_von->date() && bis == m_bis->date())
        return;
    SetZeitraum(von, bis);
    reload(true);
}

void TFRAME_AZN_HF::FilternNach(const QString& item, bool checked)
{
    Dataset& e = m_dm->ZorvDevADODataSet_AZN();
    const bool row = e.active() && !e.isEmpty();
    if (item == QLatin1String("Datum")) {
        if (checked && row) {
            const QDate datum = e.fieldByName(QStringLiteral("Datum")).value().toDate();
            SetZeitraum(datum, datum);
        } else {
            const auto [von, bis] = AznZeitraumVon(AznZeitraum::AktuellerMonat, Session().serverDate());
            SetZeitraum(von, bis);
        }
    } else {
        const struct {
            const char* item;
            QComboBox* box;
            const char* key;
            const char* field;
        } boxes[] = {{"Mitarbeiter", m_mitarbeiter, "Mitarbeiter_ID", "Mitarbeiter_ID"},
                     {"Bereich", m_bereich, "Bereich_ID", "Bereich_ID"},
                     {"Leistung", m_leistung, "Leistungs_ID", "Leistungs_ID"},
                     {"Projekt", m_projekt, "Projekt_ID", "Projekt_ID"},
                     {"Kunde", m_kunde, "Kunden_ID", "Kunden_ID"}};
        for (const auto& b : boxes) {
            if (item != QLatin1String(b.item))
                continue;
            if (b.box == m_kunde) {
                m_dm->KundenLaden();
                m_kundeSuchen->clear();
                if (m_dm->ZorvDevADODataSet_KundeClone().active())
                    m_dm->SuchFilterSetzen(m_dm->ZorvDevADODataSet_KundeClone(), {}, {}, {}, {}, {}, 3, false, false);
            }
            AznPickSelect(b.box, b.key, checked && row ? e.fieldByName(QLatin1String(b.field)).asString() : QString());
        }
    }
    SetFilterPanelShown(true);
    m_dm->SetPagingOffset(0);
    GridAktualisieren();
}

void TFRAME_AZN_HF::AlleFilterLoeschen()
{
    for (QComboBox* box : {m_mitarbeiter, m_bereich, m_leistung, m_projekt, m_kunde})
        box->setCurrentIndex(-1);
    m_kundeSuchen->clear();
    const auto [von, bis] = AznZeitraumVon(AznZeitraum::AktuellerMonat, Session().serverDate());
    SetZeitraum(von, bis);
    if (m_filterButton->isChecked()) {
        SetFilterPanelShown(false);
        GridAktualisieren();
    }
    FilterMenueAbgleichen();
}

// ---------------------------------------------------------------- keys

bool TFRAME_AZN_HF::eventFilter(QObject* watched, QEvent* event)
{
    // The customer list is read before the first keystroke of a search needs it.
    if (watched == m_kundeSuchen && event->type() == QEvent::FocusIn)
        kundenBereitstellen();
    if (event->type() != QEvent::KeyPress)
        return TFRAME_DEFAULT_FORM::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == m_grid) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            EintragOeffnen();
            return true;
        }
        if (key == Qt::Key_Insert && m_dm) {
            m_dm->Action_AZN_Neu()->trigger();
            return true;
        }
        if (key == Qt::Key_Right && m_naechste->isEnabled()) {
            RunAtScreenBoundary([this] { SeiteVor(); });
            return true;
        }
        if (key == Qt::Key_Left && m_vorige->isEnabled()) {
            RunAtScreenBoundary([this] { SeiteZurueck(); });
            return true;
        }
        return false;
    }
    if (auto* box = qobject_cast<QComboBox*>(watched)) {
        if (key == Qt::Key_Delete) {
            box->setCurrentIndex(-1);
            if (m_dm && !m_dm->Loading())
                RunAtScreenBoundary([this] { GridAktualisieren(); });
            return true;
        }
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            box->showPopup();
            return true;
        }
    }
    return TFRAME_DEFAULT_FORM::eventFilter(watched, event);
}

void TFRAME_AZN_HF::MonatsuebersichtZeigen()
{
    if (!m_dm)
        return;
    RunAtScreenBoundary([this] {
        m_dm->BenutzerRechteLaden();
        QString mitarbeiterId = AznPickKey(m_mitarbeiter, "Mitarbeiter_ID");
        if (mitarbeiterId.isEmpty())
            mitarbeiterId = m_dm->EigeneMitarbeiterId();
        TFORM_AZN_Monatsuebersicht dialog(*m_dm, mitarbeiterId, this);
        const QDate heute = Session().workstationDate();
        dialog.SetMonat(heute.year(), heute.month());
        RunModal(dialog);
    });
}
