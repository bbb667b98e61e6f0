// The prescription's doctor, his site (BSNR) and the provider IK: their lists, the choices in
// the boxes, and the one IK a new prescription takes when there is no other.
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/ado_components.h"
#include "data/dataset/dataset.h"
#include "prescriptions/editor/rezept_frame_default.h"
#include "prescriptions/editor/rezept_frame_sql.h"
#include "shell/session/session_context.h"
#include "ui_rezept_frame_default.h"

namespace {

// The nine digits are written out again in SqlDoctorChoices, which returns them as BSNR when its
// placeholder flag is set, so a change here has to be made there too.
const QString kNoBsnr = QStringLiteral("999999999");

} // namespace

// Reads either all doctors or just the prescription's own one, then has FillArztBox rebuild the
// box from whatever m_aerzte holds. Reading the id first and closing the dataset next means a
// prescription without a doctor ends with a closed list and an empty box, not with the rows of the
// previous prescription.
void TFRAME_Rezept_DEFAULT::LoadArztList(bool all)
{
    const Field* arzt = RezeptField(QStringLiteral("Arzt_ID"));
    const QString arztId = arzt && RezeptOpen() ? arzt->asString() : QString();
    const Field* bsnr = RezeptField(QStringLiteral("BSNR"));
    // Only the single-doctor list takes the placeholder. If the prescription holds 999999999, the
    // row read for its doctor carries that number as well instead of the BSNR of a real site.
    const bool placeholder = !all && bsnr && RezeptOpen() && bsnr->asString() == kNoBsnr;
    m_aerzte->close();
    if (!all && arztId.isEmpty()) {
        // No doctor: nothing to read.
        m_aerzte->setCommandText({});
        FillArztBox();
        return;
    }
    m_aerzte->setCommandText(SqlDoctorChoices(arztId, all, placeholder));
    m_aerzte->open();
    FillArztBox();
}

void TFRAME_Rezept_DEFAULT::FillArztBox()
{
    QComboBox* box = m_ui->ComboBox_Arzt;
    // Clearing, filling and selecting below would otherwise emit index changes, which would look
    // like a choice made by the user.
    const QSignalBlocker blocker(box);
    box->clear();
    if (m_aerzte->active()) {
        const Field& id = m_aerzte->fieldByName(QStringLiteral("Arzt_ID"));
        const Field& lanr = m_aerzte->fieldByName(QStringLiteral("VertragsarztNr"));
        const Field& name1 = m_aerzte->fieldByName(QStringLiteral("Name_1"));
        const Field& name2 = m_aerzte->fieldByName(QStringLiteral("Name_2"));
        // One entry per doctor, however many sites he has.
        for (int row = 0; row < m_aerzte->recordCount(); ++row) {
            const QString arztId = m_aerzte->rowValue(row, id).toString();
            // The join in SqlDoctorChoices returns a doctor with three sites as three rows; the
            // first one makes the entry and the other two are skipped here.
            if (box->findData(arztId) >= 0)
                continue;
            // Gives for example "Muster Eva (123456789)". If Name_1 is empty the text starts with
            // a blank, which trimmed() removes.
            const QString text = m_aerzte->rowValue(row, name1).toString() + QLatin1Char(' ') +
                                 m_aerzte->rowValue(row, name2).toString() + QStringLiteral(" (") +
                                 m_aerzte->rowValue(row, lanr).toString() + QLatin1Char(')');
            box->addItem(text.trimmed(), arztId);
        }
    }
    const Field* arzt = RezeptField(QStringLiteral("Arzt_ID"));
    // findData gives -1 for a doctor who is not in the list, for instance an archived one, and the
    // box then shows no selection while the record keeps its Arzt_ID.
    box->setCurrentIndex(arzt && RezeptOpen() ? box->findData(arzt->asString()) : -1);
}

// Takes a choice in the box over into the prescription. It changes the record only if the id
// really differs, so picking the same doctor again does not put the prescription into edit mode.
void TFRAME_Rezept_DEFAULT::ArztChosen(int index)
{
    if (!RezeptOpen() || index < 0)
        return;
    const QString arztId = m_ui->ComboBox_Arzt->itemData(index).toString();
    Field& arzt = m_rezept->fieldByName(QStringLiteral("Arzt_ID"));
    if (arzt.readOnly() || arzt.asString() == arztId)
        return;
    if (!RezeptEditing())
        m_rezept->edit();
    arzt.setValue(arztId);
    // The number comes from the rows the box was filled with, so m_aerzte has to stay open as long
    // as the box offers its entries.
    QVariant lanr = m_aerzte->lookup(QStringLiteral("Arzt_ID"), {arztId}, QStringLiteral("VertragsarztNr"));
    m_rezept->fieldByName(QStringLiteral("VertragsarztNr")).setValue(lanr);
}

// Rebuilds the in-memory list of sites from the database and adds the placeholder as its last row.
// Without a doctor the query is skipped and the placeholder is the only row, so the list is never
// empty.
void TFRAME_Rezept_DEFAULT::LoadBsnrList()
{
    const Field* arzt = RezeptField(QStringLiteral("Arzt_ID"));
    const QString arztId = arzt && RezeptOpen() ? arzt->asString() : QString();
    QList<QVariantList> rows;
    if (!arztId.isEmpty()) {
        const SqlRows sites = Session().connection().select(SqlDoctorSites(arztId));
        for (const QVariantList& row : sites.rows)
            rows.append(row);
    }
    // The values stand in the column order of SqlDoctorSites: Betriebsstaette_ID, Arzt_ID, BSNR.
    // The loop below copies by position, so the query, this row and the fields of m_bsnr must keep
    // the same order.
    rows.append({QString(), QStringLiteral("0"), kNoBsnr});
    m_bsnr->close();
    m_bsnr->createDataSet();
    for (const QVariantList& row : rows) {
        m_bsnr->append();
        for (int i = 0; i < row.size(); ++i)
            m_bsnr->field(i).setValue(row.at(i));
        m_bsnr->post();
    }
    // Makes the filled rows the base state, so that they do not count as pending changes.
    m_bsnr->mergeChangeLog();
    FillBsnrBox();
}

