/*
 * Shows a customer's free-text anamnesis and diagnosis list, each held in a Dataset that is filled
 * from a select. Loading happens when the sheet becomes visible or through Reload, for the
 * customer the card holds at that moment. Typing puts m_anamnese into Edit, which marks the card
 * as changed; PostAnamnese then writes the text and CancelAnamnese drops it. m_loading mutes that
 * signal while the sheet itself moves the record, and m_loaded keeps what was read for the later
 * save.
 */
#include "customers/card/anamnesis_sheet.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolButton>

#include "components/grid/db_grid.h"
#include "customers/card/card_sql.h"
#include "customers/card/customer_card.h"
#include "customers/record/diagnosis_lines.h"
#include "data/core/db_connection.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "data/dataset/field_link.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "ui_anamnesis_sheet.h"

DatedAnamnese InsertAnamneseDate(const QString& text, const QString& date)
{
    const QStringList top{date, QString(), QString(), QString(), QString(34, u'_'), QString()};
    DatedAnamnese dated;
    // The last list entry is empty, so the block ends with a line break; the extra one before a
    // non-empty text leaves a blank line between the divider and the old text.
    dated.text = top.join(u'\n') + (text.isEmpty() ? QString() : u'\n' + text);
    dated.caret = static_cast<int>(date.size()) + 2; // start of the third line
    return dated;
}

CustomerAnamnesisSheet::CustomerAnamnesisSheet(TFRAME_Kundenstammdaten_ZorvDevCtrl& card, QWidget* parent)
    : QWidget(parent), m_card(card), m_ui(std::make_unique<Ui::CustomerAnamnesisSheet>()),
      m_anamnese(new Dataset(this)), m_diagnosen(new Dataset(this))
{
    m_ui->setupUi(this);
    m_anamnese->setObjectName(QStringLiteral("ADOQuery_Anamnese"));
    m_anamnese->addField(QStringLiteral("Kunden_ID"), FieldType::String, 10);
    m_anamnese->addField(QStringLiteral("StandortID"), FieldType::Integer);
    m_anamnese->addField(QStringLiteral("Anamnese"), FieldType::Memo);
    new FieldLink(m_ui->DBMemo_Anamnese, m_anamnese, QStringLiteral("Anamnese"), this);
    // Only Edit counts as the user's change: loading goes through append() and runs under
    // m_loading as well.
    connect(m_anamnese, &Dataset::stateChanged, this, [this] {
        if (!m_loading && m_anamnese->state() == DatasetState::Edit)
            m_card.SetDataChanged(true);
    });

    m_diagnosen->setObjectName(QStringLiteral("ClientDataSet_Diagnosen"));
    m_diagnosen->addField(QStringLiteral("Daten"), FieldType::String, 255);
    m_diagnosen->addField(QStringLiteral("Rezept_ID"), FieldType::String, 10);
    m_diagnosen->addField(QStringLiteral("NumOfColor"), FieldType::Integer);
    m_diagnosen->addField(QStringLiteral("LineBts"), FieldType::Integer);
    TZorvDevDbGrid* grid = m_ui->DBGrid_Diagnosen;
    grid->Columns().Add(QStringLiteral("Daten"), QStringLiteral("Diagnosen"), 500);
    grid->SetReadOnly(true);
    grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    grid->SetDesigner(ZorvDevDbGridDesigner_Global());
    grid->SetDataSource(m_diagnosen);
    grid->horizontalHeader()->setStretchLastSection(true);
    // With default drawing off, the handler below sets font and brush first and then has to call
    // DefaultDrawColumnCell itself, or the cells would stay empty.
    grid->SetDefaultDrawing(false);
    // Headings bold; the prescriptions alternate between the designer's two row colours.
    grid->OnDrawColumnCell = [grid](QObject*, const QRect& rect, int dataCol, TZorvDevColumn* column,
                                    TGridDrawState state) {
        TGridCanvas& canvas = grid->Canvas();
        if (grid->DrawingValue(QStringLiteral("LineBts")).toInt() == 1)
            canvas.Font.setBold(true);
        if (!state.testFlag(TGridDrawStateFlag::gdSelected)) {
            const bool odd = grid->DrawingValue(QStringLiteral("NumOfColor")).toInt() == 1;
            if (const TZorvDevDbGridDesigner* designer = grid->Designer()) {
                canvas.Brush = odd ? designer->RowColors().OddRowColor() : designer->RowColors().EvenRowColor();
                canvas.FontColor =
                    odd ? designer->RowColors().OddRowTextColor() : designer->RowColors().EvenRowTextColor();
            } else {
                canvas.Brush = odd ? QColor(0xE8, 0xF0, 0xFA) : QColor(Qt::white);
            }
        }
        grid->DefaultDrawColumnCell(rect, dataCol, column, state);
    };
    // For a new customer the toggle loads nothing; Reload reads the box again when it next fills
    // the list.
    connect(m_ui->CheckBox_Therapieziele, &QCheckBox::toggled, this, [this] {
        RunAtScreenBoundary([this] {
            if (!m_card.IsNewKunde())
                LoadDiagnosen(m_card.KundenID(), Session().standort, m_ui->CheckBox_Therapieziele->isChecked() ? 3 : 2);
        });
    });
}

