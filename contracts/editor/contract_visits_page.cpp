// The page "Besuchsverlauf": the visits charged to the contract.
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

#include "components/grid/db_grid.h"
#include "components/panels/chevron_panel.h"
#include "contracts/editor/contract_editor_frame.h"
#include "contracts/editor/contract_editor_sql.h"
#include "contracts/editor/editor_pickers.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/questions.h"
#include "data/core/scope_guard.h"
#include "data/dataset/check_box_links.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/field_link.h"
#include "data/domain/domain_records.h"
#include "data/domain/visit_months.h"
#include "data/domain/visit_writers.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "ui_contract_editor_frame.h"
#include "ui_contract_visits_page.h"

namespace {
const QStringList kBesuchLeistungBoxen = {
    QStringLiteral("DBCheckBox_BvLeistung1"), QStringLiteral("DBCheckBox_BvLeistung2"),
    QStringLiteral("DBCheckBox_BvLeistung3"), QStringLiteral("DBCheckBox_BvLeistung4"),
    QStringLiteral("DBCheckBox_BvLeistung5"), QStringLiteral("DBCheckBox_BvLeistung6")};

// Ctrl+Delete in the visit list.
class BesuchKeys : public QObject {
public:
    BesuchKeys(QObject* parent, std::function<void()> loeschen) : QObject(parent), m_loeschen(std::move(loeschen)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)) {
                m_loeschen();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_loeschen;
};
} // namespace

QWidget* TFRAME_Vertrag_Default::buildBesuchePage()
{
    auto* page = new QWidget(m_ui->PageControl_Vertrag);
    Ui::ContractVisitsPage& ui = *m_besuchsverlaufUi;
    ui.setupUi(page);
    ui.ChevronPanel_Besuch->SetCaption(QStringLiteral(" ---- Infopanel Besuchsverlaufeintrag  ----"));
    ui.ChevronPanel_Besuch->SetExpanded(true);
    // Date and time are two pickers on the one field: each keeps the other's part.
    SetUpEditorDatePicker(ui.DBDateTimePicker_BvDatum, &m_besucheEdit, "Datum");
    ui.DBDateTimePicker_BvDatum->SetNullAllowed(false);
    SetUpEditorDatePicker(ui.DBDateTimePicker_BvZeit, &m_besucheEdit, "Datum");
    ui.DBDateTimePicker_BvZeit->SetFormat(QStringLiteral("HH:mm"));
    ui.DBDateTimePicker_BvZeit->SetNullAllowed(false);
    m_leistungBoxen = {ui.DBCheckBox_BvLeistung1, ui.DBCheckBox_BvLeistung2, ui.DBCheckBox_BvLeistung3,
                       ui.DBCheckBox_BvLeistung4, ui.DBCheckBox_BvLeistung5, ui.DBCheckBox_BvLeistung6};

    setUpBesuche();
    new FieldLink(ui.DBMemo_BvBemerkung, &m_besucheEdit, QStringLiteral("Bemerkung"), this);
    for (QCheckBox* box : m_leistungBoxen)
        m_leistungBoxLinks.push_back(new FieldLink(box, &m_besucheEdit, QStringLiteral("Leistung"), this));
    connect(ui.Button_NeuerBesuch, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { NewBesuch(); }); });
    ui.DBGrid_Besuchsverlauf->installEventFilter(
        new BesuchKeys(ui.DBGrid_Besuchsverlauf, [this] { RunAtScreenBoundary([this] { DeleteBesuch(); }); }));
    return page;
}

void TFRAME_Vertrag_Default::setUpBesuche()
{
    m_besucheEdit.setObjectName(QStringLiteral("ClientDataSet_Vertrag_Besuchsverlauf_Edit"));
    m_besucheEdit.setParent(this);
    m_besucheShow.setObjectName(QStringLiteral("ClientDataSet_Vertrag_Besuchsverlauf_Show"));
    m_besucheEdit.setUpdateMode(UpdateMode::Cached);
    m_besucheEdit.addField(QStringLiteral("Verlauf_ID"), FieldType::String, 10);
    m_besucheEdit.addField(QStringLiteral("Datum"), FieldType::DateTime);
    m_besucheEdit.addField(QStringLiteral("Leistung"), FieldType::Integer);
    m_besucheEdit.addField(QStringLiteral("Bemerkung"), FieldType::String, 255);
    m_besucheEdit.BeforeUpdateRecord = [this](Dataset& rows, UpdateKind kind) { return writeBesuchRow(rows, kind); };
    m_besucheEdit.AfterEdit = [this](Dataset&) { markChanged(); };
    m_besucheEdit.AfterInsert = [this](Dataset&) { markChanged(); };
    connect(&m_besucheEdit, &Dataset::stateChanged, this, [this] { updateBesuchEditing(); });
    connect(&m_besucheEdit, &Dataset::fieldChanged, this, [this](Field* field) {
        if (field && field->fieldName() == QLatin1String("Leistung"))
            UpdateLeistungsBoxen();
    });
    m_besucheShow.AfterScroll = [this](Dataset& show) {
        if (IsEditing(m_besucheEdit) || !m_besucheEdit.active() || show.isEmpty())
            return;
        m_besucheEdit.locate(QStringLiteral("Verlauf_ID"), show.fieldByName(QStringLiteral("Verlauf_ID")).value());
        UpdateLeistungsBoxen();
    };
    TZorvDevDbGrid* grid = m_besuchsverlaufUi->DBGrid_Besuchsverlauf;
    grid->Columns().Add(QStringLiteral("Datum"), QStringLiteral("Datum"), 90);
    grid->Columns().Add(QStringLiteral("Bemerkung"), QStringLiteral("Bemerkung"), 200)->SetAutoWidth(true);
    grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    grid->SetDataSource(&m_besucheShow);
}

