#include "staff/timesheet/azn_editor_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_helpers.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "staff/record/timesheet_record.h"
#include "staff/timesheet/azn_end_time_edit.h"
#include "staff/timesheet/azn_frame.h"
#include "staff/timesheet/azn_pick.h"
#include "staff/timesheet/dm_azn.h"
#include "staff/timesheet/timesheet_rules.h"

namespace {
constexpr int kMemoLength = 1000;
const QString kReadOnlyCaption = QStringLiteral(" ----  SCHREIBGESCHÜTZT");

// A part of the entry: its field, the key of its pick list and the field that names it.
struct EditorPart {
    const char* part;
    const char* field;
    const char* listKey;
    const char* nameField;
};
constexpr EditorPart kEditorParts[] = {
    {"Mitarbeiter", "Mitarbeiter_ID", "Mitarbeiter_ID", "Mitarbeiter"},
    {"Kunde", "Kunden_ID", "Kunden_ID", "Kunde_Calc"},
    {"Bereich", "Bereich_ID", "Bereich_ID", "Bereich"},
    {"Leistung", "Leistungs_ID", "Leistungs_ID", "Leistung"},
    {"Projekt", "Projekt_ID", "Projekt_ID", "Projekt"},
    {"Geraet", "Geraete_ID", "Geraete_ID", "Geraet"},
    {"Standort", "Standort_ID", "Standort_ID", ""},
};

const EditorPart& editorPart(const QString& part)
{
    for (const EditorPart& p : kEditorParts) {
        if (part == QLatin1String(p.part))
            return p;
    }
    return kEditorParts[0];
}

bool emptyReceipt(const QString& text)
{
    return text.isEmpty() || text == QLatin1String("0");
}

void showValid(QLabel* label, const QString& text)
{
    label->setText(text);
    label->setStyleSheet(text.isEmpty() ? QStringLiteral("background: #d4d0c8;")
                                        : QStringLiteral("background: white;"));
}

void clearFilter(Dataset& list)
{
    list.setFiltered(false);
    list.setFilterText({});
}
} // namespace

