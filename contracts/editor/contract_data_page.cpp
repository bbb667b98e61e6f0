/*
 * Binds the widgets of one editor page to the contract row in the shared ContractEditorData and
 * keeps widgets that depend on several fields in step. The constructor first fills or extends the
 * helper lists, then links the boxes to them. After that, changes arrive two ways: fieldChanged of
 * the row updates the charges and the prescription group, while picker and button signals run
 * checks that may put a value back. During such a restore the checks set m_data.filling, which
 * makes the handlers ignore the write. Edits stay in the row, and Refresh brings the whole page in
 * line with it.
 */
#include "contracts/editor/contract_data_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include <initializer_list>

#include "components/calendar/db_date_time_picker.h"
#include "contracts/editor/contract_editor_data.h"
#include "contracts/editor/editor_pickers.h"
#include "contracts/record/contract_costs.h"
#include "contracts/record/contract_values.h"
#include "contracts/terms/term_dialog.h"
#include "contracts/terms/term_dialog_rules.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/check_box_links.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/dataset_model.h"
#include "data/dataset/field_link.h"
#include "data/domain/prescription_kinds.h"
#include "data/session/global_lookup.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "ui_contract_data_page.h"

namespace {
// The term fields the term dialog edits on the unsaved contract.
const char* const kLaufzeitDialogFelder[] = {"GueltigAb",   "GueltigBis",  "istFertig",   "FertigDatum",
                                             "Laufzeit_ID", "Laufzeit_KI", "Laufzeit_VI", "Laufzeit_PB",
                                             "Laufzeit_PE", "Laufzeit_PG", "Laufzeit_PM", "Laufzeit_PK"};

// A drop-down on `field` of `row` whose entries come from `list` (key and shown text).
void linkListBox(QComboBox* box, Dataset* row, const char* field, Dataset& list, const char* key, const char* text,
                 QObject* owner)
{
    // Model and link take `owner` as their parent, so neither is deleted by hand. The list is only
    // pointed to and has to outlive both.
    auto* model = new DatasetModel(&list, owner);
    // The 0 and 1 passed to setListSource are positions in this column list, so key and text must
    // keep their order.
    model->setColumns({QLatin1String(key), QLatin1String(text)});
    (new FieldLink(box, row, QLatin1String(field), owner))->setListSource(model, 0, 1);
}

// Names one prescription entry. An empty id and the pseudo entry "Auswahl" both stand for no link
// and get a fixed text; otherwise the kind decides, and a kind that is no number reaches
// ServiceKindName as 0.
QString rezeptArtText(const QVariant& id, const QVariant& art)
{
    const QString key = id.toString().trimmed();
    if (key.isEmpty() || key == QLatin1String("Auswahl"))
        return QStringLiteral("--- mit keiner Verordnung verknüpft ---");
    return ServiceKindName(art.toInt());
}
} // namespace

