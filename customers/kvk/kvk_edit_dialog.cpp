/*
 * Edits the insurance-card rows of one customer in a list with linked edits for the current row.
 * LoadKVK has to run first: it keeps the customer, opens the rows and builds the links and
 * columns. Rows then change by typing, through NewRow or through ReadCard, and every state change
 * of the dataset runs UpdateEditable. SaveKVK holds the checks before a row is stored; Uebernehmen
 * reloads the list after it, Schliessen closes the dialog. Key filters in front of some edits drop
 * or convert input before it reaches the row.
 */
#include "customers/kvk/kvk_edit_dialog.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <utility>
#include <vector>

#include "components/cardreader/card_reader.h"
#include "components/grid/db_grid.h"
#include "components/grid/grid_column.h"
#include "customers/kvk/insurance_card_reader.h"
#include "customers/record/kvk_rows.h"
#include "customers/record/kvk_rules.h"
#include "data/core/conversions.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/widget_helpers.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/field_link.h"
#include "data/session/helper_class.h"
#include "shell/session/session_context.h"
#include "ui_kvk_edit_dialog.h"

namespace {

// Edits that take digits only.
class DigitsOnly : public QObject {
public:
    using QObject::QObject;
    // Answering true swallows the key, which happens when FilterDigitKey gives back a null
    // character. Keys without printable text, such as the arrows or Ctrl+C, pass untouched.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.isEmpty() || key->key() == Qt::Key_Backspace || !text.at(0).isPrint())
            return false;
        return TZorvHelperClass::FilterDigitKey(qobject_cast<QWidget*>(watched), text.at(0)).isNull();
    }
};

// What a field of fixed form takes, said when a key would go past its end: the edit drops such
// keys, and a number typed in another form (the nine digits of the IK, a year of four) would
// otherwise stay cut without a word. Said once for one text of one field.
class FieldFormHint : public QObject {
public:
    // Each text serves twice, as the edit's tooltip and as the message. The filter is installed on
    // these edits alone, which is what makes the cast to QLineEdit in eventFilter valid.
    FieldFormHint(QObject* parent, std::vector<std::pair<QLineEdit*, QString>> texts)
        : QObject(parent), m_texts(std::move(texts))
    {
        for (const auto& [edit, text] : m_texts) {
            edit->setToolTip(text);
            edit->installEventFilter(this);
        }
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* edit = static_cast<QLineEdit*>(watched);
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // Only a printable key that would not fit is of interest. Typing over a selection replaces
        // it and so has room, and a read-only edit takes no keys anyway.
        if (typed.isEmpty() || !typed.at(0).isPrint() || edit->isReadOnly() || edit->hasSelectedText() ||
            edit->text().size() < edit->maxLength())
            return false;
        // With 1226 in a full field, the first further key brings the message and the following
        // ones are dropped silently. Once the text differs, or another field is full, the message
        // comes again.
        if (m_toldEdit != edit || m_toldText != edit->text()) {
            m_toldEdit = edit;
            m_toldText = edit->text();
            // The texts are searched for the edit that got the key, as one filter serves several
            // fields.
            for (const auto& [hinted, text] : m_texts) {
                if (hinted == edit)
                    ShowInfo(text + QStringLiteral("\nWeitere Zeichen werden nicht übernommen."));
            }
        }
        return true;
    }

private:
    std::vector<std::pair<QLineEdit*, QString>> m_texts;
    QLineEdit* m_toldEdit = nullptr;
    QString m_toldText;
};