TFORM_AZN::TFORM_AZN(TDM_AZN& dm, bool neu, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_entry(dm.ZorvDevADODataSet_AZN()), m_kunden(std::make_unique<Dataset>()), m_neu(neu)
{
    setObjectName(QStringLiteral("FORM_AZN"));
    setWindowTitle(QStringLiteral("AZN"));
    m_kunden->setObjectName(QStringLiteral("ClientDataSet_Kunde"));
    m_dm.KundenLaden();
    if (m_dm.Kunden().active())
        m_kunden->cloneCursor(m_dm.Kunden());
    m_dm.SetEditorNurAktive(&m_nurAktiveWert);
    buildControls();
    connectControls();
    setFixedSize(800, 600);
    if (neu)
        NeuerEintrag(true);
    else
        openExisting();
}

TFORM_AZN::~TFORM_AZN()
{
    m_dm.SetEditorNurAktive(nullptr);
}

QLineEdit* TFORM_AZN::QuickEdit(const QString& part) const
{
    return m_quick.value(part);
}

QComboBox* TFORM_AZN::Picker(const QString& part) const
{
    return m_pickers.value(part);
}

QLabel* TFORM_AZN::NameLabel(const QString& part) const
{
    return m_names.value(part);
}

// ---------------------------------------------------------------- layout

void TFORM_AZN::addPart(const QString& part, const char* caption, Dataset* list, const char* display, int row)
{
    auto* grid = static_cast<QGridLayout*>(m_container->layout());
    auto* label = new QLabel(QString::fromUtf8(caption), m_container);
    label->setObjectName(QStringLiteral("Label_Caption_") + part);
    grid->addWidget(label, row, 0);
    if (part != QLatin1String("Standort")) {
        auto* quick = new QLineEdit(m_container);
        quick->setObjectName(QStringLiteral("Edit_") + part);
        quick->setMaximumWidth(70);
        m_quick.insert(part, quick);
        grid->addWidget(quick, row, 1);
    } else {
        m_standortNr = new QLabel(m_container);
        m_standortNr->setObjectName(QStringLiteral("Label_StandortNr"));
        grid->addWidget(m_standortNr, row, 1);
    }
    QComboBox* picker = AznPickBox(m_container, (QStringLiteral("DBLookupComboBox_") + part).toLatin1().constData(), 0);
    picker->setMaxVisibleItems(16);
    if (list)
        AznPickList(picker, *list, display);
    m_pickers.insert(part, picker);
    grid->addWidget(picker, row, 2);
    auto* name = new QLabel(m_container);
    name->setObjectName(QStringLiteral("Label_Name_") + part);
    name->setMinimumWidth(260);
    showValid(name, {});
    m_names.insert(part, name);
    grid->addWidget(name, row, 3, 1, 2);
}

void TFORM_AZN::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    m_container = new QWidget(this);
    m_container->setObjectName(QStringLiteral("Panel_Container"));
    auto* grid = new QGridLayout(m_container);
    outer->addWidget(m_container, 1);

    addPart(QStringLiteral("Mitarbeiter"), "Mitarbeiter:", &m_dm.Mitarbeiter(), "Mitarbeiter", 0);
    grid->addWidget(new QLabel(QStringLiteral("Datum:"), m_container), 1, 0);
    m_datum = new QDateEdit(m_container);
    m_datum->setObjectName(QStringLiteral("DateTimePicker_Datum"));
    m_datum->setCalendarPopup(true);
    m_datum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    grid->addWidget(m_datum, 1, 1, 1, 2);
    m_wochentag = new QLabel(m_container);
    m_wochentag->setObjectName(QStringLiteral("Label_Wochentag"));
    grid->addWidget(m_wochentag, 1, 3);
    auto* times = new QHBoxLayout;
    m_beginn = new QTimeEdit(m_container);
    m_beginn->setObjectName(QStringLiteral("DateTimePicker_Beginn"));
    m_beginn->setDisplayFormat(QStringLiteral("HH:mm"));
    m_ende = new AznEndzeitEdit(m_container);
    m_ende->setObjectName(QStringLiteral("DateTimePicker_Ende"));
    m_dauer = new QLabel(QStringLiteral("00:00"), m_container);
    m_dauer->setObjectName(QStringLiteral("Label_Dauer"));
    times->addWidget(new QLabel(QStringLiteral("Beginn:"), m_container));
    times->addWidget(m_beginn);
    times->addWidget(new QLabel(QStringLiteral("Ende:"), m_container));
    times->addWidget(m_ende);
    times->addWidget(new QLabel(QStringLiteral("Dauer:"), m_container));
    times->addWidget(m_dauer);
    times->addStretch();
    grid->addLayout(times, 2, 0, 1, 5);
    addPart(QStringLiteral("Kunde"), "Kunde:", m_kunden.get(), "Kunde", 3);
    addPart(QStringLiteral("Bereich"), "Bereich:", &m_dm.Bereiche(), "Bereich_Bezeichnung", 4);
    addPart(QStringLiteral("Leistung"), "Leistung:", &m_dm.BereichLeistungen(), "Leistungs_Bezeichnung", 5);
    m_teilnehmer = new QLineEdit(m_container);
    m_teilnehmer->setObjectName(QStringLiteral("DBEdit_Teilnehmer"));
    m_teilnehmer->setMaxLength(3);
    m_teilnehmer->setValidator(new QIntValidator(0, 999, m_teilnehmer));
    m_teilnehmer->setMaximumWidth(40);
    auto* teilnehmer = new QHBoxLayout;
    teilnehmer->addWidget(new QLabel(QStringLiteral("Anzahl Teilnehmer"), m_container));
    teilnehmer->addWidget(m_teilnehmer);
    grid->addLayout(teilnehmer, 5, 5);
    addPart(QStringLiteral("Projekt"), "Kurse:", &m_dm.BereichProjekte(), "Projekt_Bezeichnung", 6);
    m_pickers.value(QStringLiteral("Projekt"))->view()->setMinimumWidth(456);
    buildKundenListe();
    addPart(QStringLiteral("Geraet"), "Gerät:", &m_dm.Geraete(), "Geraete_Bezeichnung", 7);
    addPart(QStringLiteral("Standort"), "Standort:", &m_dm.Standorte(), "BezeichnungKurz", 8);

    const auto memo = [this, grid](const char* caption, const char* name, const char* counterName, int column,
                                   QLabel*& counter) {
        auto* box = new QVBoxLayout;
        box->addWidget(new QLabel(QString::fromUtf8(caption), m_container));
        auto* edit = new QPlainTextEdit(m_container);
        edit->setObjectName(QLatin1String(name));
        box->addWidget(edit);
        counter = new QLabel(QStringLiteral("Verbleibende Zeichen: 1000"), m_container);
        counter->setObjectName(QLatin1String(counterName));
        box->addWidget(counter);
        grid->addLayout(box, 9, column, 1, column == 0 ? 3 : 3);
        return edit;
    };
    m_taetigkeit = memo("Tätigkeit:", "Memo_Taetigkeit", "Label_ZeichenTaetigkeit", 0, m_zeichenTaetigkeit);
    m_bemerkung = memo("Bemerkungen:", "Memo_Bemerkung", "Label_ZeichenBemerkung", 3, m_zeichenBemerkung);

    auto* receipts = new QHBoxLayout;
    m_belegNr = new QLineEdit(m_container);
    m_belegNr->setObjectName(QStringLiteral("DBEdit_BelegNr"));
    m_belegNrAbrechnung = new QLineEdit(m_container);
    m_belegNrAbrechnung->setObjectName(QStringLiteral("DBEdit_BelegNr_Abrechnung"));
    for (QLineEdit* edit : {m_belegNr, m_belegNrAbrechnung})
        edit->setMaxLength(10);
    m_abgerechnet = new QCheckBox(QStringLiteral("Abgerechnet"), m_container);
    m_abgerechnet->setObjectName(QStringLiteral("DBCheckBox_Abgerechnet"));
    m_anfahrt = new QCheckBox(QStringLiteral("Anfahrtpauschale"), m_container);
    m_anfahrt->setObjectName(QStringLiteral("DBCheckBox_Anfahrtpauschale"));
    receipts->addWidget(new QLabel(QStringLiteral("Belegnummer"), m_container));
    receipts->addWidget(m_belegNr);
    receipts->addWidget(new QLabel(QStringLiteral("Beleg-Nr. Abrechnung"), m_container));
    receipts->addWidget(m_belegNrAbrechnung);
    receipts->addWidget(m_abgerechnet);
    receipts->addWidget(m_anfahrt);
    grid->addLayout(receipts, 10, 0, 1, 6);
    m_nurAktive = new QCheckBox(QStringLiteral("Nur aktive Kunden und Projekte anzeigen"), m_container);
    m_nurAktive->setObjectName(QStringLiteral("CheckBox_NurAktive"));
    grid->addWidget(m_nurAktive, 11, 0, 1, 4);

    auto* bar = new QHBoxLayout;
    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("Image_Logo"));
    m_dm.BildLaden(m_dm.ProgrammOrdner() + QStringLiteral("/Images/Logo_Form_AZN.bmp"), m_logo);
    bar->addWidget(m_logo);
    const auto button = [this, bar](const char* name, const char* caption, const char* hint) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(QString::fromUtf8(hint));
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    m_speichernSchliessen = button("Button_SpeichernSchliessen", "&Speichern && Schließen",
                                   "Speichert den Eintrag und schließt das Formular");
    m_speichernNeu =
        button("Button_SpeichernNeu", "Speichern && &Neu", "Speichert den Eintrag und bereitet einen neuen vor");
    m_verlaufButton = button("Button_Verlauf", "&Verlauf", "Zeigt die Bearbeitungsgeschichte dieses Eintrags an");
    m_verlaufButton->setEnabled(false);
    bar->addStretch();
    m_abbrechen = button("Button_Abbrechen", "&Abbrechen", "Formular schöießen ohne zu Speichern");
    outer->addLayout(bar);
}