// `data` is kept as a reference and must outlive the page. The two set-up calls come first because
// they add Beendigung_Am, AnzeigeText and RezeptArtInfo, which the list boxes further down name as
// key or text.
ContractDataPage::ContractDataPage(ContractEditorData& data, QWidget* parent)
    : QWidget(parent), m_data(data), m_ui(std::make_unique<Ui::ContractDataPage>())
{
    Ui::ContractDataPage& ui = *m_ui;
    ui.setupUi(this);
    setUpEndetMitVo();
    setUpVerordnungTexte();
    // Changes made while filling is set are the editor's own and are skipped, and a null field has
    // no name to decide by. Start, end and payment interval feed the charges; the prescription id
    // decides whether the group box can be used.
    connect(&m_data.vertrag, &Dataset::fieldChanged, this, [this](Field* field) {
        if (!field || m_data.filling)
            return;
        const QString name = field->fieldName();
        if (name == QLatin1String("GueltigAb") || name == QLatin1String("GueltigBis") ||
            name == QLatin1String("ZahlungsIntervall"))
            UpdateAktuelleForderungen();
        if (name == QLatin1String("Verordnung_ID"))
            UpdateVerordnungGroup();
    });

    // Vertragsabschluß
    new FieldLink(ui.DBText_Modellname_Anzeige, &m_data.vertrag, QStringLiteral("Modellname_Anzeige"), this);
    linkListBox(ui.DBLookupComboBox_Dienstleister, &m_data.vertrag, "Dienstleister_ID", m_data.anbieter,
                "Dienstleister_ID", "Dienstleister", this);
    SetUpEditorDatePicker(ui.DBDateTimePicker_Vertragsabschluss, &m_data.vertrag, "Vertragsabschluss");
    linkListBox(ui.DBLookupComboBox_Mitarbeiter, &m_data.vertrag, "Erfass_ID", m_data.mitarbeiter, "Mitarbeiter_ID",
                "Mitarbeiter", this);
    linkListBox(ui.DBLookupComboBox_DienstleisterKonto, &m_data.vertrag, "BK_ID_Dienstleister", m_data.dlKonten,
                "BK_ID", "Konto", this);

    // Verknüpfung mit Verordnung
    linkListBox(ui.DBLookupComboBox_Verordnung, &m_data.vertrag, "Verordnung_ID", m_data.verordnungen, "Rezept_ID",
                "RezeptArtInfo", this);
    new FieldLink(ui.DBText_Verordnung_GueltigAb, &m_data.vertrag, QStringLiteral("Verordnung_GueltigAb"), this);
    (new FieldLink(ui.DBCheckBox_Sofort, &m_data.vertrag, QStringLiteral("EndetMitVO"), this))->setCheckValues(1, 0);
    // Shares its field with the check box above. The check box stores 1, so this list has no entry
    // for 1; 0 is the value for neither of them.
    linkListBox(ui.DBLookupComboBox_EndetMitVO, &m_data.vertrag, "EndetMitVO", m_data.endetMitVo, "Beendigung_Am",
                "AnzeigeText", this);

    // Laufzeit
    SetUpEditorDatePicker(ui.DBDateTimePicker_GueltigAb, &m_data.vertrag, "GueltigAb");
    SetUpEditorDatePicker(ui.DBDateTimePicker_GueltigBis, &m_data.vertrag, "GueltigBis");

    // Zahlungsdaten
    if (TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance()) {
        // Both lists belong to the shared lookup module; if it has no instance, these two boxes
        // stay unlinked.
        linkListBox(ui.DBLookupComboBox_Zahlweise, &m_data.vertrag, "ZahlungsIntervall",
                    lookup->ClientDataSet_Vertrag_Zahlungsintervall(), "IntervallWertJetzt", "IntervallBez", this);
        linkListBox(ui.DBLookupComboBox_AbrechnenAm, &m_data.vertrag, "Abrechnung_Am",
                    lookup->ClientDataSet_Vertrag_AbrechnenAm(), "Abrechnung_Am", "AnzeigeText", this);
    }
    // The four kinds act as one choice: ticking stores the kind, unticking the ticked one stores 0.
    for (auto [box, art] :
         {std::pair{ui.DBCheckBox_Barzahler, zaBar}, std::pair{ui.DBCheckBox_Lastschrift, zaLastschrift},
          std::pair{ui.DBCheckBox_Rechnung, zaRechnung}, std::pair{ui.DBCheckBox_Kreditkarte, zaKreditkarte}})
        (new FieldLink(box, &m_data.vertrag, QStringLiteral("ZahlungsArt"), this))->setCheckValues(art, zaKeine);
    linkListBox(ui.DBLookupComboBox_Konto, &m_data.vertrag, "BK_ID", m_data.konten, "BK_ID", "Konto", this);
    SetUpEditorDatePicker(ui.DBDateTimePicker_LastschriftVon, &m_data.vertrag, "LastschriftVon");
    SetUpEditorDatePicker(ui.DBDateTimePicker_LastschriftBis, &m_data.vertrag, "LastschriftBis");

    connect(ui.Button_Laufzeit, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { (void)EditLaufzeit(); }); });
    // clicked comes from the user's action and not from setting the box in code, so Refresh cannot
    // set off the toggle. The box has no FieldLink because ToggleLastschrift has to change the
    // mandate dates together with it.
    connect(ui.DBCheckBox_LastschriftErteilt, &QCheckBox::clicked, this,
            [this] { RunAtScreenBoundary([this] { ToggleLastschrift(); }); });
    connect(ui.DBDateTimePicker_GueltigAb, &TZorvDevDbDateTimePicker::OnChange, this,
            [this] { RunAtScreenBoundary([this] { CheckGueltigAb(); }); });
    connect(ui.DBDateTimePicker_GueltigBis, &TZorvDevDbDateTimePicker::OnChange, this,
            [this] { RunAtScreenBoundary([this] { CheckGueltigBis(); }); });
}