CustomerAnamnesisSheet::~CustomerAnamnesisSheet() = default;

QPlainTextEdit* CustomerAnamnesisSheet::DBMemo_Anamnese() const
{
    return m_ui->DBMemo_Anamnese;
}

QCheckBox* CustomerAnamnesisSheet::CheckBox_Therapieziele() const
{
    return m_ui->CheckBox_Therapieziele;
}

QToolButton* CustomerAnamnesisSheet::ToolButton_Datum() const
{
    return m_ui->ToolButton_Datum;
}

TZorvDevDbGrid* CustomerAnamnesisSheet::DBGrid_Diagnosen() const
{
    return m_ui->DBGrid_Diagnosen;
}

void CustomerAnamnesisSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    RunAtScreenBoundary([this] { Reload(true); });
}

void CustomerAnamnesisSheet::Reload(bool onlyMissing)
{
    if (m_card.IsNewKunde() || !m_card.ADOQuery_Kunde_Stammdaten().active())
        return;
    const QString kundenId = m_card.KundenID();
    // Compared before m_kundenId is overwritten: when the card has moved to another customer, both
    // lists are read again even with `onlyMissing`, although their datasets are still active.
    const bool stale = kundenId != m_kundenId;
    m_kundenId = kundenId;
    if (!onlyMissing || stale || !m_anamnese->active())
        LoadAnamnese(kundenId);
    if (!onlyMissing || stale || !m_diagnosen->active())
        LoadDiagnosen(kundenId, Session().standort, m_ui->CheckBox_Therapieziele->isChecked() ? 3 : 2);
}

// Runs the select before touching the dataset, so a query that throws leaves the shown text in
// place. No row still yields a record and true; more than one yields no record, a locked memo and
// false.
bool CustomerAnamnesisSheet::LoadAnamnese(const QString& kundenId)
{
    const SessionContext context = Session();
    const SqlRows rows =
        context.connection().select(SqlKundeAnamnese(kundenId, context.standort).join(QStringLiteral("\r\n")));
    const ScopedValue loading(m_loading, true);
    m_anamnese->close();
    m_anamnese->createDataSet();
    m_ui->DBMemo_Anamnese->setReadOnly(true);
    if (rows.rows.size() > 1)
        return false;
    // Without details row (damaged or imported data) the anamnesis starts empty; saving writes the row.
    m_loaded =
        DecodeAnamnese(rows.isEmpty() ? QVariant() : rows.value(0, QStringLiteral("Anamnese")), AnamneseKeyText());
    m_loaded.rowMissing = rows.isEmpty();
    m_anamnese->append();
    m_anamnese->fieldByName(QStringLiteral("Kunden_ID")).setValue(kundenId);
    m_anamnese->fieldByName(QStringLiteral("StandortID")).setValue(context.standort);
    m_anamnese->fieldByName(QStringLiteral("Anamnese")).setValue(m_loaded.text);
    m_anamnese->post();
    m_anamnese->mergeChangeLog();
    // Text kept under another key is shown, never overwritten.
    m_ui->DBMemo_Anamnese->setReadOnly(!m_loaded.readable);
    return true;
}