void TFORM_AZN::connectControls()
{
    for (auto it = m_quick.cbegin(); it != m_quick.cend(); ++it) {
        const QString part = it.key();
        connect(it.value(), &QLineEdit::textEdited, this, [this, part](const QString& text) {
            RunAtScreenBoundary([this, part, text] { quickEntry(part, text); });
        });
    }
    for (auto it = m_pickers.cbegin(); it != m_pickers.cend(); ++it) {
        const QString part = it.key();
        connect(it.value(), &QComboBox::activated, this,
                [this, part] { RunAtScreenBoundary([this, part] { picked(part); }); });
        it.value()->installEventFilter(this);
    }
    connect(m_datum, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (m_showing)
            return;
        beginEdit();
        setField("Datum", date);
        m_wochentag->setText(AznWochentag(date));
    });
    const auto timeChanged = [this] {
        if (m_showing)
            return;
        beginEdit();
        showDuration();
    };
    connect(m_beginn, &QTimeEdit::timeChanged, this, timeChanged);
    connect(m_ende, &AznEndzeitEdit::ZeitGeaendert, this, timeChanged);
    connect(m_taetigkeit, &QPlainTextEdit::textChanged, this,
            [this] { memoChanged(m_taetigkeit, "Taetigkeit", "die Tätigkeit", m_zeichenTaetigkeit); });
    connect(m_bemerkung, &QPlainTextEdit::textChanged, this,
            [this] { memoChanged(m_bemerkung, "Bemerkung", "die Bemerkung", m_zeichenBemerkung); });
    connect(m_belegNr, &QLineEdit::textEdited, this, [this](const QString& text) {
        beginEdit();
        setField("BelegNr", text);
        if (emptyReceipt(text)) {
            setField("BelegNr_Abrechnung", QString());
            m_belegNrAbrechnung->clear();
            m_belegNrAbrechnung->setEnabled(false);
            m_abgerechnet->setEnabled(false);
        } else {
            m_belegNrAbrechnung->setEnabled(true);
        }
    });
    connect(m_belegNrAbrechnung, &QLineEdit::textEdited, this, [this](const QString& text) {
        beginEdit();
        setField("BelegNr_Abrechnung", text);
        m_abgerechnet->setEnabled(!emptyReceipt(text));
    });
    connect(m_abgerechnet, &QCheckBox::clicked, this, [this](bool on) {
        beginEdit();
        setField("Abgerechnet", on ? 1 : 0);
        const bool fest = on && !emptyReceipt(m_belegNr->text()) && !emptyReceipt(m_belegNrAbrechnung->text());
        m_belegNr->setEnabled(!fest);
        m_belegNrAbrechnung->setEnabled(!fest);
    });
    connect(m_anfahrt, &QCheckBox::clicked, this, [this](bool on) {
        beginEdit();
        setField("Anfahrt_Pauschale", on ? 1 : 0);
    });
    connect(m_teilnehmer, &QLineEdit::textEdited, this, [this](const QString& text) {
        beginEdit();
        setField("Anzahl_der_Teilnehmer", text.toInt());
    });
    connect(m_nurAktive, &QCheckBox::clicked, this, [this] {
        m_nurAktiveWert = m_nurAktive->isChecked();
        RunAtScreenBoundary([this] { AuswahlFilterSetzen(2); });
    });
    connect(m_speichernSchliessen, &QPushButton::clicked, this, [this] { saveAndClose(); });
    connect(m_speichernNeu, &QPushButton::clicked, this, [this] { saveAndNew(); });
    connect(m_verlaufButton, &QPushButton::clicked, this, [this] { m_dm.Action_AZN_Verlauf()->trigger(); });
    connect(m_abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    for (QWidget* child : m_container->findChildren<QWidget*>())
        child->installEventFilter(this);
}

// ---------------------------------------------------------------- fields and display

bool TFORM_AZN::editing() const
{
    return IsEditing(m_entry);
}

void TFORM_AZN::beginEdit()
{
    if (!m_showing && m_entry.state() == DatasetState::Browse && !m_entry.isEmpty())
        m_entry.edit();
}

void TFORM_AZN::setField(const char* field, const QVariant& value)
{
    if (editing())
        m_entry.fieldByName(QLatin1String(field)).setValue(value);
}

QString TFORM_AZN::fieldText(const char* field) const
{
    return m_entry.active() && !m_entry.isEmpty() ? m_entry.fieldByName(QLatin1String(field)).asString() : QString();
}

void TFORM_AZN::buildKundenListe()
{
    // The customer picker's list while the customer is typed: it shows the matches without taking
    // the keyboard from the quick entry (a combo box's own list would).
    QComboBox* picker = m_pickers.value(QStringLiteral("Kunde"));
    m_kundenListe = new QListView(this);
    m_kundenListe->setObjectName(QStringLiteral("ListView_KundeAuswahl"));
    m_kundenListe->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    m_kundenListe->setAttribute(Qt::WA_ShowWithoutActivating);
    m_kundenListe->setFocusPolicy(Qt::NoFocus);
    m_kundenListe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_kundenListe->setModel(picker->model());
    connect(m_kundenListe, &QListView::clicked, this, [this, picker](const QModelIndex& index) {
        picker->setCurrentIndex(index.row());
        m_kundenListe->hide();
        RunAtScreenBoundary([this] { picked(QStringLiteral("Kunde")); });
        picker->setFocus();
    });
}

