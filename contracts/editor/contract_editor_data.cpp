/*
 * Reports user changes to the card, counts beeps, supplies the workstation's date and reopens
 * lists on the session's connection with new SQL.
 */
#include "contracts/editor/contract_editor_data.h"

#include <QApplication>

#include "customers/interfaces/contract_tabs.h"
#include "shell/session/session_context.h"

void ContractEditorData::markChanged() const
{
    // Stays silent for the editor's own writes, and without a card.
    if (!loading && !filling && card)
        card->SetDataChangedSubframe();
}

void ContractEditorData::beep()
{
    ++beeps;
    QApplication::beep();
}

QDate ContractEditorData::workstationToday() const
{
    return Session().workstationDate();
}

bool ContractEditorData::openList(Dataset& list, const QString& sql) const
{
    list.close();
    list.setConnection(&Session().connection());
    list.setCommandText(sql);
    list.open();
    return list.active();
}
