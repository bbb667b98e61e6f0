/*
 * Lets the user choose date and kind of a provision and shows what it would cover. Changing
 * either, or showing the dialog, runs UpdateCounts, which takes the key from the embedded
 * history's summary, counts the unbilled visits on the server and refreshes labels, button,
 * warning and date colour. The history therefore has to be loaded before the dialog is shown;
 * until then the count and the button do nothing. Pressing the button passes the choice to
 * CheckProvisionChoice, whose verdict accepts, keeps open or aborts the dialog.
 */
#include "prescriptions/billing/provision_dialog.h"

#include <QDateEdit>
#include <QRadioButton>

#include "components/grid/db_grid.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "prescriptions/billing/billing_history_frame.h"
#include "prescriptions/billing/billing_rules.h"
#include "prescriptions/billing/prescription_billing_sql.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "ui_provision_dialog.h"

namespace {
// The result of a refused choice that closes the dialog.
constexpr int kAbortResult = 3;
} // namespace

TFORM_Dlg_VO_Bereitstellung::TFORM_Dlg_VO_Bereitstellung(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFORM_Dlg_VO_Bereitstellung>())
{
    m_ui->setupUi(this);
    // Created without a key, which the caller sets through Frame_AR_Verlauf. The panel is the
    // parent and so owns the frame.
    m_verlauf = new TFrame_Rezept_Abrechnung_Verlauf(m_ui->Panel_AR_Verlauf);
    m_verlauf->setObjectName(QStringLiteral("Frame_AR_Verlauf"));
    m_ui->Panel_AR_Verlauf->layout()->addWidget(m_verlauf);
    QPalette warning = m_ui->Label_Warnung->palette();
    warning.setColor(QPalette::WindowText, Qt::red);
    m_ui->Label_Warnung->setPalette(warning);
    m_ui->Label_Warnung->hide();

    // UpdateCounts queries the server and can throw, and Qt does not support exceptions that leave
    // a slot, so the handlers go through RunAtScreenBoundary.
    connect(m_ui->DateTimePicker_AR_Datum, &QDateEdit::dateChanged, this,
            [this] { RunAtScreenBoundary([this] { UpdateCounts(); }); });
    // The clicked signal comes from the user and not from setChecked, so the preselection in
    // showEvent does not trigger a count of its own.
    for (QRadioButton* item : {m_ui->RadioButton_ArArt_0, m_ui->RadioButton_ArArt_1, m_ui->RadioButton_ArArt_2})
        connect(item, &QRadioButton::clicked, this, [this] { RunAtScreenBoundary([this] { UpdateCounts(); }); });
    connect(m_ui->Button_Bereitstellen, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { Button_BereitstellenClick(); }); });
}

// Defined here because deleting the form through unique_ptr needs its complete type, which the
// header only declares.
TFORM_Dlg_VO_Bereitstellung::~TFORM_Dlg_VO_Bereitstellung() = default;

void TFORM_Dlg_VO_Bereitstellung::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A kind chosen earlier is dropped when the dialog is shown again. It is set before the count
    // because the warning depends on it.
    SetArArt(pkZwischenabrechnung);
    RunAtScreenBoundary([this] { UpdateCounts(); });
}

// A changed date emits dateChanged and so runs UpdateCounts, which returns at once while no
// history is loaded.
void TFORM_Dlg_VO_Bereitstellung::SetArDatum(const QDate& date)
{
    m_ui->DateTimePicker_AR_Datum->setDate(date);
}

QDate TFORM_Dlg_VO_Bereitstellung::GetArDatum() const
{
    return m_ui->DateTimePicker_AR_Datum->date();
}

int TFORM_Dlg_VO_Bereitstellung::GetArArt() const
{
    if (m_ui->RadioButton_ArArt_1->isChecked())
        return pkEndabrechnung;
    if (m_ui->RadioButton_ArArt_2->isChecked())
        return pkEndabrechnungAbbruch;
    return pkZwischenabrechnung;
}

void TFORM_Dlg_VO_Bereitstellung::SetArArt(int index)
{
    QRadioButton* items[] = {m_ui->RadioButton_ArArt_0, m_ui->RadioButton_ArArt_1, m_ui->RadioButton_ArArt_2};
    // The index is not checked: it must be 0 to 2, in the order of ProvisionKind, which GetArArt
    // maps back.
    items[index]->setChecked(true);
}

