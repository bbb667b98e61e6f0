// The page "Verwaltung": conclusion, prescription link, term, payment data and current charges.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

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
#include "data/session/global_lookup.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"

namespace {
// The term fields the term dialog edits on the unsaved contract.
const char* const kLaufzeitDialogFelder[] = {"GueltigAb",   "GueltigBis",  "istFertig",   "FertigDatum",
                                             "Laufzeit_ID", "Laufzeit_KI", "Laufzeit_VI", "Laufzeit_PB",
                                             "Laufzeit_PE", "Laufzeit_PG", "Laufzeit_PM", "Laufzeit_PK"};

QComboBox* listBox(QWidget* parent, const char* name, Dataset* row, const char* field, Dataset& list, const char* key,
                   const char* text, QObject* owner)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    auto* model = new DatasetModel(&list, owner);
    model->setColumns({QLatin1String(key), QLatin1String(text)});
    (new FieldLink(box, row, QLatin1String(field), owner))->setListSource(model, 0, 1);
    return box;
}

QString rezeptArtText(const QVariant& id, const QVariant& art)
{
    const QString key = id.toString().trimmed();
    if (key.isEmpty() || key == QLatin1String("Auswahl"))
        return QStringLiteral("--- mit keiner Verordnung verknüpft ---");
    return TDM_GlobalLookup::ServiceKindName(art.toInt());
}
} // namespace