bool CustomerAnamnesisSheet::PostAnamnese()
{
    if (!m_anamnese->active() || m_anamnese->isEmpty())
        return true;
    // Brings the memo's text into the record before the state is checked, so that input not yet
    // transferred still counts.
    m_anamnese->updateRecord();
    if (m_anamnese->state() != DatasetState::Edit)
        return true;
    const ScopedValue loading(m_loading, true);
    const QString kundenId = m_anamnese->fieldByName(QStringLiteral("Kunden_ID")).asString();
    const QString text = m_anamnese->fieldByName(QStringLiteral("Anamnese")).asString();
    SessionContext context = Session();
    // Saves to the location the text was read from, even if the session has switched to another
    // since.
    context.standort = m_anamnese->fieldByName(QStringLiteral("StandortID")).asInteger();
    if (SaveAnamnese(context, kundenId, text, m_loaded))
        m_loaded.rowMissing = false;
    // Comes after SaveAnamnese so that an exception there leaves the record in Edit and the text
    // can be saved again.
    m_anamnese->post();
    m_loaded.text = text;
    return true;
}

void CustomerAnamnesisSheet::CancelAnamnese()
{
    if (m_anamnese->active() && m_anamnese->state() != DatasetState::Browse) {
        const ScopedValue loading(m_loading, true);
        m_anamnese->cancel();
    }
}

bool CustomerAnamnesisSheet::LoadDiagnosen(const QString& kundenId, int standort, int mode)
{
    // The lines are complete before the dataset is closed, so a failing select keeps the old list.
    const QList<DiagnosisLine> lines =
        BuildDiagnosisLines(Session().connection().select(SqlDiagnosen(kundenId, standort, mode)));
    m_diagnosen->close();
    m_diagnosen->createDataSet();
    m_diagnosen->disableControls();
    // Runs on every exit, also when an append throws; otherwise the grid would stay cut off from
    // the dataset.
    const ScopeGuard enable([this] { m_diagnosen->enableControls(); });
    for (const DiagnosisLine& line : lines) {
        m_diagnosen->append();
        m_diagnosen->fieldByName(QStringLiteral("Daten")).setValue(line.daten.left(255));
        m_diagnosen->fieldByName(QStringLiteral("Rezept_ID")).setValue(line.rezeptId);
        m_diagnosen->fieldByName(QStringLiteral("NumOfColor")).setValue(line.numOfColor);
        m_diagnosen->fieldByName(QStringLiteral("LineBts")).setValue(line.lineBts);
        m_diagnosen->post();
    }
    m_diagnosen->first();
    return m_diagnosen->active();
}

void CustomerAnamnesisSheet::DatumEinfuegen()
{
    if (!m_anamnese->active() || !m_loaded.readable)
        return;
    // edit() must come before the memo changes: its state change marks the card, and the new text
    // needs an editing record to land in.
    if (m_anamnese->recordCount() == 1 && m_anamnese->state() == DatasetState::Browse)
        m_anamnese->edit();
    QPlainTextEdit* memo = m_ui->DBMemo_Anamnese;
    const DatedAnamnese dated =
        InsertAnamneseDate(memo->toPlainText(), Session().serverDate().toString(QStringLiteral("dd.MM.yyyy")));
    memo->setPlainText(dated.text);
    QTextCursor caret = memo->textCursor();
    caret.setPosition(dated.caret);
    memo->setTextCursor(caret);
    if (memo->isVisible())
        memo->setFocus();
}
