// The page "Verwaltung": conclusion, prescription link, term, payment data and current charges.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include "components/calendar/db_date_time_picker.h"
#include "contracts/editor/contract_editor_frame.h"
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
#include "ui_contract_editor_frame.h"

namespace {
// The term fields the term dialog edits on the unsaved contract.
const char* const kLaufzeitDialogFelder[] = {"GueltigAb",   "GueltigBis",  "istFertig",   "FertigDatum",
                                             "Laufzeit_ID", "Laufzeit_KI", "Laufzeit_VI", "Laufzeit_PB",
                                             "Laufzeit_PE", "Laufzeit_PG", "Laufzeit_PM", "Laufzeit_PK"};

// A drop-down on `field` of `row` whose entries come from `list` (key and shown text).
void linkListBox(QComboBox* box, Dataset* row, const char* field, Dataset& list, const char* key, const char* text,
                 QObject* owner)
{
    auto* model = new DatasetModel(&list, owner);
    model->setColumns({QLatin1String(key), QLatin1String(text)});
    (new FieldLink(box, row, QLatin1String(field), owner))->setListSource(model, 0, 1);
}

QString rezeptArtText(const QVariant& id, const QVariant& art)
{
    const QString key = id.toString().trimmed();
    if (key.isEmpty() || key == QLatin1String("Auswahl"))
        return QStringLiteral("--- mit keiner Verordnung verknüpft ---");
    return ServiceKindName(art.toInt());
}
} // namespace

QWidget* TFRAME_Vertrag_Default::buildVerwaltungPage()
{
    auto* page = new QWidget(m_ui->PageControl_Vertrag);
    Ui::ContractDataPage& ui = *m_verwaltungUi;
    ui.setupUi(page);
    setUpVerordnungTexte();

    // Vertragsabschluß
    new FieldLink(ui.DBText_Modellname_Anzeige, &m_vertrag, QStringLiteral("Modellname_Anzeige"), this);
    linkListBox(ui.DBLookupComboBox_Dienstleister, &m_vertrag, "Dienstleister_ID", m_anbieter, "Dienstleister_ID",
                "Dienstleister", this);
    SetUpEditorDatePicker(ui.DBDateTimePicker_Vertragsabschluss, &m_vertrag, "Vertragsabschluss");
    linkListBox(ui.DBLookupComboBox_Mitarbeiter, &m_vertrag, "Erfass_ID", m_mitarbeiter, "Mitarbeiter_ID",
                "Mitarbeiter", this);
    linkListBox(ui.DBLookupComboBox_DienstleisterKonto, &m_vertrag, "BK_ID_Dienstleister", m_dlKonten, "BK_ID", "Konto",
                this);

    // Verknüpfung mit Verordnung
    linkListBox(ui.DBLookupComboBox_Verordnung, &m_vertrag, "Verordnung_ID", m_verordnungen, "Rezept_ID",
                "RezeptArtInfo", this);
    new FieldLink(ui.DBText_Verordnung_GueltigAb, &m_vertrag, QStringLiteral("Verordnung_GueltigAb"), this);
    (new FieldLink(ui.DBCheckBox_Sofort, &m_vertrag, QStringLiteral("EndetMitVO"), this))->setCheckValues(1, 0);
    linkListBox(ui.DBLookupComboBox_EndetMitVO, &m_vertrag, "EndetMitVO", m_endetMitVo, "Beendigung_Am", "AnzeigeText",
                this);

    // Laufzeit
    SetUpEditorDatePicker(ui.DBDateTimePicker_GueltigAb, &m_vertrag, "GueltigAb");
    SetUpEditorDatePicker(ui.DBDateTimePicker_GueltigBis, &m_vertrag, "GueltigBis");

    // Zahlungsdaten
    if (TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance()) {
        linkListBox(ui.DBLookupComboBox_Zahlweise, &m_vertrag, "ZahlungsIntervall",
                    lookup->ClientDataSet_Vertrag_Zahlungsintervall(), "IntervallWertJetzt", "IntervallBez", this);
        linkListBox(ui.DBLookupComboBox_AbrechnenAm, &m_vertrag, "Abrechnung_Am",
                    lookup->ClientDataSet_Vertrag_AbrechnenAm(), "Abrechnung_Am", "AnzeigeText", this);
    }
    // The four kinds act as one choice: ticking stores the kind, unticking the ticked one stores 0.
    for (auto [box, art] :
         {std::pair{ui.DBCheckBox_Barzahler, zaBar}, std::pair{ui.DBCheckBox_Lastschrift, zaLastschrift},
          std::pair{ui.DBCheckBox_Rechnung, zaRechnung}, std::pair{ui.DBCheckBox_Kreditkarte, zaKreditkarte}})
        (new FieldLink(box, &m_vertrag, QStringLiteral("ZahlungsArt"), this))->setCheckValues(art, zaKeine);
    linkListBox(ui.DBLookupComboBox_Konto, &m_vertrag, "BK_ID", m_konten, "BK_ID", "Konto", this);
    SetUpEditorDatePicker(ui.DBDateTimePicker_LastschriftVon, &m_vertrag, "LastschriftVon");
    SetUpEditorDatePicker(ui.DBDateTimePicker_LastschriftBis, &m_vertrag, "LastschriftBis");

    connect(ui.Button_Laufzeit, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { (void)EditLaufzeit(); }); });
    connect(ui.DBCheckBox_LastschriftErteilt, &QCheckBox::clicked, this,
            [this] { RunAtScreenBoundary([this] { ToggleLastschrift(); }); });
    connect(ui.DBDateTimePicker_GueltigAb, &TZorvDevDbDateTimePicker::OnChange, this,
            [this] { RunAtScreenBoundary([this] { CheckGueltigAb(); }); });
    connect(ui.DBDateTimePicker_GueltigBis, &TZorvDevDbDateTimePicker::OnChange, this,
            [this] { RunAtScreenBoundary([this] { CheckGueltigBis(); }); });
    return page;
}