QWidget* TFRAME_Vertrag_Default::buildVerwaltungPage()
{
    auto* page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("TabSheet_Verwaltung"));
    auto* outer = new QVBoxLayout(page);
    auto* vertrag = new QGroupBox(QStringLiteral(" Vertrag "), page);
    auto* grid = new QGridLayout(vertrag);
    outer->addWidget(vertrag);
    outer->addStretch();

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

    // Vertragsabschluß
    auto* abschluss = new QGroupBox(QStringLiteral("Vertragsabschluß"), vertrag);
    auto* a = new QGridLayout(abschluss);
    auto* modell = new QLabel(abschluss);
    modell->setObjectName(QStringLiteral("DBText_Modellname_Anzeige"));
    new FieldLink(modell, &m_vertrag, QStringLiteral("Modellname_Anzeige"), this);
    a->addWidget(modell, 0, 0, 1, 2);
    m_anbieterBox = listBox(abschluss, "DBLookupComboBox_Dienstleister", &m_vertrag, "Dienstleister_ID", m_anbieter,
                            "Dienstleister_ID", "Dienstleister", this);
    a->addWidget(new QLabel(QStringLiteral("mit:"), abschluss), 1, 0);
    a->addWidget(m_anbieterBox, 1, 1);
    auto* am = new TZorvDevDbDateTimePicker(abschluss);
    SetUpEditorDatePicker(am, &m_vertrag, "Vertragsabschluss", "DBDateTimePicker_Vertragsabschluss");
    a->addWidget(new QLabel(QStringLiteral("am:"), abschluss), 2, 0);
    a->addWidget(am, 2, 1);
    a->addWidget(new QLabel(QStringLiteral("durch:"), abschluss), 3, 0);
    a->addWidget(listBox(abschluss, "DBLookupComboBox_Mitarbeiter", &m_vertrag, "Erfass_ID", m_mitarbeiter,
                         "Mitarbeiter_ID", "Mitarbeiter", this),
                 3, 1);
    a->addWidget(new QLabel(QStringLiteral("Konto:"), abschluss), 4, 0);
    a->addWidget(listBox(abschluss, "DBLookupComboBox_DienstleisterKonto", &m_vertrag, "BK_ID_Dienstleister",
                         m_dlKonten, "BK_ID", "Konto", this),
                 4, 1);
    grid->addWidget(abschluss, 0, 0);

    // Verknüpfung mit Verordnung
    auto* verknuepfung = new QGroupBox(QStringLiteral("Verknüpfung mit Verordnung"), vertrag);
    auto* v = new QGridLayout(verknuepfung);
    v->addWidget(listBox(verknuepfung, "DBLookupComboBox_Verordnung", &m_vertrag, "Verordnung_ID", m_verordnungen,
                         "Rezept_ID", "RezeptArtInfo", this),
                 0, 0, 1, 4);
    auto* vom = new QLabel(verknuepfung);
    vom->setObjectName(QStringLiteral("DBText_Verordnung_GueltigAb"));
    new FieldLink(vom, &m_vertrag, QStringLiteral("Verordnung_GueltigAb"), this);
    v->addWidget(new QLabel(QStringLiteral("gültig vom:"), verknuepfung), 1, 0);
    v->addWidget(vom, 1, 1);
    m_endetMitVoGroup = new QGroupBox(QStringLiteral("Vertrag wird mit Verordnungsende beendet"), verknuepfung);
    m_endetMitVoGroup->setObjectName(QStringLiteral("GroupBox_EndetMitVO"));
    auto* e = new QHBoxLayout(m_endetMitVoGroup);
    auto* sofort = new QCheckBox(QStringLiteral("Sofort"), m_endetMitVoGroup);
    sofort->setObjectName(QStringLiteral("DBCheckBox_Sofort"));
    sofort->setToolTip(QStringLiteral("Der Vertrag wird zum Verordnungende unmittelbar beendet"));
    (new FieldLink(sofort, &m_vertrag, QStringLiteral("EndetMitVO"), this))->setCheckValues(1, 0);
    e->addWidget(sofort);
    e->addWidget(new QLabel(QStringLiteral("zum"), m_endetMitVoGroup));
    e->addWidget(listBox(m_endetMitVoGroup, "DBLookupComboBox_EndetMitVO", &m_vertrag, "EndetMitVO", m_endetMitVo,
                         "Beendigung_Am", "AnzeigeText", this));
    e->addWidget(new QLabel(QStringLiteral("des Monats"), m_endetMitVoGroup));
    v->addWidget(m_endetMitVoGroup, 2, 0, 1, 4);
    grid->addWidget(verknuepfung, 1, 0);

    // Laufzeit
    auto* laufzeit = new QGroupBox(QStringLiteral("Laufzeit"), vertrag);
    auto* l = new QGridLayout(laufzeit);
    m_gueltigAb = new TZorvDevDbDateTimePicker(laufzeit);
    SetUpEditorDatePicker(m_gueltigAb, &m_vertrag, "GueltigAb", "DBDateTimePicker_GueltigAb");
    m_gueltigBis = new TZorvDevDbDateTimePicker(laufzeit);
    SetUpEditorDatePicker(m_gueltigBis, &m_vertrag, "GueltigBis", "DBDateTimePicker_GueltigBis");
    l->addWidget(new QLabel(QStringLiteral("von:"), laufzeit), 0, 0);
    l->addWidget(m_gueltigAb, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("bis:"), laufzeit), 0, 2);
    l->addWidget(m_gueltigBis, 0, 3);
    m_status = new QLabel(laufzeit);
    m_status->setObjectName(QStringLiteral("DBTextStatus"));
    l->addWidget(m_status, 1, 0, 1, 4);
    m_laufzeitButton = new QPushButton(QStringLiteral("Laufzeiteinstellungen bearbeiten"), laufzeit);
    m_laufzeitButton->setObjectName(QStringLiteral("Button_Laufzeit"));
    m_laufzeitButton->setToolTip(QStringLiteral("Laufzeiteinstellungen bearbeiten"));
    l->addWidget(m_laufzeitButton, 2, 0, 1, 4);
    grid->addWidget(laufzeit, 0, 1);

    // Zahlungsdaten
    auto* zahlung = new QGroupBox(QStringLiteral("Zahlungsdaten"), vertrag);
    auto* z = new QGridLayout(zahlung);
    if (TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance()) {
        z->addWidget(new QLabel(QStringLiteral("Zahlweise:"), zahlung), 0, 0);
        z->addWidget(listBox(zahlung, "DBLookupComboBox_Zahlweise", &m_vertrag, "ZahlungsIntervall",
                             lookup->ClientDataSet_Vertrag_Zahlungsintervall(), "IntervallWertJetzt", "IntervallBez",
                             this),
                     0, 1, 1, 3);
        z->addWidget(new QLabel(QStringLiteral("Abrechnen zum:"), zahlung), 5, 0);
        z->addWidget(listBox(zahlung, "DBLookupComboBox_AbrechnenAm", &m_vertrag, "Abrechnung_Am",
                             lookup->ClientDataSet_Vertrag_AbrechnenAm(), "Abrechnung_Am", "AnzeigeText", this),
                     5, 1);
    }
    // The four kinds act as one choice: ticking stores the kind, unticking the ticked one stores 0.
    const std::tuple<const char*, const char*, int> arten[] = {
        {"DBCheckBox_Barzahler", "Barzahler", zaBar},
        {"DBCheckBox_Lastschrift", "Lastschrift", zaLastschrift},
        {"DBCheckBox_Rechnung", "per Rechnung", zaRechnung},
        {"DBCheckBox_Kreditkarte", "Kreditkarte", zaKreditkarte}};
    int column = 0;
    for (const auto& [name, caption, art] : arten) {
        auto* box = new QCheckBox(QLatin1String(caption), zahlung);
        box->setObjectName(QLatin1String(name));
        (new FieldLink(box, &m_vertrag, QStringLiteral("ZahlungsArt"), this))->setCheckValues(art, zaKeine);
        z->addWidget(box, 1, column++);
    }
    z->addWidget(new QLabel(QStringLiteral("Konto:"), zahlung), 2, 0);
    z->addWidget(listBox(zahlung, "DBLookupComboBox_Konto", &m_vertrag, "BK_ID", m_konten, "BK_ID", "Konto", this), 2,
                 1, 1, 3);
    z->addWidget(new QLabel(QStringLiteral("Einzugsermächtigung:"), zahlung), 3, 0);
    m_lastschriftErteilt = new QCheckBox(QStringLiteral("erteilt"), zahlung);
    m_lastschriftErteilt->setObjectName(QStringLiteral("DBCheckBox_LastschriftErteilt"));
    z->addWidget(m_lastschriftErteilt, 3, 1);
    m_lastschriftVon = new TZorvDevDbDateTimePicker(zahlung);
    SetUpEditorDatePicker(m_lastschriftVon, &m_vertrag, "LastschriftVon", "DBDateTimePicker_LastschriftVon");
    m_lastschriftBis = new TZorvDevDbDateTimePicker(zahlung);
    SetUpEditorDatePicker(m_lastschriftBis, &m_vertrag, "LastschriftBis", "DBDateTimePicker_LastschriftBis");
    z->addWidget(new QLabel(QStringLiteral("von"), zahlung), 4, 0);
    z->addWidget(m_lastschriftVon, 4, 1);
    z->addWidget(new QLabel(QStringLiteral("bis"), zahlung), 4, 2);
    z->addWidget(m_lastschriftBis, 4, 3);
    grid->addWidget(zahlung, 1, 1);

    // aktuelle Forderungen
    auto* forderungen = new QGroupBox(QStringLiteral("aktuelle Forderungen"), vertrag);
    auto* f = new QGridLayout(forderungen);
    // The period with its amount, captions included, gives way to a message as a whole.
    m_forderungWerte = new QWidget(forderungen);
    auto* werte = new QGridLayout(m_forderungWerte);
    werte->setContentsMargins(0, 0, 0, 0);
    m_forderungAb = new QLabel(m_forderungWerte);
    m_forderungAb->setObjectName(QStringLiteral("LabelIntervallKostenAb"));
    m_forderungBis = new QLabel(m_forderungWerte);
    m_forderungBis->setObjectName(QStringLiteral("LabelIntervallKostenBis"));
    m_forderungBetrag = new QLabel(m_forderungWerte);
    m_forderungBetrag->setObjectName(QStringLiteral("LabelIntervallKosten"));
    werte->addWidget(new QLabel(QStringLiteral("ab:"), m_forderungWerte), 0, 0);
    werte->addWidget(m_forderungAb, 0, 1);
    werte->addWidget(new QLabel(QStringLiteral("bis:"), m_forderungWerte), 1, 0);
    werte->addWidget(m_forderungBis, 1, 1);
    werte->addWidget(m_forderungBetrag, 2, 0, 1, 2);
    m_forderungMsg = new QLabel(forderungen);
    m_forderungMsg->setObjectName(QStringLiteral("LabelIntervallKostenMSG"));
    f->addWidget(m_forderungWerte, 0, 0);
    f->addWidget(m_forderungMsg, 0, 0);
    grid->addWidget(forderungen, 2, 1);

    connect(m_laufzeitButton, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { (void)EditLaufzeit(); }); });
    connect(m_lastschriftErteilt, &QCheckBox::clicked, this,
            [this] { RunAtScreenBoundary([this] { ToggleLastschrift(); }); });
    connect(m_gueltigAb, &TZorvDevDbDateTimePicker::OnChange, this,
            [this] { RunAtScreenBoundary([this] { CheckGueltigAb(); }); });
    connect(m_gueltigBis, &TZorvDevDbDateTimePicker::OnChange, this,
            [this] { RunAtScreenBoundary([this] { CheckGueltigBis(); }); });
    return page;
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
    m_status->setText(m_vertrag.fieldByName(QStringLiteral("Laufzeit_Text")).asString());
    QPalette p = m_status->palette();
    p.setColor(QPalette::WindowText, farbe);
    m_status->setPalette(p);
    m_anbieterBox->setEnabled(!m_abgerechnetBis.isValid());
    const bool erteilt = m_vertrag.fieldByName(QStringLiteral("LastschriftErteilt")).asInteger() == 1;
    SetDBCheckBoxSilently(m_lastschriftErteilt, erteilt);
    m_lastschriftVon->setEnabled(erteilt);
    m_lastschriftBis->setEnabled(erteilt);
    updateLaufzeitControls();
    updateVerordnungGroup();
    UpdateAktuelleForderungen();
}