// Defined here because unique_ptr needs the complete Ui class to delete it, and the header only
// declares that class.
ContractDataPage::~ContractDataPage() = default;

// Builds the in-memory list of days for EndetMitVO. The stored value is one higher than the day
// shown: 0 shows " ---", 2 shows " 01." and 32 shows " 31.".
void ContractDataPage::setUpEndetMitVo()
{
    Dataset& endetMitVo = m_data.endetMitVo;
    endetMitVo.addField(QStringLiteral("Beendigung_Am"), FieldType::Integer);
    endetMitVo.addField(QStringLiteral("AnzeigeText"), FieldType::String, 10);
    // The frame marks this list read-only before it builds the pages, so the lock is lifted for
    // filling and put back at the end.
    endetMitVo.setReadOnly(false);
    endetMitVo.createDataSet();
    // Runs through 0, 2, 3 and so on up to 32. The value 1 is left out because DBCheckBox_Sofort
    // stores it in the same field.
    for (int value = 0; value <= 32; value = value == 0 ? 2 : value + 1) {
        endetMitVo.append();
        endetMitVo.fieldByName(QStringLiteral("Beendigung_Am")).setValue(value);
        endetMitVo.fieldByName(QStringLiteral("AnzeigeText"))
            .setValue(value == 0 ? QStringLiteral(" ---") : QString::asprintf(" %2.2d.", value - 1));
        endetMitVo.post();
    }
    endetMitVo.first();
    endetMitVo.setReadOnly(true);
}

void ContractDataPage::setUpVerordnungTexte()
{
    // Prescription list texts: the kind when closed, with dates and remaining units when dropped down.
    m_data.verordnungen.addField(QStringLiteral("RezeptArt"), FieldType::String, 60, FieldKind::Calculated);
    m_data.verordnungen.addField(QStringLiteral("RezeptArtInfo"), FieldType::String, 120, FieldKind::Calculated);
    // Computes both texts from the row's own columns. A kind "X" valid from 01.02.2025 to
    // 31.03.2025 with VRE 12 gives "X 01.02.2025 - 31.03.2025 VRE: 12". If either date is missing
    // the whole range is dropped, a missing VRE drops only its own part, and the pseudo entry
    // keeps just its fixed text.
    m_data.verordnungen.OnCalcFields = [](Dataset& row) {
        const QString art = rezeptArtText(row.fieldByName(QStringLiteral("Rezept_ID")).value(),
                                          row.fieldByName(QStringLiteral("RezeptArtID")).value());
        row.fieldByName(QStringLiteral("RezeptArt")).setValue(art);
        QString info = art;
        const Field& id = row.fieldByName(QStringLiteral("Rezept_ID"));
        if (id.asString() != QLatin1String("Auswahl")) {
            const Field& ab = row.fieldByName(QStringLiteral("GueltigAb"));
            const Field& bis = row.fieldByName(QStringLiteral("GueltigBis"));
            if (!ab.isNull() && !bis.isNull())
                info += u' ' + ab.asDate().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ") +
                        bis.asDate().toString(QStringLiteral("dd.MM.yyyy"));
            if (!row.fieldByName(QStringLiteral("VRE")).isNull())
                info += QStringLiteral(" VRE: ") + row.fieldByName(QStringLiteral("VRE")).asString();
        }
        row.fieldByName(QStringLiteral("RezeptArtInfo")).setValue(info);
    };
}