void TFRAME_Vertrag_Default::setUpVerordnungTexte()
{
    // Prescription list texts: the kind when closed, with dates and remaining units when dropped down.
    m_verordnungen.addField(QStringLiteral("RezeptArt"), FieldType::String, 60, FieldKind::Calculated);
    m_verordnungen.addField(QStringLiteral("RezeptArtInfo"), FieldType::String, 120, FieldKind::Calculated);
    m_verordnungen.OnCalcFields = [](Dataset& row) {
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

void TFRAME_Vertrag_Default::refreshVerwaltung()
{
    if (!m_vertrag.active() || m_vertrag.isEmpty())
        return;
    const int status = m_vertrag.fieldByName(QStringLiteral("istFertig")).asInteger();
    const bool aktiv = !m_vertrag.fieldByName(QStringLiteral("GueltigAb")).isNull();
    QColor farbe = palette().color(QPalette::WindowText);
    if (status == vsLaeuft)
        farbe = aktiv ? QColor(Qt::darkGreen) : QColor(0x80, 0, 0);
    else if (status == vsAbgelaufen)
        farbe = QColor(0x80, 0, 0);
    else if (status == vsPausiert)
        farbe = QColor(0x80, 0, 0x80);
    Ui::ContractDataPage& ui = *m_verwaltungUi;
    ui.DBTextStatus->setText(m_vertrag.fieldByName(QStringLiteral("Laufzeit_Text")).asString());
    QPalette p = ui.DBTextStatus->palette();
    p.setColor(QPalette::WindowText, farbe);
    ui.DBTextStatus->setPalette(p);
    ui.DBLookupComboBox_Dienstleister->setEnabled(!m_abgerechnetBis.isValid());
    const bool erteilt = m_vertrag.fieldByName(QStringLiteral("LastschriftErteilt")).asInteger() == 1;
    SetDBCheckBoxSilently(ui.DBCheckBox_LastschriftErteilt, erteilt);
    ui.DBDateTimePicker_LastschriftVon->setEnabled(erteilt);
    ui.DBDateTimePicker_LastschriftBis->setEnabled(erteilt);
    updateLaufzeitControls();
    updateVerordnungGroup();
    UpdateAktuelleForderungen();
}

void TFRAME_Vertrag_Default::updateLaufzeitControls()
{
    const int status = m_vertrag.fieldByName(QStringLiteral("istFertig")).asInteger();
    const bool ab = !m_vertrag.fieldByName(QStringLiteral("GueltigAb")).isNull();
    m_verwaltungUi->DBDateTimePicker_GueltigAb->setEnabled(status == vsLaeuft && !(ab && m_abgerechnetBis.isValid()));
    m_verwaltungUi->DBDateTimePicker_GueltigBis->setEnabled(ab && status == vsLaeuft);
}

void TFRAME_Vertrag_Default::updateVerordnungGroup()
{
    if (!m_vertrag.active() || m_vertrag.isEmpty())
        return;
    const QString id = m_vertrag.fieldByName(QStringLiteral("Verordnung_ID")).asString().trimmed();
    const bool verknuepft = !id.isEmpty() && id != QLatin1String("Auswahl");
    if (!verknuepft && IsEditing(m_vertrag) && !m_filling &&
        m_vertrag.fieldByName(QStringLiteral("EndetMitVO")).asInteger() != 0)
        m_vertrag.fieldByName(QStringLiteral("EndetMitVO")).setValue(0);
    m_verwaltungUi->GroupBox_EndetMitVO->setEnabled(verknuepft);
}

void TFRAME_Vertrag_Default::ToggleLastschrift()
{
    if (!m_vertrag.active() || m_vertrag.isEmpty())
        return;
    if (!IsEditing(m_vertrag))
        m_vertrag.edit();
    Field& erteilt = m_vertrag.fieldByName(QStringLiteral("LastschriftErteilt"));
    if (erteilt.asInteger() == 1) {
        erteilt.setValue(0);
        m_vertrag.fieldByName(QStringLiteral("LastschriftVon")).clear();
        m_vertrag.fieldByName(QStringLiteral("LastschriftBis")).clear();
    } else {
        erteilt.setValue(1);
        m_vertrag.fieldByName(QStringLiteral("LastschriftVon"))
            .setValue(m_vertrag.fieldByName(QStringLiteral("GueltigAb")).value());
    }
    refreshVerwaltung();
}

void TFRAME_Vertrag_Default::CheckGueltigAb()
{
    if (m_filling || !m_vertrag.active() || !IsEditing(m_vertrag))
        return;
    LaufzeitWerte werte;
    werte.gueltigAb = m_vertrag.fieldByName(QStringLiteral("GueltigAb")).asDate();
    werte.gueltigBis = m_vertrag.fieldByName(QStringLiteral("GueltigBis")).asDate();
    const QString fehler = PruefeGueltigAb(werte);
    if (!fehler.isEmpty()) {
        ShowError(fehler);
        const ScopedValue filling(m_filling, true);
        Field& ab = m_vertrag.fieldByName(QStringLiteral("GueltigAb"));
        ab.setValue(ab.oldValue());
    }
    updateLaufzeitControls();
}

void TFRAME_Vertrag_Default::CheckGueltigBis()
{
    if (m_filling || !m_vertrag.active() || !IsEditing(m_vertrag))
        return;
    Field& bis = m_vertrag.fieldByName(QStringLiteral("GueltigBis"));
    if (bis.isNull())
        return;
    LaufzeitWerte werte;
    werte.gueltigAb = m_vertrag.fieldByName(QStringLiteral("GueltigAb")).asDate();
    werte.gueltigBis = bis.asDate();
    werte.kuendigung = m_vertrag.fieldByName(QStringLiteral("Laufzeit_KI")).asString();
    const QDate heute = workstationToday();
    const GueltigBisPruefung pruefung = PruefeGueltigBis(werte, m_abgerechnetBis, heute);
    const ScopedValue filling(m_filling, true);
    if (!pruefung.fehler.isEmpty()) {
        ShowError(pruefung.fehler);
        bis.setValue(bis.oldValue());
    } else if (!pruefung.warnung.isEmpty() && Dialogs().message(DlgType::Information, {}, pruefung.warnung,
                                                                DlgButton::Ok | DlgButton::Cancel) != DlgButton::Ok) {
        bis.setValue(bis.oldValue());
    }
    if (!bis.isNull() && bis.asDate() < heute) {
        m_vertrag.fieldByName(QStringLiteral("istFertig")).setValue(vsAbgelaufen);
        m_vertrag.fieldByName(QStringLiteral("FertigDatum")).setValue(heute.startOfDay());
    }
    updateLaufzeitControls();
}

bool TFRAME_Vertrag_Default::EditLaufzeit()
{
    if (!m_vertrag.active() || m_vertrag.isEmpty())
        return false;
    TFORM_DLG_VERTRAG_LAUFZEIT dialog(this);
    dialog.setWindowTitle(m_verwaltungUi->Button_Laufzeit->toolTip());
    dialog.SetLoadStored(false);
    dialog.InitLaufzeit(m_vertragId, m_standortId, m_abgerechnetBis);
    dialog.TakeValues(m_vertrag);
    if (dialog.ShowModal() != QDialog::Accepted)
        return false;
    if (!IsEditing(m_vertrag))
        m_vertrag.edit();
    const Dataset& row = dialog.ADOQueryLaufzeit();
    for (const char* name : kLaufzeitDialogFelder) {
        if (const Field* field = row.findField(QLatin1String(name)))
            m_vertrag.fieldByName(QLatin1String(name)).setValue(field->value());
    }
    refreshVerwaltung();
    return true;
}

void TFRAME_Vertrag_Default::UpdateAktuelleForderungen()
{
    // Only the shown page needs the server's date.
    if (!m_verwaltungUi->LabelIntervallKostenMSG || !m_vertrag.active() || m_vertrag.isEmpty() ||
        m_ui->PageControl_Vertrag->currentWidget()->objectName() != QLatin1String("TabSheet_Verwaltung"))
        return;
    Ui::ContractDataPage& ui = *m_verwaltungUi;
    const QDate gueltigAb = m_vertrag.fieldByName(QStringLiteral("GueltigAb")).asDate();
    const QDate gueltigBis = m_vertrag.fieldByName(QStringLiteral("GueltigBis")).asDate();
    const int intervall = m_vertrag.fieldByName(QStringLiteral("ZahlungsIntervall")).asInteger();
    QString meldung;
    if (!gueltigAb.isValid())
        meldung = QStringLiteral("Der Vertrag ist\r\nnicht aktiv");
    else if (intervall == 0)
        meldung = QStringLiteral("Bitte eine\r\nZahlweise auswählen");
    else if (!m_kosten.active())
        meldung = QString();
    else if (IsEditing(m_kosten))
        meldung = QStringLiteral("Die Kosten werden\r\ngerade bearbeitet");
    const bool zeigen = gueltigAb.isValid() && intervall != 0 && m_kosten.active() && !IsEditing(m_kosten);
    ui.LabelIntervallKostenMSG->setVisible(!zeigen);
    ui.LabelIntervallKostenMSG->setText(meldung);
    ui.Widget_Verwaltung_Forderungen->setVisible(zeigen);
    if (!zeigen)
        return;
    const QDate heute = Session().serverDate();
    QDate start = m_abgerechnetBis.isValid() && gueltigAb <= m_abgerechnetBis ? m_abgerechnetBis.addDays(1) : gueltigAb;
    const QDate bezug = std::max(heute, start);
    QDate ende;
    const int art = intervall % 10;
    if (art == 6 || art == 7 || art == 8) {
        ende = KostenIntervalEnd(10 + art, gueltigAb);
        while (bezug > ende)
            ende = art == 6 ? KostenIntervalEnd(16, ende.addDays(1)) : ende.addDays(art == 7 ? 14 : 28);
    } else {
        ende = KostenIntervalEnd(intervall, bezug);
    }
    Money betrag;
    try {
        betrag = CalcVertragsKosten(m_kosten, start, ende, gueltigAb, gueltigBis).rounded();
    } catch (const DataError& e) {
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