void TFORM_AZN::kundenListeZeigen()
{
    QComboBox* picker = m_pickers.value(QStringLiteral("Kunde"));
    const int rows = std::min(m_kunden->recordCount(), picker->maxVisibleItems());
    const int rowHeight = std::max(1, m_kundenListe->sizeHintForRow(0));
    m_kundenListe->setCurrentIndex(m_kundenListe->model()->index(0, 0));
    m_kundenListe->setGeometry(QRect(picker->mapToGlobal(QPoint(0, picker->height())),
                                     QSize(std::max(picker->width(), 292), rows * rowHeight + 4)));
    m_kundenListe->show();
}

void TFORM_AZN::KundenAktualisieren()
{
    // Read again, the editor's copy keeps its filter.
    m_dm.Kunden().refresh();
    m_kunden->cloneCursor(m_dm.Kunden());
    ShowPlain(QString::number(m_kunden->recordCount()));
}

void TFORM_AZN::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_neu && !m_readOnly)
        m_pickers.value(QStringLiteral("Mitarbeiter"))->setFocus();
}

void TFORM_AZN::showNames()
{
    for (const EditorPart& p : kEditorParts) {
        QComboBox* picker = m_pickers.value(QLatin1String(p.part));
        const QString key = fieldText(p.field);
        if (picker && AznPickKey(picker, p.listKey) != key)
            AznPickSelect(picker, p.listKey, key);
        QLabel* name = m_names.value(QLatin1String(p.part));
        if (!name)
            continue;
        if (*p.nameField == 0) {
            showValid(name, picker ? picker->currentText() : QString());
        } else if (QLatin1String(p.part) == QLatin1String("Kunde")) {
            // Calculated fields follow at the post; the name shows what is typed now.
            const QVariant kunde =
                m_dm.Kunden().lookup(QStringLiteral("Kunden_ID;StandortID"), {key, fieldText("Standort_ID").toInt()},
                                     QStringLiteral("Kunde"));
            showValid(name, key.isEmpty() || key == QLatin1String("0") ? QString() : AznKundeText(kunde, key));
        } else {
            const bool leer = key.isEmpty() || key == QLatin1String("0");
            showValid(name, leer ? QString() : fieldText(p.nameField));
        }
    }
    m_standortNr->setText(fieldText("Standort_ID"));
}

void TFORM_AZN::showDuration()
{
    m_dauer->setText(DauerText(UhrzeitAlsZeit(m_beginn->time()), m_ende->Zeit()));
}

void TFORM_AZN::showCounters()
{
    m_zeichenTaetigkeit->setText(QStringLiteral("Verbleibende Zeichen: ") +
                                 QString::number(kMemoLength - m_taetigkeit->toPlainText().trimmed().length()) + u' ');
    m_zeichenBemerkung->setText(QStringLiteral("Verbleibende Zeichen: ") +
                                QString::number(kMemoLength - m_bemerkung->toPlainText().trimmed().length()) + u' ');
}

void TFORM_AZN::receiptStates()
{
    const QString beleg = fieldText("BelegNr");
    const QString abrechnung = fieldText("BelegNr_Abrechnung");
    const bool billed = m_entry.fieldByName(QStringLiteral("Abgerechnet")).asInteger() == 1;
    m_belegNr->setEnabled(true);
    m_belegNrAbrechnung->setEnabled(true);
    m_abgerechnet->setEnabled(true);
    if (emptyReceipt(beleg)) {
        m_belegNrAbrechnung->setEnabled(false);
        m_abgerechnet->setEnabled(false);
    } else if (emptyReceipt(abrechnung)) {
        m_abgerechnet->setEnabled(false);
    } else if (billed) {
        m_belegNr->setEnabled(false);
        m_belegNrAbrechnung->setEnabled(false);
    }
}

void TFORM_AZN::showEntry()
{
    const ScopedValue showing(m_showing, true);
    m_datum->setDate(m_entry.fieldByName(QStringLiteral("Datum")).value().toDate());
    m_wochentag->setText(fieldText("Wochentag"));
    m_beginn->setTime(ZeitAlsUhrzeit(m_entry.fieldByName(QStringLiteral("Zeit_Beginn")).asInteger()));
    m_ende->SetZeit(m_entry.fieldByName(QStringLiteral("Zeit_Ende")).asInteger());
    m_taetigkeit->setPlainText(fieldText("Taetigkeit"));
    m_bemerkung->setPlainText(fieldText("Bemerkung"));
    m_belegNr->setText(fieldText("BelegNr"));
    m_belegNrAbrechnung->setText(fieldText("BelegNr_Abrechnung"));
    m_abgerechnet->setChecked(m_entry.fieldByName(QStringLiteral("Abgerechnet")).asInteger() == 1);
    m_anfahrt->setChecked(m_entry.fieldByName(QStringLiteral("Anfahrt_Pauschale")).asInteger() == 1);
    const int teilnehmer = m_entry.fieldByName(QStringLiteral("Anzahl_der_Teilnehmer")).asInteger();
    m_teilnehmer->setText(teilnehmer == 0 ? QString() : QString::number(teilnehmer));
    showNames();
    showDuration();
    showCounters();
}

// ---------------------------------------------------------------- opening

void TFORM_AZN::AuswahlFilterSetzen(int mode)
{
    if (editing()) {
        setField("Kunden_ID", QString());
        setField("Projekt_ID", QString());
    }
    if (mode != 2) {
        m_nurAktive->setChecked(mode == 1);
        m_nurAktiveWert = mode == 1;
    }
    const int standort = m_entry.fieldByName(QStringLiteral("Standort_ID")).asInteger();
    m_dm.SuchFilterSetzen(*m_kunden, m_quick.value(QStringLiteral("Kunde"))->text(), QStringLiteral("Kunde"),
                          QStringLiteral("Kunden_ID"), QStringLiteral("StandortID"), QString::number(standort), 3,
                          false, true);
    if (m_dm.BereichProjekte().active())
        m_dm.SuchFilterSetzen(m_dm.BereichProjekte(), m_quick.value(QStringLiteral("Projekt"))->text(),
                              QStringLiteral("Projekt_Bezeichnung"), QStringLiteral("Projekt_Bezeichnung"),
                              QStringLiteral("Bereich_ID"), fieldText("Bereich_ID"), 1, false, true);
    showNames();
}

