/*
 * Edits one fee position: a new one, a stored one, or a follow-up of a stored one with a new start
 * date. LoadEntry fills the m_entry dataset and the controls; SaveEntry checks them, writes
 * through WriteFeeEntry and loads the stored row again, so the dialog stays open after saving. The
 * fee text and the catalogue box are not linked to fields, so their handlers put the dataset into
 * edit themselves. m_showing keeps that from happening while the code fills the controls.
 */
#include "masterdata/catalogues/fees/fee_dialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "components/calendar/db_date_time_picker.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/field_link.h"
#include "masterdata/catalogues/fees/fee_rules.h"
#include "masterdata/catalogues/fees/fees_sql.h"
#include "masterdata/common/record_query.h"
#include "masterdata/record/fee_record.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "ui_fee_dialog.h"

namespace {
// Both values are item data in the catalogue box, next to the real catalogue numbers. SaveEntry
// accepts numbers above 0, so neither can pass for a stored catalogue.
constexpr int kChoose = 0;
constexpr int kNewCatalogue = -1;
const QString BuiltCaption = QStringLiteral("Heilmittelpositionsnummer: 000000");
} // namespace

TForm_DLG_HMK_Reha_Fkt::TForm_DLG_HMK_Reha_Fkt(QWidget* owner)
    : QDialog(owner), m_ui(std::make_unique<Ui::TForm_DLG_HMK_Reha_Fkt>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("Form_DLG_HMK_Reha_Fkt"));
    // The row is written with its own statement; the dataset only holds what is typed.
    m_entry.setObjectName(QStringLiteral("ClientDataSet_HMK"));
    m_entry.setParent(this);
    // Lets digits or an empty text through; empty and zero are refused later by SaveEntry.
    m_ui->DBEdit_RehaPosNr->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_ui->DBEdit_RehaPosNr));
    new FieldLink(m_ui->DBEdit_Bezeichnung, &m_entry, QStringLiteral("Bezeichnung"), this);
    new FieldLink(m_ui->DBEdit_RehaPosNr, &m_entry, QStringLiteral("RehaPosNr"), this);
    TZorvDevDbDateTimePicker* date = m_ui->DBDateTimePicker_GueltigAb;
    date->SetFormat(QStringLiteral("dd.MM.yyyy"));
    date->SetNullAllowed(true);
    date->SetConfirmDelete(false);
    date->SetDataField(QStringLiteral("GueltigAb"));
    date->SetDataSource(&m_entry);
    // textEdited is raised by typing and not by setText. Without this handler a change to the fee
    // alone would leave the dataset unedited, and closing would not ask about saving.
    connect(m_ui->DBEdit_Wert, &QLineEdit::textEdited, this,
            [this] { RunAtScreenBoundary([this] { startEditing(); }); });
    connect(m_ui->DBLookupComboBox_Katalog, &QComboBox::activated, this, [this] {
        RunAtScreenBoundary([this] {
            startEditing();
            // startEditing may have had no row to edit, so the field is written only if the
            // dataset really is in edit.
            if (Editing())
                m_entry.fieldByName(QStringLiteral("RehaKatNr")).setValue(chosenCatalogue());
        });
    });
    connect(m_ui->BitBtn_Save, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { (void)SaveEntry(); }); });
    connect(m_ui->BitBtn_Close, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { BitBtn_CloseClick(); }); });
    connect(m_ui->BitBtn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TForm_DLG_HMK_Reha_Fkt::~TForm_DLG_HMK_Reha_Fkt() = default;

bool TForm_DLG_HMK_Reha_Fkt::Editing() const
{
    return m_entry.active() && IsEditing(m_entry);
}

void TForm_DLG_HMK_Reha_Fkt::startEditing()
{
    if (!m_showing && m_entry.active() && !m_entry.isEmpty() && !Editing())
        m_entry.edit();
}

int TForm_DLG_HMK_Reha_Fkt::chosenCatalogue() const
{
    return m_ui->DBLookupComboBox_Katalog->currentData().toInt();
}

// The two fixed entries come first, so index 0 is the prompt that showEntry falls back to.
void TForm_DLG_HMK_Reha_Fkt::fillCatalogues()
{
    QComboBox* box = m_ui->DBLookupComboBox_Katalog;
    box->clear();
    box->addItem(QStringLiteral("--- Bitte auswählen ---"), kChoose);
    box->addItem(QStringLiteral("--- neuen Katalog erstellen ---"), kNewCatalogue);
    // A catalogue by the name its latest rows carry.
    const SqlRows rows = Session().connection().select(SqlFeeCatalogues());
    for (size_t i = 0; i < rows.rows.size(); ++i)
        box->addItem(rows.value(i, QStringLiteral("Katalog")).toString(),
                     rows.value(i, QStringLiteral("RehaKatNr")).toInt());
}

// Fills the dialog for one of three uses. A new entry gets an appended row with no catalogue
// chosen, a stored one is shown as it is, and a follow-up is a stored row whose start date is
// emptied. Returns false if a stored row is not found.
bool TForm_DLG_HMK_Reha_Fkt::LoadEntry(int rehaKatNr, int rehaPosNr, bool followUp, bool isNew, const QDate& gueltigAb)
{
    const ScopedValue showing(m_showing, true);
    fillCatalogues();
    m_entry.close();
    m_entry.setCommandText(SqlFeeEntry(rehaKatNr, rehaPosNr, gueltigAb, isNew));
    m_entry.open();
    if (isNew) {
        m_entry.append();
        m_entry.fieldByName(QStringLiteral("RehaKatNr")).setValue(kChoose);
    } else if (m_entry.isEmpty()) {
        return false;
    } else if (followUp) {
        m_entry.edit();
        // The user has to enter a new start date, because SaveEntry refuses an entry without a
        // valid one.
        m_entry.fieldByName(QStringLiteral("GueltigAb")).clear();
    }
    // The key of a stored row stays; a follow-up keeps name, position and catalogue as well.
    m_ui->DBLookupComboBox_Katalog->setEnabled(isNew);
    m_ui->DBEdit_RehaPosNr->setEnabled(isNew);
    m_ui->DBEdit_Bezeichnung->setEnabled(!followUp);
    m_ui->DBDateTimePicker_GueltigAb->setEnabled(isNew || followUp);
    showEntry();
    if (isNew)
        m_ui->DBEdit_RehaPosNr->setFocus();
    else if (followUp)
        m_ui->DBEdit_Wert->setFocus();
    return m_entry.active();
}

void TForm_DLG_HMK_Reha_Fkt::showEntry()
{
    const ScopedValue showing(m_showing, true);
    QComboBox* box = m_ui->DBLookupComboBox_Katalog;
    const int index = box->findData(m_entry.fieldByName(QStringLiteral("RehaKatNr")).asInteger());
    // findData gives -1 for a number that is not in the list. The box then shows the prompt, and
    // saving is refused until a catalogue is chosen.
    box->setCurrentIndex(index < 0 ? 0 : index);
    m_ui->DBEdit_Wert->setText(FeeInputText(m_entry.fieldByName(QStringLiteral("Wert")).asString()));
    const QString name = m_entry.fieldByName(QStringLiteral("Bezeichnung")).asString();
    setWindowTitle(name.isEmpty()
                       ? BuiltCaption
                       : name + QStringLiteral(" - ") + m_entry.fieldByName(QStringLiteral("Kategorie")).asString());
}

// Returns true once the row is written. Input is gathered from the dataset, the catalogue box and
// the fee text, and nothing is written unless all of it is complete.
bool TForm_DLG_HMK_Reha_Fkt::SaveEntry()
{
    if (!m_entry.active() || m_entry.isEmpty())
        return false;
    m_entry.updateRecord();
    int katNr = chosenCatalogue();
    QString kategorie = m_ui->DBLookupComboBox_Katalog->currentText();
    const bool newCatalogue = katNr == kNewCatalogue;
    if (newCatalogue) {
        const std::optional<QString> typed =
            Dialogs().inputText(QStringLiteral("Neuen Katalog erstellen"),
                                QStringLiteral("Geben Sie die Katalogbezeichnung ein..."), QString());
        // A cancelled prompt gives an empty name, which the length check below refuses like any
        // name that is too short.
        kategorie = typed ? typed->trimmed() : QString();
    }
    const Field& posNr = m_entry.fieldByName(QStringLiteral("RehaPosNr"));
    const QString bezeichnung = m_entry.fieldByName(QStringLiteral("Bezeichnung")).asString().trimmed();
    // Empty when the text cannot be turned into a fee; the check below must come before the value
    // is used.
    const std::optional<QString> wert = FeeDecimalText(m_ui->DBEdit_Wert->text());
    const QDate gueltigAb = m_entry.fieldByName(QStringLiteral("GueltigAb")).asDate();
    // A new catalogue needs a name of at least three characters, so "AB" fails and "ABC" passes.
    // An existing one needs a real number, which rules out the prompt with its 0.
    const bool catalogue = newCatalogue ? kategorie.size() > 2 : katNr > 0;
    if (!catalogue || posNr.isNull() || posNr.asInteger() <= 0 || bezeichnung.isEmpty() || !wert ||
        !gueltigAb.isValid()) {
        ShowError(QStringLiteral("Die Angaben sind unvollständig!"));
        return false;
    }
    FeeEntry entry;
    entry.rehaKatNr = katNr;
    entry.rehaPosNr = posNr.asInteger();
    entry.bezeichnung = bezeichnung;
    entry.kategorie = kategorie;
    entry.wert = *wert;
    entry.gueltigAb = gueltigAb;
    entry.tk = m_entry.fieldByName(QStringLiteral("TK")).asString();
    // The number returned replaces katNr, which is still the -1 marker for a new catalogue, so the
    // reload can find the row.
    katNr = WriteFeeEntry(Session().connection(), entry, newCatalogue);
    // Reopens the row as a plain stored entry and refills the catalogue box. The position comes
    // from entry because posNr refers to a field of the dataset that is being closed here.
    LoadEntry(katNr, entry.rehaPosNr, false, false, gueltigAb);
    return true;
}

void TForm_DLG_HMK_Reha_Fkt::BitBtn_CloseClick()
{
    // The question appears only when something is being edited. No discards the changes, yet the
    // dialog still ends as accepted, unlike the cancel button, which rejects.
    if (Editing() && Dialogs().message(DlgType::Confirmation, QString(), QStringLiteral("Änderungen speichern?"),
                                       DlgButton::Yes | DlgButton::No) == DlgButton::Yes) {
        // Closing after a refused save would lose what was typed.
        if (!SaveEntry())
            return;
    }
    accept();
}
