/*
 * Collects description, type and optional link of a customer's document and saves them as a new
 * record or as a change to a stored one. The two factories fill the fields; OK then takes the
 * insert or the update path, depending on the mode fixed at construction. The radio buttons decide
 * which link candidates are queried, so the mode has to be set before a link is chosen. Database
 * work uses the session's connection with the document's own location in place of the session's.
 * Save errors are shown here and keep the dialog open.
 */
#include "customers/documents/document_add_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "data/core/bounded_reader.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "data/session/global_lookup.h"
#include "shell/session/session_context.h"
#include "ui_document_add_dialog.h"

namespace {

// Works on a copy of the session context, so a document of another location can be handled without
// changing the session.
SessionContext DialogContext(int standort)
{
    SessionContext context = Session();
    context.standort = standort;
    return context;
}

} // namespace

TForm_DLG_Dokument_Add::TForm_DLG_Dokument_Add(QWidget* owner, const QString& kundenname, int standort,
                                               const QString& kundenId, bool edit)
    : QDialog(owner), m_ui(std::make_unique<Ui::TForm_DLG_Dokument_Add>()), m_candidates(new Dataset(this)),
      m_kundenId(kundenId), m_standort(standort), m_edit(edit)
{
    m_ui->setupUi(this);
    m_candidates->setObjectName(QStringLiteral("ADOQuery_Verknuepfung"));
    m_candidates->setReadOnly(true);
    setWindowTitle((edit ? QStringLiteral("Dokument bearbeiten [") : QStringLiteral("Dokument hinzufügen [")) +
                   kundenname + u']');

    QStringList suggestions{QStringLiteral("Verordnung"),
                            QStringLiteral("Beratungsprotokoll"),
                            QStringLiteral("Teilnahmebstätigung"),
                            QStringLiteral("Vertrag"),
                            QStringLiteral("Einverständniserklärung Digitale Signatur"),
                            QStringLiteral("Zustimmung zur Verarbeitung personenbezogener Daten DSGVO"),
                            QStringLiteral("Anamnesebogen"),
                            QStringLiteral("Arztbericht")};
    suggestions.sort(Qt::CaseInsensitive);
    m_ui->ComboBox_Bezeichnung->addItems(suggestions);
    // The limit holds for typed text; CreateForFile cuts its suggestion to the same 100
    // characters.
    m_ui->ComboBox_Bezeichnung->lineEdit()->setMaxLength(100);

    // Without the lookup module the type list stays empty, DocType() answers 0 and CheckDocType
    // refuses to save.
    if (TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance()) {
        Dataset& types = lookup->ClientDataSet_Doctypes();
        if (!types.active())
            (void)lookup->LoadDoctypes();
        for (int row = 0; row < types.recordCount(); ++row) {
            m_ui->DBLookupComboBox_DocType->addItem(
                types.rowDisplayText(row, types.fieldByName(QStringLiteral("Bezeichnung"))),
                types.rowValue(row, types.fieldByName(QStringLiteral("Doctype_ID"))));
        }
    }
    // Selects the entry with id 0, or nothing if there is none; DocType() is 0 either way, so the
    // user has to choose a type.
    SetDocType(0);

    for (QRadioButton* radio : {m_ui->RadioButton_Ohne, m_ui->RadioButton_Verordnung, m_ui->RadioButton_Vertrag}) {
        // Switching from one radio button to another emits toggled twice, once for off and once
        // for on. Only the second one loads, so the query runs once per switch.
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (!on)
                return;
            // The error is caught here because Qt does not support exceptions that leave a slot
            // called by a signal.
            try {
                LoadLinkCandidates();
            } catch (const DataError& error) {
                ShowError(error.message());
            }
        });
    }
    m_ui->CheckBox_DeleteFile->setVisible(!edit);
    connect(m_ui->BitBtn_OK, &QPushButton::clicked, this, &TForm_DLG_Dokument_Add::ButtonOKClick);
    connect(m_ui->BitBtn_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

TForm_DLG_Dokument_Add::~TForm_DLG_Dokument_Add() = default;

std::unique_ptr<TForm_DLG_Dokument_Add> TForm_DLG_Dokument_Add::CreateForFile(QWidget* owner, const QString& kundenname,
                                                                              const QString& path, int standort,
                                                                              const QString& kundenId)
{
    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<TForm_DLG_Dokument_Add> dialog(
        new TForm_DLG_Dokument_Add(owner, kundenname, standort, kundenId, false));
    dialog->m_path = path;
    const QFileInfo file(path);
    // completeBaseName drops only the last extension: "Befund.2.pdf" suggests "Befund.2".
    dialog->m_ui->ComboBox_Bezeichnung->setEditText(file.completeBaseName().left(100));
    dialog->m_ui->Edit_Dateiname->setText(file.fileName());
    return dialog;
}

std::unique_ptr<TForm_DLG_Dokument_Add> TForm_DLG_Dokument_Add::CreateForEdit(QWidget* owner, const QString& kundenname,
                                                                              const QString& dokumentId, int standort,
                                                                              const QString& kundenId)
{
    std::unique_ptr<TForm_DLG_Dokument_Add> dialog(
        new TForm_DLG_Dokument_Add(owner, kundenname, standort, kundenId, true));
    dialog->m_dokumentId = dokumentId;
    // Read before any field is filled; if no row comes back, the exception also destroys the
    // half-built dialog through its unique_ptr.
    const SqlRows rows = DialogContext(standort).connection().select(SqlDokumentHeader(dokumentId, standort));
    if (rows.isEmpty())
        throw DataError(QStringLiteral("Das Dokument wurde nicht gefunden."));
    dialog->m_ui->ComboBox_Bezeichnung->setEditText(rows.value(0, QStringLiteral("Bezeichnung")).toString());
    dialog->m_ui->Edit_Dateiname->setText(rows.value(0, QStringLiteral("Dateiname")).toString());
    dialog->SetDocType(rows.value(0, QStringLiteral("DocType")).toInt());
    const QString link = rows.value(0, QStringLiteral("DocZuordnung")).toString();
    // A link that DokumentLinkOf cannot assign to a mode leaves the radio buttons as they are.
    if (const std::optional<DokumentLink> mode = DokumentLinkOf(link))
        dialog->SetLinkMode(*mode);
    // Has to follow SetLinkMode, since loading the candidates clears the list and its selection.
    dialog->ChooseLink(link);
    return dialog;
}

QComboBox* TForm_DLG_Dokument_Add::ComboBox_Bezeichnung() const
{
    return m_ui->ComboBox_Bezeichnung;
}

QComboBox* TForm_DLG_Dokument_Add::DBLookupComboBox_DocType() const
{
    return m_ui->DBLookupComboBox_DocType;
}

QComboBox* TForm_DLG_Dokument_Add::DBLookupComboBox_Verknuepfung() const
{
    return m_ui->DBLookupComboBox_Verknuepfung;
}

QCheckBox* TForm_DLG_Dokument_Add::CheckBox_DeleteFile() const
{
    return m_ui->CheckBox_DeleteFile;
}

QPushButton* TForm_DLG_Dokument_Add::BitBtn_OK() const
{
    return m_ui->BitBtn_OK;
}

void TForm_DLG_Dokument_Add::SetDocType(int docType)
{
    // findData gives -1 for an unknown id, which leaves the list without a selection.
    m_ui->DBLookupComboBox_DocType->setCurrentIndex(m_ui->DBLookupComboBox_DocType->findData(docType));
}

int TForm_DLG_Dokument_Add::DocType() const
{
    return m_ui->DBLookupComboBox_DocType->currentData().toInt();
}

QRadioButton* TForm_DLG_Dokument_Add::RadioFor(DokumentLink mode) const
{
    switch (mode) {
    case DokumentLink::Verordnung:
        return m_ui->RadioButton_Verordnung;
    case DokumentLink::Vertrag:
        return m_ui->RadioButton_Vertrag;
    case DokumentLink::Ohne:
        break;
    }
    return m_ui->RadioButton_Ohne;
}

void TForm_DLG_Dokument_Add::SetLinkMode(DokumentLink mode)
{
    QRadioButton* radio = RadioFor(mode);
    // setChecked on a button that is already checked emits no signal, so the candidates are loaded
    // directly; otherwise the toggled handler does it. A DataError from the direct call reaches
    // the caller, while the handler shows it.
    if (radio->isChecked())
        LoadLinkCandidates();
    else
        radio->setChecked(true);
}

DokumentLink TForm_DLG_Dokument_Add::LinkMode() const
{
    if (m_ui->RadioButton_Verordnung->isChecked())
        return DokumentLink::Verordnung;
    if (m_ui->RadioButton_Vertrag->isChecked())
        return DokumentLink::Vertrag;
    return DokumentLink::Ohne;
}

void TForm_DLG_Dokument_Add::LoadLinkCandidates()
{
    QComboBox* combo = m_ui->DBLookupComboBox_Verknuepfung;
    // Old entries go before the query runs, so a failed query cannot leave candidates of the
    // previous mode on offer.
    combo->clear();
    m_candidates->close();
    const DokumentLink mode = LinkMode();
    if (mode != DokumentLink::Ohne) {
        m_candidates->setConnection(&DialogContext(m_standort).connection());
        m_candidates->setCommandText(
            SqlDokumentLinkCandidates(m_kundenId, m_standort, mode).join(QStringLiteral("\r\n")));
        m_candidates->open();
        for (m_candidates->first(); !m_candidates->eof(); m_candidates->next()) {
            combo->addItem(m_candidates->fieldByName(QStringLiteral("Bezeichnung")).asString(),
                           m_candidates->fieldByName(QStringLiteral("FK_ID")).asString());
        }
    }
    // Adding the first item to an empty combo box selects it; -1 undoes that, so a link is set
    // only by a deliberate choice.
    combo->setCurrentIndex(-1);
    combo->setEnabled(combo->count() > 0);
}

QString TForm_DLG_Dokument_Add::ChosenLink() const
{
    return m_ui->DBLookupComboBox_Verknuepfung->currentData().toString();
}

void TForm_DLG_Dokument_Add::ChooseLink(const QString& fkId)
{
    QComboBox* combo = m_ui->DBLookupComboBox_Verknuepfung;
    // A link that is not among the loaded candidates also ends up as -1, and ChosenLink() is then
    // empty.
    combo->setCurrentIndex(fkId.isEmpty() ? -1 : combo->findData(fkId));
}

bool TForm_DLG_Dokument_Add::CheckDocType()
{
    if (DocType() > 0)
        return true;
    ShowInfo(QStringLiteral("Dokumententyp muss ausgewählt werden!"));
    m_ui->DBLookupComboBox_DocType->setFocus();
    return false;
}

bool TForm_DLG_Dokument_Add::InsertDokument()
{
    if (!CheckDocType())
        return false;
    // The file is read completely, up to kMaxDokumentBytes, before the database is touched; a
    // refused file therefore writes nothing.
    ReadBounds bounds;
    bounds.bytes = kMaxDokumentBytes;
    QByteArray data;
    try {
        data = ReadBoundedFile(m_path, QStringLiteral("Die Datei ") + QFileInfo(m_path).fileName(), bounds);
    } catch (const InputRefused& refused) {
        ShowError(refused.message());
        return false;
    }
    NewDokument dokument;
    dokument.kundenId = m_kundenId;
    dokument.standort = m_standort;
    dokument.bezeichnung = m_ui->ComboBox_Bezeichnung->currentText();
    dokument.dateiname = QFileInfo(m_path).fileName();
    dokument.docType = DocType();
    // With a link mode but no chosen candidate, ChosenLink() gives an empty text, and the document
    // is saved without asking for a link.
    if (LinkMode() != DokumentLink::Ohne)
        dokument.docZuordnung = ChosenLink();
    try {
        // The leading :: picks the free function of the document store over this method. Its
        // result is the new id that DokumentId() reports afterwards.
        m_dokumentId = ::InsertDokument(DialogContext(m_standort), dokument, data);
    } catch (const DataError& error) {
        ShowError(QStringLiteral("Das Dokument konnte nicht gespeichert werden.\n\n") + error.message());
        return false;
    }
    return true;
}

bool TForm_DLG_Dokument_Add::UpdateDokument()
{
    if (!CheckDocType())
        return false;
    // Three cases are kept apart: "ohne" passes an empty link, a chosen candidate passes its
    // FK_ID, and a link mode without a choice passes no value at all.
    std::optional<QString> link;
    if (LinkMode() == DokumentLink::Ohne)
        link = QString();
    else if (!ChosenLink().isEmpty())
        link = ChosenLink();
    try {
        ::UpdateDokument(DialogContext(m_standort), m_dokumentId, m_standort, m_ui->ComboBox_Bezeichnung->currentText(),
                         DocType(), link);
    } catch (const DataError& error) {
        ShowError(QStringLiteral("Das Dokument konnte nicht gespeichert werden.\n\n") + error.message());
        return false;
    }
    return true;
}

void TForm_DLG_Dokument_Add::ButtonOKClick()
{
    if (m_edit) {
        if (UpdateDokument())
            accept();
        return;
    }
    // The file is checked on each click, not when the dialog opens, because it may have changed or
    // vanished in between.
    if (const QString problem = DokumentFileProblem(m_path); !problem.isEmpty()) {
        ShowError(problem);
        return;
    }
    if (!InsertDokument())
        return;
    // The original is touched only after the insert succeeded, so a failed save never costs the
    // user the file. If deleting fails, a warning is enough: the document is stored and the dialog
    // still ends with OK.
    if (m_ui->CheckBox_DeleteFile->isChecked() && QFileInfo::exists(m_path)) {
        QFile original(m_path);
        original.setPermissions(original.permissions() | QFileDevice::WriteOwner);
        if (!original.remove())
            ShowWarning(QStringLiteral("Die Originaldatei konnte nicht gelöscht werden:\n") + m_path);
    }
    accept();
}
