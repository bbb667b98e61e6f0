/*
 * Builds the MySQL text that reads, writes and deletes contract models with their services and
 * cost rows, and that fills the provider lists; nothing is executed here. Callers pass raw values:
 * text is turned into literals by sqlfString and integers by sqlfInteger. A cost row is addressed
 * by VM_ID and Kosten_LFN, a service row by VM_ID and Dienstleistung_ID. Column aliases such as
 * aktiv, DPZA, Intervall, c and cStID are read by name in the models frame, so renaming one means
 * changing both places.
 */
#include "contracts/models/contract_models_sql.h"

#include <QStringList>

#include "data/core/sql_literals.h"

namespace {
// The line break is also the separator between the parts, so they need no blank at their ends.
QString lines(const QStringList& parts)
{
    return parts.join(QStringLiteral("\r\n"));
}

// The SET list of an update. The amount goes in unquoted, so its text must use a decimal point; a
// comma would end the value and start the next assignment.
QString costValuesList(const ModelCostValues& values)
{
    return QStringLiteral("Kosten_Grund=") + sqlfInteger(values.grund) + QStringLiteral(",Kosten_Bezeichnung=") +
           sqlfString(values.bezeichnung.trimmed()) + QStringLiteral(",Kosten_Betrag=") +
           values.betrag.toDecimalText() + QStringLiteral(",Kosten_Intervall=") + sqlfInteger(values.intervall);
}
} // namespace

QString SqlModelProviders()
{
    return lines({QStringLiteral("SELECT * FROM tab_vertrag_dienstleister"), QStringLiteral("WHERE 1")});
}

// For a new model the condition is 0: the result has no rows but carries the table's columns, and
// vmId is not used.
QString SqlModelRow(const QString& vmId, bool isNew)
{
    return lines({QStringLiteral("SELECT * FROM tab_vertragsmodelle"), QStringLiteral("WHERE"),
                  isNew ? QStringLiteral("0") : QStringLiteral("VM_ID = ") + sqlfString(vmId)});
}

// SEL is not a table column but a constant 0, which gives the rows a flag column.
QString SqlAvailableServices()
{
    return lines({QStringLiteral("SELECT * FROM("), QStringLiteral("SELECT 0 SEL, Dienstleistung_ID, Bezeichnung"),
                  QStringLiteral("FROM tab_vertrag_dienstleistungen"), QStringLiteral("WHERE 1"),
                  QStringLiteral("AND Typ = 0"), QStringLiteral(") ADOQuery_All_Vertragsleistungen"),
                  QStringLiteral("ORDER BY Bezeichnung ASC")});
}

// The stored Kosten_Intervall packs an interval and two flags. The last digit is the interval,
// returned as 10 to 19; the tens digit less 1 holds the flags, bit 1 as iv and bit 2 as ig. So 32
// gives interval 12, iv 0 and ig 2: a set ig is 2, not 1. The tens digit has to be at least 1,
// since 0 would become -1, which has both bits set.
QString SqlModelCostRows(const QString& vmId)
{
    // The casts give the two NULL columns a type, integer and text of 10 characters; a bare NULL
    // would have none of its own.
    return lines(
        {QStringLiteral("SELECT * FROM ("),
         QStringLiteral("SELECT VM_ID,Kosten_LFN,Kosten_Betrag,Kosten_Bezeichnung,Kosten_Grund"),
         QStringLiteral(",10 + (Kosten_Intervall MOD 10) Kosten_Intervall"),
         QStringLiteral(",(((Kosten_Intervall DIV 10) - 1) & 1) iv"),
         QStringLiteral(",(((Kosten_Intervall DIV 10) - 1) & 2) ig"), QStringLiteral(",0 Kosten_IntervallArt"),
         QStringLiteral(",CAST(NULL AS SIGNED) Kosten_LFN_calc"), QStringLiteral(",CAST(NULL AS CHAR(10)) VM_ID_calc"),
         QStringLiteral("FROM tab_vertragsmodelle_kosten vmk"), QStringLiteral("WHERE VM_ID=") + sqlfString(vmId),
         QStringLiteral(") t"), QStringLiteral("ORDER BY Kosten_LFN")});
}