void TFORM_AZN::openExisting()
{
    m_startStandort = m_entry.fieldByName(QStringLiteral("Standort_ID")).asInteger();
    m_startId = m_entry.fieldByName(QStringLiteral("AZN_ID")).asInteger();
    const bool fremd = fieldText("Mitarbeiter_ID") != m_dm.EigeneMitarbeiterId();
    m_readOnly = !m_dm.IstAdmin() && fremd;
    // Users who are no administrators choose only their own employee.
    m_dm.SuchFilterSetzen(m_dm.Mitarbeiter(), {}, {}, {},
                          m_dm.IstAdmin() ? QString() : QStringLiteral("Mitarbeiter_ID"), m_dm.EigeneMitarbeiterId(), 1,
                          false, false);
    if (m_readOnly) {
        m_container->setEnabled(false);
        setWindowTitle(windowTitle() + kReadOnlyCaption);
        m_speichernSchliessen->setEnabled(false);
        m_speichernNeu->setEnabled(false);
    } else {
        AuswahlFilterSetzen(0);
    }
    m_dm.BereichAuswahlLaden(fieldText("Bereich_ID"));
    m_dm.SuchFilterSetzen(m_dm.Geraete(), m_quick.value(QStringLiteral("Geraet"))->text(),
                          QStringLiteral("Geraete_Bezeichnung"), QStringLiteral("Geraete_SerienNr"),
                          QStringLiteral("Bezug_ID"), QString::number(m_dm.Standort()), 3, false, false);
    showEntry();
    receiptStates();
    m_verlaufVorhanden = m_dm.VerlaufLaden(m_startId, m_startStandort);
    m_verlaufButton->setEnabled(m_verlaufVorhanden);
}

void TFORM_AZN::NeuerEintrag(bool reset)
{
    m_verlaufButton->setEnabled(false);
    m_verlaufVorhanden = false;
    m_pickers.value(QStringLiteral("Kunde"))->setEnabled(true);
    m_pickers.value(QStringLiteral("Geraet"))->setEnabled(true);
    m_dauer->setText(QStringLiteral("00:00"));
    AuswahlFilterSetzen(1);
    const ScopedValue showing(m_showing, true);
    m_entry.append();
    const QDate heute = Session().serverDate();
    m_entry.fieldByName(QStringLiteral("Datum")).setValue(heute);
    Dataset& konfig = m_dm.BenutzerKonfig();
    if (reset) {
        for (QLineEdit* quick : m_quick)
            quick->clear();
        m_beginn->setTime(QTime(0, 0));
        m_ende->SetZeit(0);
        if (konfig.active() && konfig.recordCount() == 1) {
            m_entry.fieldByName(QStringLiteral("Bereich_ID"))
                .setValue(konfig.fieldByName(QStringLiteral("Standard_Bereich_ID")).asString());
            if (konfig.fieldByName(QStringLiteral("KundenStandort_ID")).asInteger() == m_dm.Standort())
                m_entry.fieldByName(QStringLiteral("Kunden_ID"))
                    .setValue(konfig.fieldByName(QStringLiteral("Standard_Kunden_ID")).asString());
        }
    }
    m_entry.fieldByName(QStringLiteral("Standort_ID")).setValue(m_dm.Standort());
    m_dm.SuchFilterSetzen(*m_kunden, {}, {}, {}, QStringLiteral("StandortID"), QString::number(m_dm.Standort()), 3,
                          false, true);
    m_dm.BereichAuswahlLaden(fieldText("Bereich_ID"));
    m_dm.SuchFilterSetzen(m_dm.Geraete(), {}, {}, {}, QStringLiteral("Bezug_ID"), QString::number(m_dm.Standort()), 3,
                          false, false);
    m_dm.SuchFilterSetzen(m_dm.Mitarbeiter(), {}, {}, {},
                          m_dm.IstAdmin() ? QString() : QStringLiteral("Mitarbeiter_ID"), m_dm.EigeneMitarbeiterId(), 1,
                          true, false);
    m_entry.fieldByName(QStringLiteral("Erfass_ID")).setValue(Session().benutzerId);
    m_entry.fieldByName(QStringLiteral("Anfahrt_Pauschale")).setValue(0);
    m_entry.fieldByName(QStringLiteral("Abgerechnet")).setValue(0);
    const QString eigener = m_dm.EigeneMitarbeiterId();
    if (!eigener.isEmpty() && m_dm.Mitarbeiter()
                                  .lookup(QStringLiteral("Mitarbeiter_ID"), {eigener}, QStringLiteral("Mitarbeiter_ID"))
                                  .isValid())
        m_entry.fieldByName(QStringLiteral("Mitarbeiter_ID")).setValue(eigener);
    m_startStandort = m_dm.Standort();
    m_startId = 0;
    showEntry();
    m_belegNrAbrechnung->setEnabled(false);
    m_abgerechnet->setEnabled(false);
    m_belegNr->setEnabled(true);
}

// ---------------------------------------------------------------- input