// The nine digits of an insurer's IK typed into the full "Kassennummer" stand for its last seven,
// as the field's hint says: the eighth digit goes to the hint (which drops it), the ninth makes the
// number the last seven of the nine.
class IkToKassennummer : public QObject {
public:
    // The edit is also the parent, so the filter lives exactly as long as the field it watches.
    explicit IkToKassennummer(QLineEdit* edit) : QObject(edit) { edit->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* edit = static_cast<QLineEdit*>(watched);
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // The digit has to land behind a full number with nothing selected. With the cursor
        // elsewhere the user is correcting the number, not typing on.
        const bool pastTheEnd = typed.size() == 1 && typed.at(0).isDigit() && !edit->isReadOnly() &&
                                !edit->hasSelectedText() && edit->text().size() == edit->maxLength() &&
                                edit->cursorPosition() == edit->text().size();
        // Held digits count only as one unbroken run on the same text. Any other key, a moved
        // cursor or a changed number starts the collection again.
        if (!pastTheEnd || m_heldFor != edit->text()) {
            m_held.clear();
            m_heldFor = pastTheEnd ? edit->text() : QString();
        }
        if (!pastTheEnd)
            return false;
        m_held += typed;
        if (m_held.size() < 2)
            return false;
        // For 109519005 the full field holds 1095190, and 0 and 5 were held. Together they are the
        // whole number again, of which the last seven digits, 9519005, replace the field's text.
        const QString ik = edit->text() + m_held;
        m_held.clear();
        m_heldFor.clear();
        // Through the edit as typed, so that its field takes the number.
        edit->selectAll();
        edit->insert(ik.right(edit->maxLength()));
        // The ninth key is swallowed because its digit is already part of the inserted number.
        return true;
    }

private:
    // Holds at most one digit between two keys, since the second completes the number and empties
    // it.
    QString m_held;
    // The field's text at the time the digits were held, to notice a change in between.
    QString m_heldFor;
};

} // namespace

// Prepares everything that does not depend on a customer: the look, the buttons, the key filters
// and the guard on editing. The dataset stays closed until LoadKVK, so the slots that can run
// earlier test for an active dataset.
TFORM_DLG_KVK_Edit::TFORM_DLG_KVK_Edit(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFORM_DLG_KVK_Edit>()), m_rows(new Dataset(this))
{
    m_ui->setupUi(this);
    m_ui->DBGrid_KVK->SetTitleOptions(m_ui->DBGrid_KVK->TitleOptions() | TZorvDevDbGridTitleOption::dgTitleDescHints);
    // The edits of both groups start at one line.
    const QList<QLabel*> labels = findChildren<QLabel*>();
    // All labels get the width of the widest one, whichever group they stand in.
    int widest = 0;
    for (const QLabel* label : labels)
        widest = std::max(widest, label->sizeHint().width());
    for (QLabel* label : labels)
        label->setMinimumWidth(widest);
    m_rows->setObjectName(QStringLiteral("ClientDataSet_KVK_Liste"));
    // A row that an unfinished corrected prescription uses stays as billing read it.
    m_rows->BeforeEdit = [this](Dataset&) {
        if (ShownRowInBilling())
            Abort();
    };
    // Connected before the editors' links, which then see the list's read-only state.
    connect(m_rows, &Dataset::stateChanged, this, &TFORM_DLG_KVK_Edit::UpdateEditable);
    // Ctrl held during the click fills the new row from the customer's master data.
    connect(m_ui->BitBtn_Neu, &QPushButton::clicked, this, [this] { NewRow(IsCtrlDown()); });
    connect(m_ui->BitBtn_Auslesen, &QPushButton::clicked, this, &TFORM_DLG_KVK_Edit::ReadCard);
    connect(m_ui->BitBtn_Uebernehmen, &QPushButton::clicked, this, &TFORM_DLG_KVK_Edit::Uebernehmen);
    connect(m_ui->BitBtn_Schliessen, &QPushButton::clicked, this, &TFORM_DLG_KVK_Edit::Schliessen);
    // Goes straight to done, past the question that Schliessen asks and past reject, which would
    // first only leave the edit. Changes still pending are not saved.
    connect(m_ui->BitBtn_Abbrechen, &QPushButton::clicked, this, [this] { done(ResultAbort); });
    connect(m_ui->DBEdit_KK_Nummer, &QLineEdit::textChanged, this, &TFORM_DLG_KVK_Edit::KassenNrChanged);
    auto* digits = new DigitsOnly(this);
    for (QLineEdit* edit : {m_ui->DBEdit_VKNR, m_ui->DBEdit_KK_Nummer, m_ui->DBEdit_Versichertenstatus,
                            m_ui->DBEdit_Geburtsdatum, m_ui->DBEdit_PLZ, m_ui->DBEdit_Gueltigkeit})
        edit->installEventFilter(digits);
    // Installed after the digits: it sees the keys first.
    new FieldFormHint(this,
                      {{m_ui->DBEdit_KK_Nummer,
                        QStringLiteral("„Kassennummer“ nimmt die 7 Ziffern der Kasse: ihr Institutionskennzeichen "
                                       "(IK) ohne die ersten beiden Ziffern, aus 109519005 wird 9519005.")},
                       {m_ui->DBEdit_Gueltigkeit,
                        QStringLiteral("„Karte gültig bis“ nimmt Monat und Jahr mit je zwei Ziffern (MMJJ): "
                                       "1226 für Dezember 2026.")}});
    // The hint swallows every printable key past the end, so behind it this filter would never see
    // the digits it collects.
    new IkToKassennummer(m_ui->DBEdit_KK_Nummer); // after the hint: it sees the keys first
    for (QLineEdit* edit :
         {m_ui->DBEdit_Familienname, m_ui->DBEdit_Vorname, m_ui->DBEdit_Ortsname, m_ui->DBEdit_Strasse})
        InstallUpperFirstKey(edit);
}

