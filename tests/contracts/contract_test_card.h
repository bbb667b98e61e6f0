#pragma once

#include <QWidget>

#include "customers/interfaces/contract_tabs.h"

// The customer card's side of a contract tab: its unsaved-changes flag, the tab caption and the
// customer's last name.
class TestCard : public QWidget, public ContractFrameOwner {
public:
    bool KundeDataChanged() const override { return changed; }
    void SetDataChangedSubframe() override { changed = true; }
    void SetVertragTabCaption(QWidget*, const QString& text) override { caption = text; }
    QString KundeControlText(const QString& name) const override
    {
        return name == QLatin1String("DBEdit_Nachname") ? QStringLiteral("Editor") : QString();
    }
    Dataset* KontaktListe(const QString&) override { return nullptr; }

    bool changed = false;
    QString caption;
};