void TFORM_AZN::quickEntry(const QString& part, const QString& text)
{
    beginEdit();
    if (!editing())
        return;
    const int standort = m_entry.fieldByName(QStringLiteral("Standort_ID")).asInteger();
    const auto single = [this](Dataset& list, const char* field, const char* key) {
        setField(field, list.recordCount() == 1 ? list.rowValue(0, list.fieldByName(QLatin1String(key)))
                                                : QVariant(QString()));
    };
    if (part == QLatin1String("Mitarbeiter")) {
        Dataset& staff = m_dm.Mitarbeiter();
        m_dm.SuchFilterSetzen(staff, text, QStringLiteral("Name_1"), QStringLiteral("Name_2"),
                              m_dm.IstAdmin() ? QString() : QStringLiteral("Mitarbeiter_ID"),
                              m_dm.EigeneMitarbeiterId(), 1, true, false);
        single(staff, "Mitarbeiter_ID", "Mitarbeiter_ID");
    } else if (part == QLatin1String("Bereich")) {
        setField("Leistungs_ID", QString());
        setField("Projekt_ID", QString());
        const QVariant bereich =
            m_dm.Bereiche().lookup(QStringLiteral("Matchcode"), {text}, QStringLiteral("Bereich_ID"));
        const bool found = !text.isEmpty() && bereich.isValid();
        setField("Bereich_ID", found ? bereich.toString() : QString());
        if (found)
            areaChosen(bereich.toString());
        for (const char* p : {"Leistung", "Projekt"}) {
            m_quick.value(QLatin1String(p))->setEnabled(found);
            m_pickers.value(QLatin1String(p))->setEnabled(found);
        }
    } else if (part == QLatin1String("Leistung")) {
        const QVariant leistung =
            m_dm.BereichLeistungen().lookup(QStringLiteral("MatchCode"), {text}, QStringLiteral("Leistungs_ID"));
        setField("Leistungs_ID", !text.isEmpty() && leistung.isValid() ? leistung.toString() : QString());
    } else if (part == QLatin1String("Projekt")) {
        Dataset& kurse = m_dm.BereichProjekte();
        m_dm.SuchFilterSetzen(kurse, text, QStringLiteral("Projekt_Bezeichnung"), QStringLiteral("Matchcode"),
                              QStringLiteral("Bereich_ID"), fieldText("Bereich_ID"), 1, false, true);
        single(kurse, "Projekt_ID", "Projekt_ID");
    } else if (part == QLatin1String("Kunde")) {
        m_dm.SuchFilterSetzen(*m_kunden, text, QStringLiteral("Kunde"), QStringLiteral("Kunden_ID"),
                              QStringLiteral("StandortID"), QString::number(standort), 3, false, true);
        const int matches = m_kunden->recordCount();
        if (matches == 0) {
            m_kundenListe->hide();
            const QString neu = AznKundenIdAusNummer(text);
            if (neu.isEmpty())
                m_quick.value(part)->clear();
            setField("Kunden_ID", neu);
        } else if (matches == 1) {
            single(*m_kunden, "Kunden_ID", "Kunden_ID");
            m_kundenListe->hide();
            m_pickers.value(part)->setCurrentIndex(0);
            m_pickers.value(part)->setFocus();
        } else {
            setField("Kunden_ID", QString());
            kundenListeZeigen();
        }
    } else if (part == QLatin1String("Geraet")) {
        Dataset& geraete = m_dm.Geraete();
        m_dm.SuchFilterSetzen(geraete, text, QStringLiteral("Geraete_Bezeichnung"), QStringLiteral("Geraete_SerienNr"),
                              QStringLiteral("Bezug_ID"), QString::number(m_dm.Standort()), 3, false, false);
        single(geraete, "Geraete_ID", "Geraete_ID");
    }
    showNames();
}

void TFORM_AZN::areaChosen(const QString& bereichId)
{
    m_dm.BereichAuswahlLaden(bereichId);
    m_dm.SuchFilterSetzen(m_dm.BereichProjekte(), {}, {}, {}, QStringLiteral("Bereich_ID"), bereichId, 1, false, true);
}

void TFORM_AZN::picked(const QString& part)
{
    beginEdit();
    if (!editing())
        return;
    const EditorPart& p = editorPart(part);
    QComboBox* picker = m_pickers.value(part);
    const QString key = AznPickKey(picker, p.listKey);
    if (part == QLatin1String("Standort")) {
        StandortWechseln(key.toInt());
        return;
    }
    setField(p.field, key);
    if (part == QLatin1String("Kunde")) {
        picker->setMaxVisibleItems(30);
        m_kundenListe->hide();
    } else if (part == QLatin1String("Bereich")) {
        setField("Leistungs_ID", QString());
        setField("Projekt_ID", QString());
        areaChosen(key);
        for (const char* dependent : {"Leistung", "Projekt"}) {
            m_quick.value(QLatin1String(dependent))->setEnabled(true);
            m_pickers.value(QLatin1String(dependent))->setEnabled(true);
        }
        if (!m_quick.value(part)->hasFocus())
            m_quick.value(part)->setText(
                m_dm.Bereiche().lookup(QStringLiteral("Bereich_ID"), {key}, QStringLiteral("Matchcode")).toString());
    } else if (part == QLatin1String("Leistung")) {
        Dataset& leistungen = m_dm.BereichLeistungen();
        const int row = picker->currentIndex();
        if (row >= 0) {
            const int vorgabe =
                leistungen.rowValue(row, leistungen.fieldByName(QStringLiteral("AnzTN_Default1"))).toInt();
            setField("Anzahl_der_Teilnehmer", vorgabe);
            m_teilnehmer->setText(vorgabe == 0 ? QString() : QString::number(vorgabe));
            if (!m_quick.value(part)->hasFocus())
                m_quick.value(part)->setText(
                    leistungen.rowValue(row, leistungen.fieldByName(QStringLiteral("MatchCode"))).toString());
        }
    }
    showNames();
}

void TFORM_AZN::StandortWechseln(int standort)
{
    const int bisher = m_entry.fieldByName(QStringLiteral("Standort_ID")).asInteger();
    if (standort == bisher)
        return;
    if (m_entry.state() != DatasetState::Insert &&
        Dialogs().message(DlgType::Warning, {},
                          QStringLiteral("Soll der Standort wirklich geändert werden?\nDer Kunde muss dann neu "
                                         "eingegeben werden."),
                          DlgButton::Yes | DlgButton::No) != DlgButton::Yes) {
        showNames();
        m_quick.value(QStringLiteral("Kunde"))->setFocus();
        return;
    }
    setField("Standort_ID", standort);
    m_quick.value(QStringLiteral("Kunde"))->clear();
    m_dm.SuchFilterSetzen(*m_kunden, {}, {}, {}, QStringLiteral("StandortID"), QString::number(standort), 3, false,
                          true);
    setField("Kunden_ID", QString());
    showNames();
    m_quick.value(QStringLiteral("Kunde"))->setFocus();
}