TFORM_DLG_KVK_Edit::~TFORM_DLG_KVK_Edit()
{
    // Grid and dataset are both children of the dialog and are deleted after this body. Detaching
    // them here means that neither order of deletion leaves the grid with a dataset that is gone.
    m_ui->DBGrid_KVK->SetDataSource(nullptr);
}

QPushButton* TFORM_DLG_KVK_Edit::Button(const QString& name) const
{
    return findChild<QPushButton*>(name);
}

QString TFORM_DLG_KVK_Edit::KassennameText() const
{
    return m_ui->Edit_Kassenname->text();
}

// Also serves as the reload after Uebernehmen, so it has to undo its own earlier setup. An empty
// list still counts as loaded; false comes only without a customer.
bool TFORM_DLG_KVK_Edit::LoadKVK(const Dataset* kunde)
{
    if (!kunde) {
        ShowError(QStringLiteral("Unbekannter Fehler beim Erzeugen der KVK-Übersicht!"));
        return false;
    }
    // Only the pointer is kept. The customer dataset has to stay alive as long as the dialog,
    // because NewRow and the reload read it again.
    m_kunde = kunde;
    const SessionContext context = Session();
    m_kundenId = kunde->fieldByName(QStringLiteral("Kunden_ID")).asString();
    m_standort = kunde->fieldByName(QStringLiteral("StandortID")).asInteger();
    // The grid lets go before the dataset closes and loses its fields. Those of an earlier load
    // are cleared because AddKvkCalcFields adds its own again before the opening.
    m_ui->DBGrid_KVK->SetDataSource(nullptr);
    m_rows->close();
    m_rows->clearFields();
    AddKvkCalcFields(*m_rows);
    m_rows->setConnection(&context.connection());
    m_rows->setCommandText(SqlKvkDialogRows(m_kundenId, m_standort).join(QStringLiteral("\r\n")));
    m_rows->open();
    const std::pair<QLineEdit*, const char*> links[] = {
        {m_ui->DBEdit_KK_Nummer, "KK_Nummer"},
        {m_ui->DBEdit_VKNR, "VKNR"},
        {m_ui->DBEdit_VersichertenNr, "VersichertenNr"},
        {m_ui->DBEdit_Familienname, "Familienname"},
        {m_ui->DBEdit_Vorname, "Vorname"},
        {m_ui->DBEdit_Geburtsdatum, "Geburtsdatum"},
        {m_ui->DBEdit_Versichertenstatus, "Versichertenstatus"},
        {m_ui->DBEdit_Statusergaenzung, "Statusergaenzung"},
        {m_ui->DBEdit_Gueltigkeit, "Gueltigkeit"},
        {m_ui->DBEdit_PLZ, "PLZ"},
        {m_ui->DBEdit_Ortsname, "Ortsname"},
        {m_ui->DBEdit_Strasse, "Strasse"},
    };
    // Links of an earlier load are deleted, otherwise each edit would be tied to the dataset twice
    // after a reload. They are direct children of the dialog, so the search goes no deeper.
    qDeleteAll(findChildren<FieldLink*>(Qt::FindDirectChildrenOnly));
    for (const auto& [edit, field] : links)
        new FieldLink(edit, m_rows, QLatin1String(field), this);
    (new FieldLink(m_ui->DBCheckBox_Aktiv, m_rows, QStringLiteral("istArchiv"), this))->setCheckValues(0, 1);
    TZorvDevDbGrid* grid = m_ui->DBGrid_KVK;
    grid->Columns().Clear();
    TZorvDevColumn* aktiv = grid->Columns().Add(QStringLiteral("istArchiv"), QStringLiteral("A"), 24);
    aktiv->SetDrawStyle(TZorvColumnDrawStyle::cdsCheckBox);
    // The column holds istArchiv, so the tick for an active row stands for 0. The check box beside
    // the list is linked with the same reversed values.
    aktiv->SetValueChecked(QStringLiteral("0"));
    aktiv->SetValueUnchecked(QStringLiteral("1"));
    aktiv->SetDescription(QStringLiteral("Aktive Kassendaten"));
    // The current row is chosen with "Aktive KVK (aktuell gültige KVK)", not in the list.
    aktiv->SetReadOnly(true);
    const QString number = QStringLiteral("Kassennummer");
    // The column is at least 90 wide and grows with the title font, so that the heading is not
    // cut.
    grid->Columns().Add(QStringLiteral("KK_Nummer"), number,
                        std::max(90, QFontMetrics(grid->TitleFont()).horizontalAdvance(number) + 8));
    grid->Columns().Add(QStringLiteral("Kassenname"), QStringLiteral("Kassenname"), 260);
    grid->Columns().Add(QStringLiteral("Gueltigkeit"), QStringLiteral("Gueltig"), 60);
    grid->SetDataSource(m_rows);
    UpdateEditable();
    // KassenNrChanged is left out for an empty list, as it would replace this text and clear the
    // red.
    if (m_rows->isEmpty()) {
        m_ui->Edit_Kassenname->setText(QStringLiteral("Keine KVK-Daten vorhanden!"));
        m_ui->Edit_Kassenname->setStyleSheet(QStringLiteral("color: red;"));
    } else {
        KassenNrChanged();
    }
    return true;
}

