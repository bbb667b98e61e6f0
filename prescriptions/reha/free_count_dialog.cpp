/*
 * Lets the user type a number of units and accepts it only when it fits the limit and the visits
 * so far. SetValues should run before the dialog is shown: it stores the visit numbers that
 * Button_OKClick passes to FreeCountFindings. After acceptance the caller reads the result through
 * Anzahl.
 */
#include "prescriptions/reha/free_count_dialog.h"

#include <QPushButton>
#include <QRegularExpressionValidator>

#include "components/softedit/soft_edit.h"
#include "data/core/dialogs.h"
#include "ui_free_count_dialog.h"

namespace {
constexpr int kMaxFreeCount = 120;
}

// The checks are independent, so several findings can come at once: 5 units with 8 visits made and
// 6 billed give two. A count equal to a limit passes.
QStringList FreeCountFindings(int count, int visitsMade, int visitsBilled)
{
    QStringList findings;
    if (count > kMaxFreeCount)
        findings << QStringLiteral("Maximal 120 Übungseinheiten möglich!");
    if (count < visitsMade)
        findings << QStringLiteral("Weniger Übungseinheiten als schon durchgeführt");
    if (count < visitsBilled)
        findings << QStringLiteral("Weniger Übungseinheiten als schon abgerechnet");
    return findings;
}

TFORM_DLG_VO_FREIE_ANZAHL::TFORM_DLG_VO_FREIE_ANZAHL(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFORM_DLG_VO_FREIE_ANZAHL>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("FORM_DLG_VO_FREIE_ANZAHL"));
    TZorvSoftEdit* edit = m_ui->Edit_Anzahl;
    edit->SetAlignment(TZorvSoftEdit::taRightJustify);
    // Digits only (backspace stays possible).
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), edit));
    edit->setText(QStringLiteral("0"));
    edit->setFocus(Qt::OtherFocusReason);
    connect(m_ui->Button_OK, &QPushButton::clicked, this, &TFORM_DLG_VO_FREIE_ANZAHL::Button_OKClick);
    connect(m_ui->Button_Abbruch, &QPushButton::clicked, this, &QDialog::reject);
}

TFORM_DLG_VO_FREIE_ANZAHL::~TFORM_DLG_VO_FREIE_ANZAHL() = default;

void TFORM_DLG_VO_FREIE_ANZAHL::SetValues(int anzahl, int visitsMade, int visitsBilled)
{
    m_ui->Edit_Anzahl->setText(QString::number(anzahl));
    // With the whole text selected, the first key typed replaces the old count.
    m_ui->Edit_Anzahl->selectAll();
    m_visitsMade = visitsMade;
    m_visitsBilled = visitsBilled;
}

int TFORM_DLG_VO_FREIE_ANZAHL::Anzahl() const
{
    // An empty text gives 0.
    return m_ui->Edit_Anzahl->text().trimmed().toInt();
}

TZorvSoftEdit* TFORM_DLG_VO_FREIE_ANZAHL::Edit_Anzahl() const
{
    return m_ui->Edit_Anzahl;
}

void TFORM_DLG_VO_FREIE_ANZAHL::Button_OKClick()
{
    bool number = false;
    const int count = m_ui->Edit_Anzahl->text().trimmed().toInt(&number);
    // The validator accepts an empty text, which ends here without a message.
    if (!number)
        return;
    const QStringList findings = FreeCountFindings(count, m_visitsMade, m_visitsBilled);
    if (!findings.isEmpty()) {
        ShowInfo(QStringLiteral("Fehlerhafte Eingabe\r\n\r\n") + findings.join(QStringLiteral("\r\n")));
        m_ui->Edit_Anzahl->setFocus(Qt::OtherFocusReason);
        return;
    }
    accept();
}