void TFORM_AZN::memoChanged(QPlainTextEdit* memo, const char* field, const char* what, QLabel* counter)
{
    if (m_showing)
        return;
    QString text = memo->toPlainText();
    if (text == fieldText(field))
        return;
    beginEdit();
    if (!editing())
        return;
    if (text.length() > kMemoLength) {
        ShowWarning(QStringLiteral("Der Text für ") + QString::fromUtf8(what) +
                    QStringLiteral(" darf maximal 1000 Zeichen lang sein!"));
        text = text.left(kMemoLength);
        const QSignalBlocker quiet(memo);
        memo->setPlainText(text);
    }
    setField(field, text);
    counter->setText(QStringLiteral("Verbleibende Zeichen: ") + QString::number(kMemoLength - text.length()) + u' ');
}

// ---------------------------------------------------------------- saving

QString TFORM_AZN::VollstaendigkeitPruefen() const
{
    AznEingabe eingabe;
    eingabe.mitarbeiter = !fieldText("Mitarbeiter_ID").isEmpty();
    eingabe.bereich = !fieldText("Bereich_ID").isEmpty();
    eingabe.leistung = !fieldText("Leistungs_ID").isEmpty();
    eingabe.kundeNoetig = m_entry.fieldByName(QStringLiteral("Standort_ID")).asInteger() == m_dm.Standort();
    const QString kunde = fieldText("Kunden_ID");
    eingabe.kunde = (!kunde.isEmpty() && kunde != QLatin1String("0")) ||
                    m_quick.value(QStringLiteral("Kunde"))->text().length() >= 5;
    eingabe.beginn = m_beginn->time();
    eingabe.ende = m_ende->time();
    eingabe.endeMitternacht = m_ende->Zeit() >= 2400;
    return AznFehlendeAngaben(eingabe);
}

QString TFORM_AZN::AenderungenErmitteln()
{
    if (m_entry.state() != DatasetState::Edit)
        return {};
    QStringList changes;
    const auto changed = [this](const char* field) {
        const Field& f = m_entry.fieldByName(QLatin1String(field));
        return f.oldValue().toString() != f.value().toString();
    };
    const auto minute = [this](const char* field, int zeit) {
        return zeit != m_entry.fieldByName(QLatin1String(field)).asInteger();
    };
    const std::pair<const char*, const char*> parts[] = {{"Mitarbeiter", "Mitarbeiter_ID"}, {"Datum", "Datum"}};
    for (const auto& [name, field] : parts) {
        if (changed(field))
            changes << QString::fromUtf8(name);
    }
    if (minute("Zeit_Beginn", UhrzeitAlsZeit(m_beginn->time())))
        changes << QStringLiteral("Beginn");
    if (minute("Zeit_Ende", m_ende->Zeit()))
        changes << QStringLiteral("Ende");
    const std::pair<const char*, const char*> rest[] = {{"Bereich", "Bereich_ID"},
                                                        {"Leistung", "Leistungs_ID"},
                                                        {"Projekt", "Projekt_ID"},
                                                        {"Kunde", "Kunden_ID"},
                                                        {"Gerät", "Geraete_ID"},
                                                        {"Tätigkeit", "Taetigkeit"},
                                                        {"Bemerkung", "Bemerkung"},
                                                        {"BelegNr", "BelegNr"},
                                                        {"AbrechnungsbelegNr", "BelegNr_Abrechnung"},
                                                        {"Anfahrtpauschale", "Anfahrt_Pauschale"},
                                                        {"Abgerechnet", "Abgerechnet"},
                                                        {"Anz Teilnehmer", "Anzahl_der_Teilnehmer"},
                                                        {"Standort", "Standort_ID"}};
    for (const auto& [name, field] : rest) {
        if (changed(field))
            changes << QString::fromUtf8(name);
    }
    if (changes.isEmpty())
        m_entry.cancel();
    return changes.join(QStringLiteral(", "));
}

bool TFORM_AZN::EintragSpeichern()
{
    const bool bearbeitet = m_entry.state() == DatasetState::Edit;
    QString aenderungen;
    if (bearbeitet) {
        aenderungen = AenderungenErmitteln();
        if (aenderungen.isEmpty())
            return true;
    }
    if (!editing())
        return true;
    if (!m_dm.IstAdmin() && fieldText("Mitarbeiter_ID") != m_dm.EigeneMitarbeiterId()) {
        ShowWarning(QStringLiteral("Sie dürfen nur eigene AZN-Einträge speichern."));
        return false;
    }
    const QString fehlt = VollstaendigkeitPruefen();
    if (!fehlt.isEmpty()) {
        ShowWarning(QStringLiteral("Die Angaben sind unvollständig oder inkorrekt!\nBitte überprüfen:\n\n") + fehlt);
        return false;
    }
    if (!m_dm.UeberschneidungPruefen(UhrzeitAlsZeit(m_beginn->time()), m_ende->Zeit()) &&
        Dialogs().message(DlgType::Confirmation, QStringLiteral("Speichern bestätigen"),
                          QStringLiteral("Dieser Eintrag führt zu Überschneidungen mit anderen AZN-Einträgen für "
                                         "diesen Tag! Fortfahren?"),
                          DlgButton::Yes | DlgButton::No) != DlgButton::Yes)
        return false;
    setField("Taetigkeit", fieldText("Taetigkeit").trimmed());
    setField("Bemerkung", fieldText("Bemerkung").trimmed());
    const int beginn = UhrzeitAlsZeit(m_beginn->time());
    const int ende = m_ende->Zeit();
    if (!bearbeitet) {
        if (beginn != 0 || ende != 0) {
            setField("Zeit_Beginn", beginn);
            setField("Zeit_Ende", ende);
        }
        setField("Erfass_Datum", Session().serverNow());
    } else {
        if (beginn != m_entry.fieldByName(QStringLiteral("Zeit_Beginn")).asInteger())
            setField("Zeit_Beginn", beginn);
        if (ende != m_entry.fieldByName(QStringLiteral("Zeit_Ende")).asInteger())
            setField("Zeit_Ende", ende);
    }
    // A customer of "0" is none.
    const QString kunde = fieldText("Kunden_ID");
    if (kunde.isEmpty() || kunde == QLatin1String("0"))
        setField("Kunden_ID", QVariant());
    AznSpeicherAuftrag auftrag;
    auftrag.neu = !bearbeitet;
    auftrag.alterStandort = m_startStandort;
    auftrag.alteId = m_startId;
    auftrag.aenderungen = aenderungen;
    auftrag.benutzerId = Session().benutzerId;
    auftrag.jetzt = Session().serverNow();
    AznEintragSpeichern(Session().connection(), m_entry, auftrag);
    m_dm.SetSaved(true);
    m_dm.SetReselectId(m_entry.fieldByName(QStringLiteral("AZN_ID")).asInteger());
    return true;
}