// Asks for the row the list stands on at the moment, so callers have to be sure that there is one.
bool TFORM_DLG_KVK_Edit::ShownRowInBilling() const
{
    return IsKVKInBilling(Session(), m_rows->fieldByName(QStringLiteral("KVK_ID")).asString(), m_standort, true);
}

// Runs after each state change of the dataset and at the end of LoadKVK, and brings dataset, list
// and edits to the same state.
void TFORM_DLG_KVK_Edit::UpdateEditable()
{
    if (!m_rows->active())
        return;
    // Only an empty list has nothing to edit; stored rows are edited in place.
    const bool editing = IsEditing(*m_rows);
    const bool editable = editing || !m_rows->isEmpty();
    m_rows->setReadOnly(!editable);
    // While a row is in edit the list is locked, so that the user cannot move to another row with
    // changes pending.
    m_ui->DBGrid_KVK->setEnabled(!editing);
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        // This edit shows the looked-up insurer and is not linked to a column; LoadKVK and
        // KassenNrChanged set its colour.
        if (edit == m_ui->Edit_Kassenname)
            continue;
        edit->setReadOnly(!editable);
        edit->setStyleSheet(editable ? QStringLiteral("background: white; color: black;")
                                     : QStringLiteral("color: red;"));
    }
    m_ui->DBCheckBox_Aktiv->setEnabled(editable);
}

// Follows every change of the number, whether typed, read from a card or caused by moving to
// another row. The name comes from the edit's text, so it is right before the row is saved.
void TFORM_DLG_KVK_Edit::KassenNrChanged()
{
    if (!m_rows->active())
        return;
    const QString number = m_ui->DBEdit_KK_Nummer->text().trimmed();
    if (number.isEmpty() && IsEditing(*m_rows)) {
        m_ui->Edit_Kassenname->setText(QStringLiteral("-- Kassennummer eingeben --"));
        return;
    }
    const QString name = LookupKrankenkasse(number, false, {});
    m_ui->Edit_Kassenname->setStyleSheet(QString());
    // An unknown number is called invalid only during an edit; for a stored row that is merely
    // shown the name stays empty.
    m_ui->Edit_Kassenname->setText(name.isEmpty() && IsEditing(*m_rows) ? QStringLiteral("-- Kassennummer ungültig --")
                                                                        : name);
}