// Shows the sites and selects the one of the prescription. A stored BSNR that is not among the
// doctor's sites is still shown, unlike a missing doctor in FillArztBox.
void TFRAME_Rezept_DEFAULT::FillBsnrBox()
{
    QComboBox* box = m_ui->ComboBox_BSNR;
    const QSignalBlocker blocker(box);
    box->clear();
    if (m_bsnr->active()) {
        const Field& bsnr = m_bsnr->fieldByName(QStringLiteral("BSNR"));
        for (int row = 0; row < m_bsnr->recordCount(); ++row)
            box->addItem(m_bsnr->rowValue(row, bsnr).toString());
    }
    const Field* current = RezeptField(QStringLiteral("BSNR"));
    const QString value = current && RezeptOpen() ? current->asString() : QString();
    int index = box->findText(value);
    // With two sites and the placeholder the box has the indexes 0 to 2; an unknown stored number
    // is appended as index 3, which is count() - 1. An empty value is not added and normally
    // leaves the box without a selection.
    if (index < 0 && !value.isEmpty()) {
        box->addItem(value);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

void TFRAME_Rezept_DEFAULT::BsnrChosen(int index)
{
    if (!RezeptOpen() || index < 0)
        return;
    Field& bsnr = m_rezept->fieldByName(QStringLiteral("BSNR"));
    // The entries carry no item data, so the displayed text is itself the value to be stored.
    const QString value = m_ui->ComboBox_BSNR->itemText(index);
    if (bsnr.readOnly() || bsnr.asString() == value)
        return;
    if (!RezeptEditing())
        m_rezept->edit();
    bsnr.setValue(value);
}

void TFRAME_Rezept_DEFAULT::FillIkList()
{
    // The global list of provider IKs, narrowed to the location and kind (and the "none" row).
    QList<QVariantList> rows;
    // IK_lfd 0 means "none": UpdateIkText and ApplyNewRezeptDefaults test for it. The row must
    // stay first and follow the column order of SqlProviderIks, because the values are copied by
    // position.
    rows.append({0, 0, 0, QString(), QStringLiteral(" --- keine IK-Nummer zugewiesen --- ")});
    const SqlRows stored = Session().connection().select(SqlProviderIks(m_standort, m_rezeptArtId));
    for (const QVariantList& row : stored.rows)
        rows.append(row);
    m_ik->disableControls();
    // Turns the controls on again even if filling the dataset throws.
    ScopeGuard enable([this] { m_ik->enableControls(); });
    m_ik->close();
    m_ik->createDataSet();
    for (const QVariantList& row : rows) {
        m_ik->append();
        for (int i = 0; i < row.size(); ++i)
            m_ik->field(i).setValue(row.at(i));
        m_ik->post();
    }
    m_ik->mergeChangeLog();
    m_ik->first();
}

// Shows the description and number of the chosen IK, or the "none" text in red when no
// prescription is open or IK_lfd is 0.
void TFRAME_Rezept_DEFAULT::UpdateIkText()
{
    const Field* ikLfd = RezeptField(QStringLiteral("IK_lfd"));
    const bool none = !RezeptOpen() || !ikLfd || ikLfd->asInteger() == 0;
    const Field* text = RezeptField(QStringLiteral("IK_Beschreibung"));
    QLabel* label = m_ui->Label_IK_Beschreibung;
    const Field* ik = RezeptField(QStringLiteral("IK"));
    label->setText(none ? QStringLiteral(" --- keine IK-Nummer zugewiesen --- ")
                        : (text ? text->asString() : QString()) + QStringLiteral(" (") +
                              (ik ? ik->asString() : QString()) + QLatin1Char(')'));
    QPalette palette = label->palette();
    // The colour is set on both paths; otherwise the label would stay red after an IK has been
    // chosen.
    palette.setColor(QPalette::WindowText, none ? QColor(Qt::red) : m_textColor);
    label->setPalette(palette);
}

// Needs the list from FillIkList for the current location and kind. It stores the prescription at
// once instead of leaving the edit open.
void TFRAME_Rezept_DEFAULT::ApplyNewRezeptDefaults()
{
    if (!RezeptOpen())
        return;
    // Exactly "keine IK-Nummer" and one IK of the location and kind: that one is it.
    Field& ikLfd = m_rezept->fieldByName(QStringLiteral("IK_lfd"));
    // Two rows are the "none" row and one stored IK, which then sits in row 1. With two stored IKs
    // the count is 3 and the choice is left to the user; an IK already set is kept.
    if (m_ik->recordCount() != 2 || ikLfd.asInteger() != 0)
        return;
    const QVariant only = m_ik->rowValue(1, m_ik->fieldByName(QStringLiteral("IK_lfd")));
    if (!RezeptEditing())
        m_rezept->edit();
    ikLfd.setValue(only);
    try {
        Transaction transaction(Session().connection());
        m_rezept->post();
        transaction.commit();
    } catch (const DataError& e) {
        ShowError(e.message());
        return;
    }
    // Reached only after the commit, so the follow-up work does not run for a prescription that
    // could not be saved.
    AfterRezeptPosted();
}