bool TFORM_AZN::focusToFirst()
{
    // Leaving the control hands pending input to the entry; a control that keeps the focus (or a
    // read-only dialog) means there is nothing to save yet.
    m_kundenListe->hide();
    QLineEdit* first = m_quick.value(QStringLiteral("Mitarbeiter"));
    first->setFocus(Qt::OtherFocusReason);
    return first->isEnabled() && focusWidget() == first;
}

void TFORM_AZN::saveAndClose()
{
    if (!focusToFirst())
        return;
    bool saved = false;
    RunAtScreenBoundary([this, &saved] { saved = EintragSpeichern(); });
    if (saved)
        accept();
}

void TFORM_AZN::saveAndNew()
{
    if (!focusToFirst())
        return;
    bool saved = false;
    RunAtScreenBoundary([this, &saved] { saved = EintragSpeichern(); });
    if (saved)
        RunAtScreenBoundary([this] { NeuerEintrag(true); });
}

// ---------------------------------------------------------------- closing and keys

void TFORM_AZN::done(int result)
{
    RunAtScreenBoundary([this] {
        if (editing())
            m_entry.cancel();
        if (m_dm.Saved())
            m_dm.ListeLaden(m_dm.PagingOffset(), false);
        if (TFRAME_AZN_HF* frame = m_dm.Frame())
            frame->EintragWaehlen(m_dm.ReselectId());
        for (Dataset* list : {static_cast<Dataset*>(&m_dm.Bereiche()), static_cast<Dataset*>(&m_dm.Geraete()),
                              static_cast<Dataset*>(&m_dm.Kunden()), static_cast<Dataset*>(&m_dm.Mitarbeiter())})
            clearFilter(*list);
        m_dm.Verlauf().close();
    });
    QDialog::done(result);
}

void TFORM_AZN::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (m_kundenListe->isVisible()) {
            m_kundenListe->hide();
            return;
        }
        if (m_container->isEnabled() && TDM_AZN::SchliessenBestaetigen(event->key()))
            reject();
        return;
    }
    if (event->key() == Qt::Key_F5 && m_container->isEnabled()) {
        RunAtScreenBoundary([this] {
            for (Dataset* list : {static_cast<Dataset*>(&m_dm.Bereiche()), static_cast<Dataset*>(&m_dm.Geraete()),
                                  static_cast<Dataset*>(&m_dm.Kunden()), static_cast<Dataset*>(&m_dm.Leistungen()),
                                  static_cast<Dataset*>(&m_dm.Mitarbeiter()), static_cast<Dataset*>(&m_dm.Kurse())})
                list->refresh();
            m_kunden->cloneCursor(m_dm.Kunden());
            m_dm.BereichAuswahlLaden(fieldText("Bereich_ID"));
            showNames();
        });
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFORM_AZN::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_names.value(QStringLiteral("Kunde")))
            ShowPlain(fieldText("Kunden_ID"));
        else if (watched == m_names.value(QStringLiteral("Standort")))
            RunAtScreenBoundary([this] { KundenAktualisieren(); });
    }
    if (event->type() == QEvent::FocusIn && watched == m_pickers.value(QStringLiteral("Kunde")) &&
        m_kundenListe->isVisible()) {
        // Entered while the list is open: the list's customer is taken and the picker's own list shown.
        const int row = m_kundenListe->currentIndex().row();
        m_kundenListe->hide();
        if (row >= 0) {
            m_pickers.value(QStringLiteral("Kunde"))->setCurrentIndex(row);
            RunAtScreenBoundary([this] { picked(QStringLiteral("Kunde")); });
        }
        m_pickers.value(QStringLiteral("Kunde"))->showPopup();
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = keyEvent->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        const bool ctrl = keyEvent->modifiers().testFlag(Qt::ControlModifier);
        // A blank or a line break is no way to begin an activity.
        if (watched == m_taetigkeit && m_taetigkeit->toPlainText().isEmpty() &&
            (key == Qt::Key_Space || (enter && ctrl)))
            return true;
        if (auto* memo = qobject_cast<QPlainTextEdit*>(watched); enter && ctrl && memo) {
            memo->insertPlainText(QStringLiteral("\n"));
            return true;
        }
        if (enter) {
            focusNextChild();
            return true;
        }
        auto* picker = qobject_cast<QComboBox*>(watched);
        if (picker && key == Qt::Key_Delete &&
            (picker == m_pickers.value(QStringLiteral("Projekt")) ||
             picker == m_pickers.value(QStringLiteral("Geraet")))) {
            beginEdit();
            setField(picker == m_pickers.value(QStringLiteral("Projekt")) ? "Projekt_ID" : "Geraete_ID", QString());
            showNames();
            return true;
        }
        if (picker && (key == Qt::Key_Down || key == Qt::Key_Up)) {
            picker->showPopup();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