void TFORM_Dlg_VO_Bereitstellung::UpdateCounts()
{
    const Dataset& info = m_verlauf->ClientDataSet_AR_Info();
    if (info.isEmpty())
        return;
    const QDate chosen = GetArDatum();
    // This number comes from the loaded summary and ignores the chosen date; Label_TN_AR below
    // gets the count up to that date.
    m_ui->Label_TN_Neu->setText(info.fieldByName(QStringLiteral("cTNnew")).asString());
    const ProvisionCountEnd end = CountEndFor(chosen, info.fieldByName(QStringLiteral("AbgebrochenAm")).asDate());
    m_ui->Label_TnBis->setText(end.label);

    const QString rezeptId = info.fieldByName(QStringLiteral("Rezept_ID")).asString();
    const int standort = info.fieldByName(QStringLiteral("Standort_ID")).asInteger();
    // Counts up to the end from CountEndFor, which is the break-off date when the chosen one lies
    // after it.
    const SqlRows counted = Session().connection().select(SqlUnbilledVisitsUntil(rezeptId, standort, end.end));
    const int count = counted.value(0, QStringLiteral("c")).toInt();
    // With no visit to count, LTN is NULL and the time invalid, and LastVisitWarning then returns
    // false.
    const QDateTime lastVisit = counted.value(0, QStringLiteral("LTN")).toDateTime();
    m_ui->Label_TN_AR->setText(QString::number(count));
    m_ui->Button_Bereitstellen->setEnabled(count > 0);
    // The gap is measured to the chosen date, even when the count ends earlier at a break-off.
    m_ui->Label_Warnung->setVisible(LastVisitWarning(rezeptId, GetArArt(), lastVisit, chosen));

    bool future = false;
    // The colour is only a hint, so a DataError here must not undo the counts already shown.
    // Today's date is not yet in the future and stays white.
    try {
        future = chosen > Session().serverDate();
    } catch (const DataError&) {
        // Without the server's date the field stays white.
    }
    QPalette palette = m_ui->DateTimePicker_AR_Datum->palette();
    palette.setColor(QPalette::Base, future ? QColor(Qt::red) : QColor(Qt::white));
    m_ui->DateTimePicker_AR_Datum->setPalette(palette);
}

void TFORM_Dlg_VO_Bereitstellung::Button_BereitstellenClick()
{
    const Dataset& info = m_verlauf->ClientDataSet_AR_Info();
    // Has to run before GetArDatum is read for the check below. If it returns false, the dialog
    // stays open and nothing is checked.
    if (info.isEmpty() || !m_ui->DateTimePicker_AR_Datum->TakeTypedDate())
        return;
    auto date = [&info](const char* name) { return info.fieldByName(QLatin1String(name)).asDate(); };
    const ProvisionCheck check =
        CheckProvisionChoice(GetArArt(), info.fieldByName(QStringLiteral("Rezept_ID")).asString(), GetArDatum(),
                             date("GueltigBis"), info.fieldByName(QStringLiteral("cTNall")).asInteger(),
                             info.fieldByName(QStringLiteral("cAnzahl")).asInteger(), date("AbgebrochenAm"));
    switch (check.verdict) {
    case ProvisionVerdict::Accept:
        accept();
        break;
    case ProvisionVerdict::Refuse:
        ShowError(check.text);
        break;
    case ProvisionVerdict::Abort:
        ShowError(check.text);
        // The value 3 differs from QDialog's Accepted (1) and Rejected (0), so the caller can tell
        // this ending from OK and Cancel.
        done(kAbortResult);
        break;
    }
}

// This and the following accessors hand out widgets of the form. They stay owned by the dialog and
// are valid only as long as it exists.
QDateEdit* TFORM_Dlg_VO_Bereitstellung::DateTimePicker_AR_Datum() const
{
    return m_ui->DateTimePicker_AR_Datum;
}
QGroupBox* TFORM_Dlg_VO_Bereitstellung::RadioGroup_ArArt() const
{
    return m_ui->RadioGroup_ArArt;
}
QLabel* TFORM_Dlg_VO_Bereitstellung::Label_TnBis() const
{
    return m_ui->Label_TnBis;
}
QLabel* TFORM_Dlg_VO_Bereitstellung::Label_TN_AR() const
{
    return m_ui->Label_TN_AR;
}
QLabel* TFORM_Dlg_VO_Bereitstellung::Label_TN_Neu() const
{
    return m_ui->Label_TN_Neu;
}
QLabel* TFORM_Dlg_VO_Bereitstellung::Label_Warnung() const
{
    return m_ui->Label_Warnung;
}
QPushButton* TFORM_Dlg_VO_Bereitstellung::Button_Bereitstellen() const
{
    return m_ui->Button_Bereitstellen;
}