// The left join keeps a service whose catalogue entry is gone; its Bezeichnung is then NULL.
QString SqlModelServiceRows(const QString& vmId)
{
    return lines({QStringLiteral("SELECT"), QStringLiteral(" tab_vm_dienstleistungen.*"),
                  QStringLiteral(",tab_vertrag_dienstleistungen.Bezeichnung"), QStringLiteral("FROM"),
                  QStringLiteral(" tab_vm_dienstleistungen"), QStringLiteral(" LEFT JOIN tab_vertrag_dienstleistungen"),
                  QStringLiteral(" USING(Dienstleistung_ID)"), QStringLiteral("WHERE"),
                  QStringLiteral(" tab_vm_dienstleistungen.VM_ID = ") + sqlfString(vmId),
                  QStringLiteral("ORDER BY Bezeichnung ASC")});
}

// DATABASE() restricts the search to the connected schema, so a table of the same name elsewhere
// on the server adds no rows.
QString SqlColumnDefaults(const QString& table)
{
    return QStringLiteral("SELECT COLUMN_NAME, COLUMN_DEFAULT FROM information_schema.COLUMNS WHERE "
                          "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ") +
           sqlfString(table) + QStringLiteral(" ORDER BY ORDINAL_POSITION");
}

// Begins with a blank so that it can be appended directly to a statement.
QString ModelRowWhere(const QString& vmId)
{
    return QStringLiteral(" WHERE 1 AND VM_ID = ") + sqlfString(vmId);
}

// Reads the highest number in use, not the next one: rows 1, 2 and 5 give 5. A model without cost
// rows still gives one row, holding NULL.
QString SqlNextCostLfn(const QString& vmId)
{
    return lines({QStringLiteral("SELECT MAX(Kosten_LFN) LFN"), QStringLiteral("FROM tab_vertragsmodelle_kosten"),
                  QStringLiteral("WHERE VM_ID = ") + sqlfString(vmId)});
}

// The values follow the column list by position, so a change to one needs the same change in the
// other.
QString SqlInsertModelCost(const QString& vmId, int lfn, const ModelCostValues& values)
{
    return QStringLiteral("INSERT INTO tab_vertragsmodelle_kosten (VM_ID,Kosten_LFN,Kosten_Betrag,Kosten_Intervall,"
                          "Kosten_Bezeichnung,Kosten_Grund) VALUES(") +
           sqlfString(vmId) + u',' + sqlfInteger(lfn) + u',' + values.betrag.toDecimalText() + u',' +
           sqlfInteger(values.intervall) + u',' + sqlfString(values.bezeichnung.trimmed()) + u',' +
           sqlfInteger(values.grund) + u')';
}

QString SqlUpdateModelCost(const QString& vmId, int lfn, const ModelCostValues& values)
{
    // The id is a text literal: unquoted, the server would read VM00000001 as a column.
    return QStringLiteral("UPDATE tab_vertragsmodelle_kosten SET ") + costValuesList(values) +
           QStringLiteral(" WHERE VM_ID=") + sqlfString(vmId) + QStringLiteral(" AND Kosten_LFN=") + sqlfInteger(lfn);
}

QString SqlDeleteModelCost(const QString& vmId, int lfn)
{
    return QStringLiteral("DELETE FROM tab_vertragsmodelle_kosten WHERE VM_ID=") + sqlfString(vmId) +
           QStringLiteral(" AND Kosten_LFN=") + sqlfInteger(lfn);
}

// Has no blank in front, unlike ModelRowWhere; SqlDeleteModelService puts a line break before it.
QString ModelServiceWhere(const QString& vmId, int dienstleistungId)
{
    return QStringLiteral("WHERE VM_ID = ") + sqlfString(vmId) + QStringLiteral(" AND") +
           QStringLiteral(" Dienstleistung_ID = ") + sqlfInteger(dienstleistungId);
}

QString SqlDeleteModelService(const QString& vmId, int dienstleistungId)
{
    return QStringLiteral("DELETE FROM tab_vm_dienstleistungen\r\n") + ModelServiceWhere(vmId, dienstleistungId);
}