void ContractDataPage::Refresh()
{
    if (!m_data.vertrag.active() || m_data.vertrag.isEmpty())
        return;
    const int status = m_data.vertrag.fieldByName(QStringLiteral("istFertig")).asInteger();
    // A running contract counts as active only with a start date: green with one, dark red
    // without. A status other than the three tested below keeps the normal text colour.
    const bool aktiv = !m_data.vertrag.fieldByName(QStringLiteral("GueltigAb")).isNull();
    QColor farbe = palette().color(QPalette::WindowText);
    if (status == vsLaeuft)
        farbe = aktiv ? QColor(Qt::darkGreen) : QColor(0x80, 0, 0);
    else if (status == vsAbgelaufen)
        farbe = QColor(0x80, 0, 0);
    else if (status == vsPausiert)
        farbe = QColor(0x80, 0, 0x80);
    Ui::ContractDataPage& ui = *m_ui;
    ui.DBTextStatus->setText(m_data.vertrag.fieldByName(QStringLiteral("Laufzeit_Text")).asString());
    QPalette p = ui.DBTextStatus->palette();
    p.setColor(QPalette::WindowText, farbe);
    ui.DBTextStatus->setPalette(p);
    // The provider can be changed only as long as no invoice covers any day of the contract.
    ui.DBLookupComboBox_Dienstleister->setEnabled(!m_data.abgerechnetBis.isValid());
    // The accounts, the mandate and the claims from the prices need the money right.
    for (QWidget* geld : std::initializer_list<QWidget*>{
             ui.Label_Verwaltung_DienstleisterKonto, ui.DBLookupComboBox_DienstleisterKonto, ui.Label_Verwaltung_Konto,
             ui.DBLookupComboBox_Konto, ui.Label_Verwaltung_Einzugsermaechtigung, ui.DBCheckBox_LastschriftErteilt,
             ui.Label_Verwaltung_LastschriftVon, ui.DBDateTimePicker_LastschriftVon, ui.Label_Verwaltung_LastschriftBis,
             ui.DBDateTimePicker_LastschriftBis, ui.GroupBox_Verwaltung_Forderungen})
        geld->setVisible(m_data.geld);
    // The mandate's dates can be edited only while the mandate is given; ToggleLastschrift clears
    // both when it is withdrawn.
    const bool erteilt = m_data.vertrag.fieldByName(QStringLiteral("LastschriftErteilt")).asInteger() == 1;
    SetDBCheckBoxSilently(ui.DBCheckBox_LastschriftErteilt, erteilt);
    ui.DBDateTimePicker_LastschriftVon->setEnabled(erteilt);
    ui.DBDateTimePicker_LastschriftBis->setEnabled(erteilt);
    updateLaufzeitControls();
    UpdateVerordnungGroup();
    UpdateAktuelleForderungen();
}

// The start is open only for a running contract, and it is locked once it is set and invoices
// cover days; an empty start stays open even then. The end needs a start first. For any other
// status both pickers are locked, which leaves the term dialog as this page's way to change the
// dates.
void ContractDataPage::updateLaufzeitControls()
{
    const int status = m_data.vertrag.fieldByName(QStringLiteral("istFertig")).asInteger();
    const bool ab = !m_data.vertrag.fieldByName(QStringLiteral("GueltigAb")).isNull();
    m_ui->DBDateTimePicker_GueltigAb->setEnabled(status == vsLaeuft && !(ab && m_data.abgerechnetBis.isValid()));
    m_ui->DBDateTimePicker_GueltigBis->setEnabled(ab && status == vsLaeuft);
}

void ContractDataPage::UpdateVerordnungGroup()
{
    if (!m_data.vertrag.active() || m_data.vertrag.isEmpty())
        return;
    const QString id = m_data.vertrag.fieldByName(QStringLiteral("Verordnung_ID")).asString().trimmed();
    const bool verknuepft = !id.isEmpty() && id != QLatin1String("Auswahl");
    // Without a linked prescription an old EndetMitVO value has nothing to refer to and goes back
    // to 0. This happens only in a row already being edited and not being filled, because merely
    // showing a contract must not change it.
    if (!verknuepft && IsEditing(m_data.vertrag) && !m_data.filling &&
        m_data.vertrag.fieldByName(QStringLiteral("EndetMitVO")).asInteger() != 0)
        m_data.vertrag.fieldByName(QStringLiteral("EndetMitVO")).setValue(0);
    m_ui->GroupBox_EndetMitVO->setEnabled(verknuepft);
}

void ContractDataPage::ToggleLastschrift()
{
    if (!m_data.vertrag.active() || m_data.vertrag.isEmpty() || !m_data.geld)
        return;
    // Starting the edit also runs the frame's AfterEdit handler, which reports the change to the
    // card.
    if (!IsEditing(m_data.vertrag))
        m_data.vertrag.edit();
    Field& erteilt = m_data.vertrag.fieldByName(QStringLiteral("LastschriftErteilt"));
    if (erteilt.asInteger() == 1) {
        erteilt.setValue(0);
        m_data.vertrag.fieldByName(QStringLiteral("LastschriftVon")).clear();
        m_data.vertrag.fieldByName(QStringLiteral("LastschriftBis")).clear();
    } else {
        // A new mandate begins with the contract's start, and stays without a begin if the
        // contract has none yet.
        erteilt.setValue(1);
        m_data.vertrag.fieldByName(QStringLiteral("LastschriftVon"))
            .setValue(m_data.vertrag.fieldByName(QStringLiteral("GueltigAb")).value());
    }
    Refresh();
}

