/*
 * Keeps an on/off switch and a list of class names that callers can query. Optimize returns
 * without doing anything whatever its arguments, so turning the switch on changes no widget.
 * ZorvDevVCLOptimizer gives access to one shared object.
 */
#include "components/panels/vcl_optimizer.h"

TZorvDevVCLOptimizer::TZorvDevVCLOptimizer()
    : m_classList({QStringLiteral("TFrame"), QStringLiteral("TPanel"), QStringLiteral("TStatusBar"),
                   QStringLiteral("TPageControl"), QStringLiteral("TTabSheet"), QStringLiteral("TGroupBox"),
                   QStringLiteral("TLabel"), QStringLiteral("TEdit"), QStringLiteral("TGridPanel"),
                   QStringLiteral("TDBEdit"), QStringLiteral("TDBNavigator"), QStringLiteral("TZorvDevPCPanel"),
                   QStringLiteral("TZorvDevDropDownPanel"), QStringLiteral("TZorvDevPanelControl"),
                   QStringLiteral("TZorvDevDbGrid")})
{
}

bool TZorvDevVCLOptimizer::IsListed(const QString& className) const
{
    // Whole names are compared: "tpanel" matches TPanel, "TPan" doesn't.
    return m_classList.contains(className, Qt::CaseInsensitive);
}

void TZorvDevVCLOptimizer::Optimize(QObject* component, const QStringList& filter)
{
    // Nothing to switch (see the header); the guards stay for callers that rely on them.
    if (!m_active || !component || filter.isEmpty())
        return;
}

TZorvDevVCLOptimizer& ZorvDevVCLOptimizer()
{
    // Created on the first call and kept until the program ends.
    static TZorvDevVCLOptimizer instance;
    return instance;
}