// The prompt row "#" is joined to the real providers. ORDER BY sorts the whole union, and the
// leading dashes put the prompt ahead of names that begin with a letter or digit. CONCAT_WS skips
// a NULL name part, so no stray blank appears. The double-quoted texts need a server mode without
// ANSI_QUOTES.
QString SqlProviderPickList()
{
    return lines({QStringLiteral("SELECT"), QStringLiteral(" \"#\" Dienstleister_ID"),
                  QStringLiteral(",\"--- Dienstleister auswählen ---\" Dienstleister"), QStringLiteral("UNION"),
                  QStringLiteral("SELECT"), QStringLiteral(" Dienstleister_ID"),
                  QStringLiteral(",CAST(CONCAT_WS(\" \", Name_1, Name_2) AS CHAR) Dienstleister"),
                  QStringLiteral("FROM tab_vertrag_dienstleister"), QStringLiteral("ORDER BY Dienstleister")});
}

// One row without a table, to hold the drop-down's choice; it starts on the prompt row of
// SqlProviderPickList.
QString SqlProviderChoice()
{
    return QStringLiteral("SELECT\r\n \"#\" Dienstleister_ID");
}

// AktivBis is the last valid day: today or NULL gives aktiv 1, yesterday 0. AktivAb is not tested,
// so a model that starts in the future counts as active.
QString SqlModelList(const QString& dienstleisterId)
{
    return lines({QStringLiteral("SELECT vm.*,(AktivBis IS NULL OR AktivBis>=CURDATE()) aktiv FROM tab_vertragsmodelle "
                                 "vm"),
                  QStringLiteral("WHERE 1"), QStringLiteral("AND Dienstleister_ID =") + sqlfString(dienstleisterId),
                  QStringLiteral("ORDER BY Modellname,AktivAb,AktivBis")});
}

QString SqlModelServiceDetails(const QString& vmId)
{
    return lines({QStringLiteral("SELECT vl.Bezeichnung,vml.*"),
                  QStringLiteral(",CAST(IF(vml.DPZ=0,\"-\",vml.DPZ) AS CHAR) DPZA"),
                  QStringLiteral("FROM tab_vm_dienstleistungen vml"),
                  QStringLiteral("LEFT JOIN tab_vertrag_dienstleistungen vl USING(Dienstleistung_ID)"),
                  QStringLiteral("WHERE 1"), QStringLiteral("AND VM_ID =") + sqlfString(vmId)});
}

// The label is chosen in steps: the row's own text, if neither NULL nor empty; else "sonstige
// Kosten" for reason 0; else the catalogue's name of the reason. The interval drops the flags as
// in SqlModelCostRows, so 32 becomes 12.
QString SqlModelCostDetails(const QString& vmId)
{
    return lines({QStringLiteral("SELECT Kosten_Betrag,(Kosten_Intervall MOD 10) + 10 Intervall"),
                  QStringLiteral(",IFNULL(NULLIF(vmk.Kosten_Bezeichnung,\"\"),IF(vmk.Kosten_Grund=0,\"sonstige "
                                 "Kosten\",vkg.Bezeichnung)) Bezeichnung"),
                  QStringLiteral("FROM tab_vertragsmodelle_kosten vmk"),
                  QStringLiteral("LEFT JOIN tab_vertraege_kostengruende vkg"), QStringLiteral("USING(Kosten_Grund)"),
                  QStringLiteral("WHERE 1"), QStringLiteral("AND VM_ID=") + sqlfString(vmId),
                  QStringLiteral("ORDER BY Kosten_LFN")});
}

// The counts come back as one row even when no contract matches, then with 0 in both columns.
QString SqlModelUseCount(const QString& vmId)
{
    return QStringLiteral("SELECT COUNT(*) c,COUNT(DISTINCT StandortID) cStID FROM tab_vertraege WHERE VM_ID=") +
           sqlfString(vmId) + QStringLiteral(" AND istFertig=0");
}

// The left joins matter: with inner joins a model lacking cost rows or services would match
// nothing and stay.
QString SqlDeleteModel(const QString& vmId)
{
    return QStringLiteral("DELETE FROM tab_vertragsmodelle, tab_vertragsmodelle_kosten, tab_vm_dienstleistungen USING "
                          "tab_vertragsmodelle LEFT JOIN tab_vertragsmodelle_kosten USING(VM_ID) LEFT JOIN "
                          "tab_vm_dienstleistungen USING(VM_ID) WHERE tab_vertragsmodelle.VM_ID=") +
           sqlfString(vmId);
}