// Runs after the start picker has changed. The check reads the new start from the row, so a
// refused date is undone by writing oldValue back.
void ContractDataPage::CheckGueltigAb()
{
    if (m_data.filling || !m_data.vertrag.active() || !IsEditing(m_data.vertrag))
        return;
    LaufzeitWerte werte;
    werte.gueltigAb = m_data.vertrag.fieldByName(QStringLiteral("GueltigAb")).asDate();
    werte.gueltigBis = m_data.vertrag.fieldByName(QStringLiteral("GueltigBis")).asDate();
    const QString fehler = PruefeGueltigAb(werte);
    if (!fehler.isEmpty()) {
        ShowError(fehler);
        // Set only for the write-back: the fieldChanged handlers and this check then ignore it
        // instead of taking the restored date for a new entry. It ends with this block.
        const ScopedValue filling(m_data.filling, true);
        Field& ab = m_data.vertrag.fieldByName(QStringLiteral("GueltigAb"));
        ab.setValue(ab.oldValue());
    }
    updateLaufzeitControls();
}

void ContractDataPage::CheckGueltigBis()
{
    if (m_data.filling || !m_data.vertrag.active() || !IsEditing(m_data.vertrag))
        return;
    Field& bis = m_data.vertrag.fieldByName(QStringLiteral("GueltigBis"));
    if (bis.isNull())
        return;
    LaufzeitWerte werte;
    werte.gueltigAb = m_data.vertrag.fieldByName(QStringLiteral("GueltigAb")).asDate();
    werte.gueltigBis = bis.asDate();
    werte.kuendigung = m_data.vertrag.fieldByName(QStringLiteral("Laufzeit_KI")).asString();
    const QDate heute = m_data.workstationToday();
    // The check answers with an error, which puts the old end back at once, or with a warning,
    // which leaves the choice to the user: OK keeps the new end, any other answer restores the old
    // one.
    const GueltigBisPruefung pruefung = PruefeGueltigBis(werte, m_data.abgerechnetBis, heute);
    // Held until the method returns, so that a picker signal during the message or the restore
    // stops at the guard above, and the status written below is not handled as user input.
    const ScopedValue filling(m_data.filling, true);
    if (!pruefung.fehler.isEmpty()) {
        ShowError(pruefung.fehler);
        bis.setValue(bis.oldValue());
    } else if (!pruefung.warnung.isEmpty() && Dialogs().message(DlgType::Information, {}, pruefung.warnung,
                                                                DlgButton::Ok | DlgButton::Cancel) != DlgButton::Ok) {
        bis.setValue(bis.oldValue());
    }
    // Looks at the end that is left after a possible restore, which may be empty. An end before
    // today finishes the contract at once: on 15.03. an end of 14.03. does so, an end of 15.03.
    // does not. FertigDatum becomes today, not the end date, and the new status locks both
    // pickers.
    if (!bis.isNull() && bis.asDate() < heute) {
        m_data.vertrag.fieldByName(QStringLiteral("istFertig")).setValue(vsAbgelaufen);
        m_data.vertrag.fieldByName(QStringLiteral("FertigDatum")).setValue(heute.startOfDay());
    }
    updateLaufzeitControls();
}

bool ContractDataPage::EditLaufzeit()
{
    if (!m_data.vertrag.active() || m_data.vertrag.isEmpty())
        return false;
    TFORM_DLG_VERTRAG_LAUFZEIT dialog(this);
    dialog.setWindowTitle(m_ui->Button_Laufzeit->toolTip());
    dialog.SetLoadStored(false);
    dialog.InitLaufzeit(m_data.vertragId, m_data.standortId, m_data.abgerechnetBis);
    // The row may hold unsaved changes, so the dialog is given the row itself to start from.
    // Leaving the dialog without accepting copies nothing back.
    dialog.TakeValues(m_data.vertrag);
    if (dialog.ShowModal() != QDialog::Accepted)
        return false;
    if (!IsEditing(m_data.vertrag))
        m_data.vertrag.edit();
    const Dataset& row = dialog.ADOQueryLaufzeit();
    // Copies each listed field that the dialog's row has. filling is not set here, so tab caption
    // and charges follow these writes, and on saving writeLaufzeitRow finds the changed values and
    // adds a run-time row.
    for (const char* name : kLaufzeitDialogFelder) {
        if (const Field* field = row.findField(QLatin1String(name)))
            m_data.vertrag.fieldByName(QLatin1String(name)).setValue(field->value());
    }
    Refresh();
    return true;
}

