// The remedies catalogue of a remedy prescription: the insurer's billing categories, the check
// of a typed position number, the catalogue rows of both positions and the remedy search.
#include <QComboBox>
#include <QDialog>
#include <QLabel>

#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "data/dataset/field_link.h"
#include "data/domain/remedies_catalogue.h"
#include "prescriptions/editor/rezept_frame_sql.h"
#include "prescriptions/physio/hml_find_dialog.h"
#include "prescriptions/physio/rezept_frame_ergo_physio.h"
#include "shell/session/session_context.h"
#include "ui_rezept_frame_ergo_physio.h"

namespace {

constexpr int kPositionDigits = 5;

// A position number as typed: digits only; anything else is no number of the catalogue.
bool IsPositionNumber(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

void TFRAME_Rezept_ERGO_PHYSIO::LoadCatalogueCategories(const QString& kassenNummer)
{
    const QList<HmkCategoryChoice> choices = HmkCategoriesOfInsurer(Session().connection(), kassenNummer);
    QComboBox* box = m_ui->ComboBox_AbrechnungsKat_ID;
    {
        // Filling the list is no choice of the user's.
        const QSignalBlocker blocker(box);
        m_categories->close();
        m_categories->createDataSet();
        for (const HmkCategoryChoice& choice : choices) {
            m_categories->append();
            m_categories->fieldByName(QStringLiteral("AK_ID")).setValue(choice.akId);
            m_categories->fieldByName(QStringLiteral("Bezeichnung")).setValue(choice.bezeichnung);
            m_categories->post();
        }
        m_categories->mergeChangeLog();
    }
    if (auto* link = box->findChild<FieldLink*>())
        link->refresh();
    ShowCategory();
}

void TFRAME_Rezept_ERGO_PHYSIO::ShowCategory()
{
    // A prescription without category shows "keine HMK-Zuordnung".
    QComboBox* box = m_ui->ComboBox_AbrechnungsKat_ID;
    if (box->currentIndex() < 0 && box->count() > 0 && Category().isEmpty()) {
        const QSignalBlocker blocker(box);
        box->setCurrentIndex(0);
    }
}

bool TFRAME_Rezept_ERGO_PHYSIO::PositionInCatalogue(const QString& category, const QString& positionsnummer)
{
    if (!IsPositionNumber(positionsnummer))
        return false;
    const QVariant count = Session().connection().scalar(SqlRemedyPositionCount(category, positionsnummer.toInt()));
    return count.toInt() == 1;
}

void TFRAME_Rezept_ERGO_PHYSIO::LoadCatalogueData(const QString& category)
{
    m_catalogue->close();
    // The catalogue's price is what the prescription is billed for, its value: the money right's.
    // The co-payment per session stays, since the desk collects it.
    const bool geld = MayReadMoney();
    for (QLabel* label : {m_ui->Label_Ep_1, m_ui->DBText_Ep_1, m_ui->Label_Ep_2, m_ui->DBText_Ep_2})
        label->setVisible(geld);
    const QString stored = Category();
    const QString numbers[] = {PositionText(1), PositionText(2)};
    if (stored.isEmpty() || category != stored || (numbers[0].isEmpty() && numbers[1].isEmpty()))
        return;
    // A position given with its five digits comes from the catalogue, any other stands as zeros.
    HmkPrice prices[2];
    for (int i = 0; i < 2; ++i) {
        if (numbers[i].size() != kPositionDigits || !IsPositionNumber(numbers[i]))
            continue;
        prices[i] = FindHmkPrice(Session().connection(), category, numbers[i].toInt());
        if (!prices[i].priced) {
            // A given position missing from the catalogue: no row at all.
            m_catalogue->createDataSet();
            return;
        }
    }
    m_catalogue->createDataSet();
    m_catalogue->append();
    for (int i = 0; i < 2; ++i) {
        const QString n = QString::number(i + 1);
        const bool priced = prices[i].priced;
        m_catalogue->fieldByName(QStringLiteral("AK_ID_") + n).setValue(priced ? category : QString());
        m_catalogue->fieldByName(QStringLiteral("PosNr_") + n).setValue(priced ? numbers[i].toInt() : 0);
        m_catalogue->fieldByName(QStringLiteral("Bez_") + n).setValue(prices[i].bezeichnung);
        if (geld)
            m_catalogue->fieldByName(QStringLiteral("Ep_") + n).setMoney(prices[i].einzelpreis);
        m_catalogue->fieldByName(QStringLiteral("Ez_") + n).setMoney(prices[i].einzelzuzahlung);
        m_catalogue->fieldByName(QStringLiteral("MAV_") + n).setValue(prices[i].mav);
    }
    m_catalogue->post();
    m_catalogue->mergeChangeLog();
}

void TFRAME_Rezept_ERGO_PHYSIO::PositionTyped(int position, const QString& text)
{
    Field* number = RezeptField(position == 1 ? QStringLiteral("HMP1") : QStringLiteral("HMP2"));
    if (!number || number->readOnly() || !RezeptEditing())
        return;
    const QString typed = text.trimmed();
    if (typed.isEmpty() || typed == QLatin1String("0") || !IsPositionNumber(typed)) {
        number->clear();
    } else if (typed.size() == kPositionDigits) {
        if (PositionInCatalogue(Category(), typed)) {
            number->setValue(typed.toInt());
        } else {
            ShowError(QStringLiteral("Die Positionsnummer ") + typed + QStringLiteral(" ist nicht\n\r") +
                      QStringLiteral("im Heilmittelkatalog der Abrechnungskategorie enthalten!"));
            number->clear();
        }
    } else {
        number->setValue(typed.toInt());
    }
    LoadCatalogueData(Category());
}

void TFRAME_Rezept_ERGO_PHYSIO::SearchPosition(int position, bool categoryRequired)
{
    if (!RezeptOpen())
        return;
    const QString category = Category();
    if (categoryRequired && category.isEmpty()) {
        ShowInfo(QStringLiteral("Bitte erst einen Heilmittelkatalog zuweisen"));
        m_ui->ComboBox_AbrechnungsKat_ID->setFocus(Qt::OtherFocusReason);
        return;
    }
    TForm_DLG_HML_FIND dialog(this);
    dialog.LoadPositions(category);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    const int chosen = dialog.SelectedPosition();
    const QString field = position == 1 ? QStringLiteral("HMP1") : QStringLiteral("HMP2");
    if (chosen <= 0 || !EditableField(field))
        return;
    PositionTyped(position, QString::number(chosen));
}
