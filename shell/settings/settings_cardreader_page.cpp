/*
 * Connects the workstation's two card terminals with their registry values. The constructor binds
 * each value to a control, and edits made there are reported through PropertyChanged. LoadSettings
 * and SaveSettings both run over the one list that bind fills. The two active flags follow their
 * check boxes and decide which group is enabled.
 */
#include "shell/settings/settings_cardreader_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "data/core/scope_guard.h"
#include "shell/settings/zorv_dev_property.h"
#include "ui_settings_cardreader_page.h"

namespace {
// Both terminals use the same value names, so the path alone tells them apart.
const char* const kKVK = "CTAPI\\KVK";
const char* const kKunden = "CTAPI\\KUNDEN";
} // namespace

TFrame_Einstellungen_Cardreader::TFrame_Einstellungen_Cardreader(QWidget* parent)
    : TFrame_Einstellungen_Default(parent), m_ui(std::make_unique<Ui::TFrame_Einstellungen_Cardreader>())
{
    m_ui->setupUi(Panel_Bereich());
    TZorvDevProperty* kvkActive = bind("ctapi_active", kKVK, "", m_ui->CheckBox_KVK_Aktiv);
    bind("ctapi_dllname", kKVK, "", m_ui->Edit_KVK_dllName);
    bind("ctapi_portnr", kKVK, "0", m_ui->Edit_KVK_PortNr);
    bind("ctapi_terminalnr", kKVK, "0", m_ui->Edit_KVK_TerminalNr);
    TZorvDevProperty* cikActive = bind("ctapi_active", kKunden, "", m_ui->CheckBox_CIK_Aktiv);
    bind("ctapi_dllname", kKunden, "", m_ui->Edit_CIK_dllName);
    bind("ctapi_portnr", kKunden, "0", m_ui->Edit_CIK_PortNr);
    bind("ctapi_terminalnr", kKunden, "0", m_ui->Edit_CIK_TerminalNr);
    TZorvDevProperty* pollSpeed = bind("ctapi_pollmode", kKunden, "-1", m_ui->ComboBox_Pollspeed);
    // The property works with the position in the list instead of the entry's text.
    pollSpeed->ComboValueType = cvtIndex;
    // These have no control to fill, so LoadSettings passes over them.
    bind("ctapi_readernr", kKVK, "1", nullptr);
    bind("ctapi_pollmode", kKVK, "-1", nullptr);
    bind("ctapi_readernr", kKunden, "2", nullptr);
    // Done before the signal is connected below, so clearing the selection does not count as a
    // change.
    m_ui->ComboBox_Pollspeed->setCurrentIndex(-1);

    // bind connects only line edits; check boxes and the combo box are connected here. The flag is
    // updated before the change is reported, so the groups already match by then.
    connect(m_ui->CheckBox_KVK_Aktiv, &QCheckBox::toggled, this, [this, kvkActive](bool on) {
        setActive(m_kvkActive, on);
        PropertyChanged(kvkActive);
    });
    connect(m_ui->CheckBox_CIK_Aktiv, &QCheckBox::toggled, this, [this, cikActive](bool on) {
        setActive(m_cikActive, on);
        PropertyChanged(cikActive);
    });
    connect(m_ui->ComboBox_Pollspeed, &QComboBox::currentIndexChanged, this,
            [this, pollSpeed] { PropertyChanged(pollSpeed); });
    // Both flags start as false, so both groups are disabled until a box is ticked or loaded.
    enableGroups();
}

TFrame_Einstellungen_Cardreader::~TFrame_Einstellungen_Cardreader() = default;

TZorvDevProperty* TFrame_Einstellungen_Cardreader::bind(const char* valueName, const char* path,
                                                        const char* defaultValue, QWidget* control)
{
    auto* property = new TZorvDevProperty(this, psRegistry, QLatin1String(valueName), QLatin1String(path),
                                          QLatin1String(defaultValue), control);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        connect(edit, &QLineEdit::textChanged, this, [this, property] { PropertyChanged(property); });
    m_properties << property;
    return property;
}

bool TFrame_Einstellungen_Cardreader::LoadSettings()
{
    SetLoading(true);
    // Whatever happens, the groups follow the active boxes afterwards.
    const ScopeGuard loaded([this] {
        SetLoading(false);
        enableGroups();
    });
    for (TZorvDevProperty* property : m_properties) {
        if (property->Control)
            property->LoadValue();
    }
    return true;
}

bool TFrame_Einstellungen_Cardreader::SaveSettings()
{
    return SaveProperties(m_properties);
}

void TFrame_Einstellungen_Cardreader::setActive(bool& flag, bool on)
{
    if (on == flag)
        return;
    // The flag is kept up to date during loading as well; only the enabling waits, and the guard
    // in LoadSettings makes up for it.
    flag = on;
    if (!Loading())
        enableGroups();
}

void TFrame_Einstellungen_Cardreader::enableGroups()
{
    m_ui->GroupBox_KVK->setEnabled(m_kvkActive);
    m_ui->GroupBox_CIK->setEnabled(m_cikActive);
}