void ContractDataPage::UpdateAktuelleForderungen()
{
    // Only the shown page needs the server's date.
    const auto* pages = qobject_cast<const QStackedWidget*>(parentWidget());
    if (!m_data.vertrag.active() || m_data.vertrag.isEmpty() || !pages || pages->currentWidget() != this)
        return;
    Ui::ContractDataPage& ui = *m_ui;
    const QDate gueltigAb = m_data.vertrag.fieldByName(QStringLiteral("GueltigAb")).asDate();
    const QDate gueltigBis = m_data.vertrag.fieldByName(QStringLiteral("GueltigBis")).asDate();
    const int intervall = m_data.vertrag.fieldByName(QStringLiteral("ZahlungsIntervall")).asInteger();
    QString meldung;
    if (!gueltigAb.isValid())
        meldung = QStringLiteral("Der Vertrag ist\r\nnicht aktiv");
    else if (intervall == 0)
        meldung = QStringLiteral("Bitte eine\r\nZahlweise auswählen");
    else if (!m_data.kosten.active())
        meldung = QString();
    else if (IsEditing(m_data.kosten))
        meldung = QStringLiteral("Die Kosten werden\r\ngerade bearbeitet");
    // Has to stay the opposite of the conditions above. A flag of its own is needed because closed
    // costs hide the figures without giving a message text.
    const bool zeigen = gueltigAb.isValid() && intervall != 0 && m_data.kosten.active() && !IsEditing(m_data.kosten);
    ui.LabelIntervallKostenMSG->setVisible(!zeigen);
    ui.LabelIntervallKostenMSG->setText(meldung);
    ui.Widget_Verwaltung_Forderungen->setVisible(zeigen);
    if (!zeigen)
        return;
    const QDate heute = Session().serverDate();
    // The open period begins on the day after the last invoiced one, or at the contract's start if
    // that is later. Invoiced up to 31.03., a contract from 01.01. gives 01.04., and one from
    // 01.05. gives 01.05.
    QDate start = m_data.abgerechnetBis.isValid() && gueltigAb <= m_data.abgerechnetBis
                      ? m_data.abgerechnetBis.addDays(1)
                      : gueltigAb;
    // The period shown is the one containing today, or the first one if the start is still to
    // come.
    const QDate bezug = std::max(heute, start);
    QDate ende;
    const int art = intervall % 10;
    // Intervals ending in 6, 7 or 8 are counted from the contract's start, so the end moves on
    // period by period until it reaches the reference day. For 7, a first end of 14.01. and a
    // reference day of 30.01. give 28.01. and then 11.02., where the loop stops. For 6,
    // KostenIntervalEnd is asked again from the day after the last end.
    if (art == 6 || art == 7 || art == 8) {
        ende = KostenIntervalEnd(10 + art, gueltigAb);
        while (bezug > ende)
            ende = art == 6 ? KostenIntervalEnd(16, ende.addDays(1)) : ende.addDays(art == 7 ? 14 : 28);
    } else {
        // Other intervals take their end directly from the reference day.
        ende = KostenIntervalEnd(intervall, bezug);
    }
    Money betrag;
    try {
        betrag = CalcVertragsKosten(m_data.kosten, start, ende, gueltigAb, gueltigBis).rounded();
    } catch (const DataError& e) {
        // The error text takes the place of the figures instead of opening a message box, because
        // this method also runs on single field changes.
        ui.Widget_Verwaltung_Forderungen->setVisible(false);
        ui.LabelIntervallKostenMSG->setVisible(true);
        ui.LabelIntervallKostenMSG->setText(e.message());
        return;
    }
    const QString format = QStringLiteral("dd.MM.yyyy");
    ui.LabelIntervallKostenAb->setText(start.toString(format));
    ui.LabelIntervallKostenBis->setText(ende < start ? QStringLiteral(" - ") : ende.toString(format));
    ui.LabelIntervallKosten->setText(betrag.cents() == 0 ? QStringLiteral(" - ")
                                                         : betrag.format(QStringLiteral("#0.00 EUR")));
}