void TFORM_DLG_KVK_Edit::NewRow(bool fromCard)
{
    // A new row not yet saved is kept and the user told to save it. Pending changes to a stored
    // row, in contrast, are discarded below without a question.
    if (m_rows->state() == DatasetState::Insert) {
        ShowInfo(QStringLiteral("Sie müssen die Daten erst speichern!"));
        return;
    }
    if (m_rows->state() == DatasetState::Edit)
        m_rows->cancel();
    // UpdateEditable makes an empty list read-only, which has to be lifted before a row can be
    // appended.
    m_rows->setReadOnly(false);
    m_rows->append();
    // Text columns still NULL after the append start as empty strings. Calculated fields and other
    // types are left as they are.
    for (Field* field : m_rows->fields()) {
        if (field->isDataField() && field->dataType() == FieldType::String && field->isNull())
            field->setValue(QString());
    }
    m_rows->fieldByName(QStringLiteral("PatientenNr")).setValue(m_kundenId);
    m_rows->fieldByName(QStringLiteral("StandortID")).setValue(m_standort);
    // 0 means not archived, so a new row starts as the active one.
    m_rows->fieldByName(QStringLiteral("istArchiv")).setValue(0);
    if (fromCard && m_kunde) {
        const Dataset& kunde = *m_kunde;
        // Cuts each value to the size of its column, or takes it whole if the field states no
        // size. The birth date goes in as eight digits without dots: 5 March 1960 becomes
        // 05031960.
        auto set = [this](const char* field, const QString& value) {
            Field& f = m_rows->fieldByName(QLatin1String(field));
            f.setValue(value.left(f.size() > 0 ? f.size() : value.size()));
        };
        set("Familienname", kunde.fieldByName(QStringLiteral("Name_2")).asString());
        set("Vorname", kunde.fieldByName(QStringLiteral("Name_1")).asString());
        set("Strasse", kunde.fieldByName(QStringLiteral("Strasse")).asString());
        set("PLZ", kunde.fieldByName(QStringLiteral("PLZ")).asString().trimmed());
        set("Ortsname", kunde.fieldByName(QStringLiteral("Ort")).asString().trimmed());
        set("Geburtsdatum",
            kunde.fieldByName(QStringLiteral("Geburtsdatum")).asDate().toString(QStringLiteral("ddMMyyyy")));
    }
    m_ui->DBEdit_KK_Nummer->setFocus();
    KassenNrChanged();
}

// Fills the row already in edit if there is one, otherwise the current stored row, or a new one in
// an empty list. Each check comes before the row is touched, so a refusal leaves it unchanged.
void TFORM_DLG_KVK_Edit::ReadCard()
{
    // As on the card: a row in billing use is refused before the card is read.
    if (!IsEditing(*m_rows) && !m_rows->isEmpty() && ShownRowInBilling())
        return;
    TZorvDevCardReader* reader = InsuranceCardReader();
    // Connects only if the reader is not connected yet. Without a reader or a connection no read
    // takes place and the kind is 0.
    const int kind = reader && (reader->Connected() || reader->Connect()) ? reader->ReadCard() : 0;
    if (kind == TZorvDevCardReader::NoCard) {
        ShowError(QStringLiteral("Kartenlesegerät nicht angeschlossen...\n\roder keine Karte im KVK-Kartenleser!"));
        return;
    }
    // The validity question has to come after the read, since it looks at the data just taken from
    // the card. If the user aborts there, or the card is of another kind, nothing is copied.
    if (kind != TZorvDevCardReader::InsuranceData || !m_kunde || !KvkCardValidOrIgnored())
        return;
    if (!IsEditing(*m_rows)) {
        if (m_rows->isEmpty()) {
            NewRow(false);
        } else {
            // edit() runs the BeforeEdit guard, which aborts for a row in billing use. The abort
            // ends here quietly instead of leaving the slot.
            try {
                m_rows->edit();
            } catch (const AbortOperation&) {
                return;
            }
        }
    }
    CopyKvkCardToRow(reader->KVKData, *m_rows, false);
    KassenNrChanged();
}

