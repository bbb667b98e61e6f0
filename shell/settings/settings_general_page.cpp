/*
 * Binds two check boxes to registry settings of the workstation. The constructor makes one
 * property per box, and loading, following clicks and saving then run over that list through the
 * base class.
 */
#include "shell/settings/settings_general_page.h"

#include <QCheckBox>

#include "data/core/scope_guard.h"
#include "shell/settings/workstation_settings.h"
#include "shell/settings/zorv_dev_property.h"
#include "ui_settings_general_page.h"

TFrame_Einstellungen_Allgemein::TFrame_Einstellungen_Allgemein(QWidget* parent)
    : TFrame_Einstellungen_Default(parent), m_ui(std::make_unique<Ui::TFrame_Einstellungen_Allgemein>())
{
    // The base constructor has already created Panel_Bereich; this page's controls go inside it.
    m_ui->setupUi(Panel_Bereich());
    for (auto [box, setting] : {std::pair{m_ui->CheckBox_UpdateCheck, &kCheckOnAppStart},
                                std::pair{m_ui->CheckBox_Fragen_Programmende, &kQuestCloseApp}}) {
        auto* property = new TZorvDevProperty(this, psRegistry, QLatin1String(setting->name),
                                              QLatin1String(setting->subKey), QString(), box);
        // clicked comes only from the user, not from setChecked, so showing a loaded value does
        // not count as an edit.
        connect(box, &QCheckBox::clicked, this, [this, property] { PropertyChanged(property); });
        m_properties << property;
    }
}

TFrame_Einstellungen_Allgemein::~TFrame_Einstellungen_Allgemein() = default;

bool TFrame_Einstellungen_Allgemein::LoadSettings()
{
    SetLoading(true);
    // Ends the loading state on every way out, also by an exception; otherwise PropertyChanged
    // would go on ignoring the user.
    const ScopeGuard loaded([this] { SetLoading(false); });
    for (TZorvDevProperty* property : m_properties)
        property->LoadValue();
    return true;
}

bool TFrame_Einstellungen_Allgemein::SaveSettings()
{
    return SaveProperties(m_properties);
}
