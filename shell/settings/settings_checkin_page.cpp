/*
 * Lets the check-in options of one location be edited on a settings page. The constructor binds
 * ten keys to controls and fills the form with the defaults of TCheckInSettings, the same ones
 * LoadCheckInSettings falls back to. LoadSettings opens the location's row and overwrites these
 * values, and SaveSettings hands the ten properties on for saving. The box for ignoring course
 * times also governs whether the tolerance controls can be used.
 */
#include "shell/settings/settings_checkin_page.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "components/softedit/soft_edit.h"
#include "data/core/scope_guard.h"
#include "data/dataset/ado_components.h"
#include "data/session/helper_class.h"
#include "shell/settings/config_rows.h"
#include "shell/settings/up_down.h"
#include "shell/settings/zorv_dev_property.h"
#include "ui_settings_checkin_page.h"

namespace {
// The backslash separates the levels of the path; LoadCheckInSettings reads the same keys from its
// section "CheckIn".
const QString kSection = QStringLiteral("configuration\\CheckIn");

// Writes a default as text that ReadBooleanText understands: "-1" is not 0 and so reads as true.
QString flag(bool on)
{
    return on ? QStringLiteral("-1") : QStringLiteral("0");
}

// Only digits and backspace reach the tolerance edits.
class DigitKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // Keys without text and control characters such as backspace skip the digit check and
            // go on to the edit. For a printable character a null result means refused, and
            // returning true swallows the key press.
            if (!text.isEmpty() && text.front().isPrint() &&
                TZorvHelperClass::FilterDigitKey(qobject_cast<QWidget*>(watched), text.front()).isNull())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

TFrame_Einstellungen_CheckIn::TFrame_Einstellungen_CheckIn(int standortId, QWidget* parent)
    : TFrame_Einstellungen_Default(parent), m_ui(std::make_unique<Ui::TFrame_Einstellungen_CheckIn>()),
      m_standortId(standortId)
{
    m_ui->setupUi(Panel_Bereich());
    // What the check-in engine works with while a key is missing, shown as such.
    const TCheckInSettings running;
    // Each default comes from `running`, so a changed default in TCheckInSettings shows up here
    // without further work.
    m_ignoreKurszeit = bind("Ignore_Kurszeit", flag(running.IgnoreKurszeit), m_ui->CheckBox_KurszeitIgno);
    m_vorKurs = bind("MaxMin_vor_Kurs", QString::number(running.MaxMinVorKurs), m_ui->ZorvSoftEdit_CheckIn_VorKB);
    m_nachKurs = bind("MaxMin_nach_Kurs", QString::number(running.MaxMinNachKurs), m_ui->ZorvSoftEdit_CheckIn_NachKB);
    m_zertKursMsg = bind("ZertKursMsg", flag(running.ZertKursMsg), m_ui->CheckBox_MsgZertKurs);
    m_noWarnQuery = bind("NoWarnQuery", flag(running.NoWarnQuery), m_ui->CheckBox_FastEncloseML);
    m_alwaysIntoInfopanel = bind("AlwaysIntoInfopanel", flag(running.AlwaysIntoInfopanel), m_ui->CheckBox_BemInfopanel);
    m_alwaysToFront = bind("AlwaysToFront", flag(running.AlwaysToFront), m_ui->CheckBox_MLOnTop);
    m_warnVisitsInWeek = bind("WarnVisitsInWeek", flag(running.WarnVisitsInWeek), m_ui->CheckBox_AnzProWoche);
    // The box means the opposite of the field: PlayAllJingles is true by default, so the key's
    // default is "0" and the box starts unticked.
    m_onlyErrorJingles = bind("OnlyErrorJingles", flag(!running.PlayAllJingles), m_ui->CheckBox_PlayJingleCheckIn);
    m_warnOutOfUnits = bind("WarnOutOfUnits", flag(running.WarnOutOfUnits), m_ui->CheckBox_MsgOofUnit);

    // The form shows the same values until a row is loaded (a location without one keeps them).
    m_ui->CheckBox_KurszeitIgno->setChecked(running.IgnoreKurszeit);
    m_ui->CheckBox_MsgZertKurs->setChecked(running.ZertKursMsg);
    m_ui->CheckBox_FastEncloseML->setChecked(running.NoWarnQuery);
    m_ui->CheckBox_BemInfopanel->setChecked(running.AlwaysIntoInfopanel);
    m_ui->CheckBox_MLOnTop->setChecked(running.AlwaysToFront);
    m_ui->CheckBox_AnzProWoche->setChecked(running.WarnVisitsInWeek);
    m_ui->CheckBox_PlayJingleCheckIn->setChecked(!running.PlayAllJingles);
    m_ui->CheckBox_MsgOofUnit->setChecked(running.WarnOutOfUnits);

    // One filter serves both edits and belongs to the page, so it lives as long as they do.
    auto* digits = new DigitKeyFilter(this);
    for (auto [edit, upDown] : {std::pair{m_ui->ZorvSoftEdit_CheckIn_VorKB, m_ui->UpDown_CheckIn_Vor},
                                std::pair{m_ui->ZorvSoftEdit_CheckIn_NachKB, m_ui->UpDown_CheckIn_Nach}}) {
        edit->SetAlignment(TZorvSoftEdit::taRightJustify);
        edit->installEventFilter(digits);
        // Pasted text obeys the same rule as typed keys.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        upDown->SetAssociate(edit);
    }
    // The starting minutes, 30 before and 30 after, go to the up-downs once SetAssociate has tied
    // them to their edits. The edits' text is not set directly here.
    m_ui->UpDown_CheckIn_Vor->SetPosition(running.MaxMinVorKurs);
    m_ui->UpDown_CheckIn_Nach->SetPosition(running.MaxMinNachKurs);

    // This box has its own connection because the tolerances must follow it. They are switched
    // first and the change is reported afterwards.
    connect(m_ui->CheckBox_KurszeitIgno, &QCheckBox::toggled, this, [this] {
        enableTolerances();
        PropertyChanged(m_ignoreKurszeit);
    });
    // The box may already have been ticked before the connection existed, so the state is set once
    // by hand. With the default of ignoring course times the tolerances start disabled.
    enableTolerances();
}

TFrame_Einstellungen_CheckIn::~TFrame_Einstellungen_CheckIn() = default;

// Needs setupUi to have run, as it compares against a control of the form. CheckBox_KurszeitIgno
// is left out of the connections, since the constructor connects it and its change would otherwise
// be reported twice.
TZorvDevProperty* TFrame_Einstellungen_CheckIn::bind(const char* key, const QString& defaultValue, QWidget* control)
{
    auto* property = new TZorvDevProperty(this, psConfigDocument, QLatin1String(key), kSection, defaultValue, control);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        connect(edit, &QLineEdit::textChanged, this, [this, property] { PropertyChanged(property); });
    else if (auto* box = qobject_cast<QCheckBox*>(control); box && box != m_ui->CheckBox_KurszeitIgno)
        connect(box, &QCheckBox::toggled, this, [this, property] { PropertyChanged(property); });
    return property;
}

void TFrame_Einstellungen_CheckIn::enableTolerances()
{
    // On a read-only page the tolerances stay disabled whatever the box says.
    const bool on = !ReadOnly() && !m_ui->CheckBox_KurszeitIgno->isChecked();
    for (QWidget* control :
         {static_cast<QWidget*>(m_ui->Panel_Toleranz), static_cast<QWidget*>(m_ui->ZorvSoftEdit_CheckIn_VorKB),
          static_cast<QWidget*>(m_ui->ZorvSoftEdit_CheckIn_NachKB), static_cast<QWidget*>(m_ui->UpDown_CheckIn_Vor),
          static_cast<QWidget*>(m_ui->UpDown_CheckIn_Nach), static_cast<QWidget*>(m_ui->Label_CheckIn_Vor),
          static_cast<QWidget*>(m_ui->Label_CheckIn_Nach)})
        control->setEnabled(on);
}

// Loads the text first and then moves the up-down to the same number, so that stepping goes on
// from the loaded value: "45" puts it at 45. Text that is no whole number leaves the position
// where it was.
void TFrame_Einstellungen_CheckIn::loadTolerance(TZorvDevProperty* property, TUpDown* upDown)
{
    property->LoadValue();
    bool ok = false;
    const int minutes = property->CurrentValue.trimmed().toInt(&ok);
    if (ok)
        upDown->SetPosition(minutes);
}

bool TFrame_Einstellungen_CheckIn::LoadSettings()
{
    SetLoading(true);
    // Runs on the early return below too, so loading never stays switched on and the tolerances
    // match the box that was loaded.
    const ScopeGuard loaded([this] {
        SetLoading(false);
        enableTolerances();
    });
    OpenConfigRow(m_standortId);
    // A location without a document is no failure: the form keeps what it shows and the answer is
    // true.
    if (ADOQuery_xmlData().isEmpty())
        return true;
    // From here on the row is open, which the properties need to read their values.
    m_ignoreKurszeit->LoadValue();
    loadTolerance(m_vorKurs, m_ui->UpDown_CheckIn_Vor);
    loadTolerance(m_nachKurs, m_ui->UpDown_CheckIn_Nach);
    for (TZorvDevProperty* property : {m_zertKursMsg, m_noWarnQuery, m_alwaysIntoInfopanel, m_alwaysToFront,
                                       m_warnVisitsInWeek, m_onlyErrorJingles, m_warnOutOfUnits})
        property->LoadValue();
    return true;
}

bool TFrame_Einstellungen_CheckIn::SaveSettings()
{
    // The list is written out by hand, as it is in LoadSettings. A new option has to be added to
    // the constructor, to LoadSettings and here, or it would show without being loaded or saved.
    return SaveProperties({m_ignoreKurszeit, m_vorKurs, m_nachKurs, m_zertKursMsg, m_noWarnQuery, m_alwaysIntoInfopanel,
                           m_warnVisitsInWeek, m_alwaysToFront, m_onlyErrorJingles, m_warnOutOfUnits});
}