// False means that the user was told or asked and the row is still in edit for correction. The
// checks run from missing entries to wrong ones, and the row is written only after the last of
// them.
bool TFORM_DLG_KVK_Edit::SaveKVK()
{
    // Nothing pending counts as success, so Uebernehmen goes on to its reload in that case.
    if (!IsEditing(*m_rows))
        return true;
    // The checks below read the dataset's fields, so what was typed has to be in the row before
    // them.
    m_rows->updateRecord();
    QStringList missing;
    const std::pair<const char*, const char*> required[] = {{"KK_Nummer", "Kassennummer"},
                                                            {"Vorname", "Vorname"},
                                                            {"Familienname", "Nachname"},
                                                            {"VersichertenNr", "Versichertennummer"},
                                                            {"Statusergaenzung", "Statusergaenzung"}};
    // Blanks alone count as missing. The labels are collected first, so one message names all the
    // gaps.
    for (const auto& [field, label] : required) {
        if (m_rows->fieldByName(QLatin1String(field)).asString().trimmed().isEmpty())
            missing << QString::fromUtf8(label);
    }
    if (!missing.isEmpty()) {
        ShowError(QStringLiteral("Ergänzen Sie nachfolgende Angaben!\n\n") + missing.join(u'\n'));
        return false;
    }
    const QString kassennummer = m_rows->fieldByName(QStringLiteral("KK_Nummer")).asString().trimmed();
    // The question comes only for a row to be stored as active; an archived one may keep a number
    // that is no longer found.
    if (m_ui->DBCheckBox_Aktiv->isChecked() && LookupKrankenkasse(kassennummer, false, {}).isEmpty() &&
        Dialogs().message(DlgType::Confirmation, QString(),
                          QStringLiteral("Die Kassennummer %1 gehört zu keiner bekannten Krankenkasse.\n"
                                         "Trotzdem als aktive KVK speichern?")
                              .arg(kassennummer),
                          DlgButton::Yes | DlgButton::No) != DlgButton::Yes)
        return false;
    const QString validity = m_rows->fieldByName(QStringLiteral("Gueltigkeit")).asString();
    // Archived rows and an empty validity skip this check. The form is tested before the date: a
    // text of the wrong form is refused outright, while an expired card can still be stored with
    // Ignore.
    if (m_rows->fieldByName(QStringLiteral("istArchiv")).asInteger() == 0 && !validity.isEmpty()) {
        if (!IsKVKValidityText(validity)) {
            ShowError(QStringLiteral("Ungültiger Wert für \"Karte gültig bis\"!"));
            return false;
        }
        if (!IsKVKValid(validity, Session().serverDate()) &&
            Dialogs().message(DlgType::Error, QString(), QStringLiteral("Gültigkeit der KV-Karte überschritten!"),
                              DlgButton::Abort | DlgButton::Ignore) != DlgButton::Ignore)
            return false;
    }
    // The trimmed text goes back into the row before the check, so it is in the field even when
    // the date is refused.
    Field& birth = m_rows->fieldByName(QStringLiteral("Geburtsdatum"));
    const QString birthText = birth.asString().trimmed();
    birth.setValue(birthText);
    if (!IsKVKBirthDateText(birthText)) {
        ShowError(KVKBirthDateMessage(birthText));
        return false;
    }
    Field& supplement = m_rows->fieldByName(QStringLiteral("Statusergaenzung"));
    // The code is compared and stored in capitals without outer blanks; the field is changed only
    // if the code is valid.
    const QString code = supplement.asString().trimmed().toUpper();
    if (!IsValidStatusSupplement(code)) {
        ShowError(QStringLiteral("Der Statusergänzungscode ist nicht gültig"));
        return false;
    }
    supplement.setValue(code);
    // A DataError during the save is not caught here but goes up to Uebernehmen or Schliessen,
    // which show it and leave the dialog open.
    const bool current = m_ui->DBCheckBox_Aktiv->isChecked();
    (void)SaveKvkRow(Session(), *m_rows, m_kundenId, current);
    return true;
}

void TFORM_DLG_KVK_Edit::Uebernehmen()
{
    try {
        if (!SaveKVK())
            return;
        // The id is read after the save, when a new row has been stored, and before LoadKVK closes
        // the list. Locating it afterwards brings the user back to the same row.
        const QString saved = m_rows->fieldByName(QStringLiteral("KVK_ID")).asString();
        (void)LoadKVK(m_kunde);
        m_rows->locate(QStringLiteral("KVK_ID"), saved);
    } catch (const DataError& error) {
        ShowError(error.message());
    }
}

// ResultOk is answered only if this call saved a pending row; closing with nothing pending, or
// after No, gives ResultCancel. A refused save keeps the dialog open.
void TFORM_DLG_KVK_Edit::Schliessen()
{
    if (!IsEditing(*m_rows)) {
        done(ResultCancel);
        return;
    }
    if (Dialogs().message(DlgType::Confirmation, QString(), QStringLiteral("Änderungen speichern?"),
                          DlgButton::Yes | DlgButton::No) != DlgButton::Yes) {
        m_rows->cancel();
        done(ResultCancel);
        return;
    }
    try {
        if (SaveKVK())
            done(ResultOk);
    } catch (const DataError& error) {
        ShowError(error.message());
    }
}

// Qt calls this for Escape, among others. With a row in edit the first press only discards the
// changes and the dialog stays open; the next one closes it.
void TFORM_DLG_KVK_Edit::reject()
{
    if (IsEditing(*m_rows)) {
        m_rows->cancel();
        m_ui->BitBtn_Schliessen->setFocus();
        return;
    }
    QDialog::reject();
}