void TFRAME_Vertrag_Default::updateLaufzeitControls()
{
    const int status = m_vertrag.fieldByName(QStringLiteral("istFertig")).asInteger();
    const bool ab = !m_vertrag.fieldByName(QStringLiteral("GueltigAb")).isNull();
    m_gueltigAb->setEnabled(status == vsLaeuft && !(ab && m_abgerechnetBis.isValid()));
    m_gueltigBis->setEnabled(ab && status == vsLaeuft);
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
    m_endetMitVoGroup->setEnabled(verknuepft);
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
    dialog.setWindowTitle(m_laufzeitButton->toolTip());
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
    if (!m_forderungMsg || !m_vertrag.active() || m_vertrag.isEmpty() ||
        m_pages->currentWidget()->objectName() != QLatin1String("TabSheet_Verwaltung"))
        return;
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
    m_forderungMsg->setVisible(!zeigen);
    m_forderungMsg->setText(meldung);
    m_forderungWerte->setVisible(zeigen);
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
        m_forderungWerte->setVisible(false);
        m_forderungMsg->setVisible(true);
        m_forderungMsg->setText(e.message());
        return;
    }
    const QString format = QStringLiteral("dd.MM.yyyy");
    m_forderungAb->setText(start.toString(format));
    m_forderungBis->setText(ende < start ? QStringLiteral(" - ") : ende.toString(format));
    m_forderungBetrag->setText(betrag.cents() == 0 ? QStringLiteral(" - ")
                                                   : betrag.format(QStringLiteral("#0.00 EUR")));
}