bool TFRAME_Vertrag_Default::LoadBesuche(const QString& vertragId, const QString& standort)
{
    const ScopedValue filling(m_filling, true);
    m_besucheShow.close();
    m_besucheEdit.close();
    m_besucheEdit.setConnection(&Session().connection());
    m_besucheEdit.setCommandText(VertragsBesucheSql(vertragId, standort.toInt()));
    m_besucheEdit.open();
    m_besucheShow.cloneCursor(m_besucheEdit);
    m_besucheShow.fieldByName(QStringLiteral("Datum")).setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    const bool open = m_besucheEdit.active() && m_besucheShow.active();
    if (open)
        m_besucheShow.last();
    m_besuchsverlaufUi->Label_Teilnahmen->setText(QStringLiteral("Teilnahmen: %1").arg(m_besucheShow.recordCount()));
    updateBesuchEditing();
    UpdateLeistungsBoxen();
    return open;
}

void TFRAME_Vertrag_Default::NewBesuch()
{
    if (!m_besucheEdit.active() || IsEditing(m_besucheEdit))
        return;
    m_besucheEdit.append();
    m_besucheEdit.fieldByName(QStringLiteral("Datum")).setValue(Session().serverNow());
    m_besucheEdit.fieldByName(QStringLiteral("Leistung")).setValue(0);
    m_besuchsverlaufUi->DBMemo_BvBemerkung->setFocus();
}

bool TFRAME_Vertrag_Default::checkBesuch()
{
    if (!m_besucheEdit.active() || !IsEditing(m_besucheEdit))
        return true;
    m_besucheEdit.updateRecord();
    if (!CheckVisitHasService(&m_besucheEdit, false)) {
        ShowPage(QStringLiteral("Besuchsverlauf"));
        ShowError(QStringLiteral("Es wurde keine Leistung ausgewählt, Besuch kann nicht gespeichert werden!"));
        return false;
    }
    m_besucheEdit.post();
    return true;
}

bool TFRAME_Vertrag_Default::writeBesuchRow(Dataset& rows, UpdateKind kind)
{
    DbConnection& db = Session().connection();
    const QString bemerkung = rows.fieldByName(QStringLiteral("Bemerkung")).asString();
    const int leistung = rows.fieldByName(QStringLiteral("Leistung")).asInteger();
    const QDateTime datum = rows.fieldByName(QStringLiteral("Datum")).asDateTime();
    if (kind == UpdateKind::Modify) {
        const QString verlaufId = rows.fieldByName(QStringLiteral("Verlauf_ID")).oldValue().toString();
        CountVisitMoved(db, verlaufId, m_standortId, datum);
        db.execute(UpdateBesuchSql(verlaufId, m_standortId, bemerkung, leistung, datum));
    } else if (kind == UpdateKind::Insert) {
        db.execute(InsertBesuchSql(rows.fieldByName(QStringLiteral("Verlauf_ID")).asString(), m_vertragId, m_standortId,
                                   datum, bemerkung, leistung));
        CountVisit(db, m_vertragId, m_standortId, datum.date(), 1);
    }
    return true;
}

void TFRAME_Vertrag_Default::updateBesuchEditing()
{
    Ui::ContractVisitsPage& ui = *m_besuchsverlaufUi;
    const bool editing = m_besucheEdit.active() && IsEditing(m_besucheEdit);
    ui.Button_NeuerBesuch->setEnabled(!editing);
    ui.DBGrid_Besuchsverlauf->setEnabled(!editing);
    if (editing && !ui.ChevronPanel_Besuch->Expanded())
        ui.ChevronPanel_Besuch->SetExpanded(true);
    ui.ChevronPanel_Besuch->setEnabled(editing || (m_besucheEdit.active() && !m_besucheEdit.isEmpty()));
}

void TFRAME_Vertrag_Default::UpdateLeistungsBoxen()
{
    const bool besuche = m_besucheEdit.active() && (!m_besucheEdit.isEmpty() || IsEditing(m_besucheEdit));
    const int leistung = besuche ? m_besucheEdit.fieldByName(QStringLiteral("Leistung")).asInteger() : 0;
    if (besuche)
        BindBitCheckBoxes(this, leistung, 2, kBesuchLeistungBoxen);
    for (int n = 1; n <= static_cast<int>(m_leistungBoxen.size()); ++n) {
        QCheckBox* box = m_leistungBoxen[n - 1];
        const QVariant dienstleistung = m_leistungen.active() ? m_leistungen.lookup(QStringLiteral("Leistung_ID"), {n},
                                                                                    QStringLiteral("Dienstleistung_ID"))
                                                              : QVariant();
        if (dienstleistung.isNull()) {
            box->setVisible(false);
            box->setEnabled(false);
            continue;
        }
        box->setText(
            m_katalog.lookup(QStringLiteral("Dienstleistung_ID"), {dienstleistung}, QStringLiteral("Bezeichnung"))
                .toString());
        box->setEnabled(true);
        box->setVisible(besuche);
        m_leistungBoxLinks[n - 1]->refresh();
    }
}

void TFRAME_Vertrag_Default::DeleteBesuch()
{
    if (!m_besucheShow.active() || m_besucheShow.isEmpty() || IsEditing(m_besucheEdit)) {
        beep();
        return;
    }
    const SessionContext session = Session();
    if (!ConfirmDelete(0, session.isAdmin() || session.may(DeleteRight(0))))
        return;
    // The visit goes at once, with its day-list, detail and signature rows.
    if (!DeleteVisits(m_besucheShow.fieldByName(QStringLiteral("Verlauf_ID")).asString(), m_standortId, dvVerlaufId))
        return;
    (void)LoadBesuche(m_vertragId, QString::number(m_standortId));
}
