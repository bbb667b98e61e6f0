#include "contracts/invoices/invoice_status_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "contracts/invoices/invoice_list_rules.h"
#include "contracts/invoices/invoice_run.h"
#include "contracts/record/invoice_record.h"
#include "contracts/record/invoice_values.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "shell/session/session_context.h"
#include "ui_invoice_status_dialog.h"

namespace {

// The texts of the drop-down, "per Rechnug" spelled as the desks know it.
QString ZahlungsArtWahl(int art)
{
    switch (art) {
    case 1:
        return QStringLiteral("Barzahlung");
    case 2:
        return QStringLiteral("Lastschrift");
    case 3:
        return QStringLiteral("per Rechnug");
    case 4:
        return QStringLiteral("Kartenzahlung");
    default:
        return {};
    }
}

} // namespace

TFORM_DLG_VERTRAG_RECHNUNG_EDIT::TFORM_DLG_VERTRAG_RECHNUNG_EDIT(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFORM_DLG_VERTRAG_RECHNUNG_EDIT>())
{
    m_ui->setupUi(this);
    connect(m_ui->ButtonGefordert, &QPushButton::clicked, this, [this] { choose(rsGefordert); });
    connect(m_ui->ButtonGemahnt, &QPushButton::clicked, this, [this] { choose(rsGemahnt); });
    connect(m_ui->ButtonBezahlt, &QPushButton::clicked, this, [this] { choose(rsBezahlt); });
    connect(m_ui->ButtonStorno, &QPushButton::clicked, this, [this] {
        if (Dialogs().message(DlgType::Confirmation, windowTitle(),
                              QStringLiteral("Soll die Abrechnung storniert werden?"),
                              DlgButton::Ok | DlgButton::Cancel) == DlgButton::Ok)
            choose(rsStorno);
    });
    connect(m_ui->ButtonAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

TFORM_DLG_VERTRAG_RECHNUNG_EDIT::~TFORM_DLG_VERTRAG_RECHNUNG_EDIT() = default;

void TFORM_DLG_VERTRAG_RECHNUNG_EDIT::choose(int status)
{
    m_neuerStatus = status;
    accept();
}

void TFORM_DLG_VERTRAG_RECHNUNG_EDIT::Load(const Dataset& liste, const QString& dienstleisterName,
                                           const QDate& abrechnungsDatum)
{
    m_ui->LabelVertrag->setText(GetVertragText(liste));
    m_ui->LabelDienstleister->setText(GetDienstleisterText(dienstleisterName, liste));
    m_ui->LabelKunde->setText(GetKundeText(liste));
    m_ui->LabelAbrechnung->setText(GetAbrechnungText(liste));
    m_ui->GroupBoxAction->setTitle(QStringLiteral("  Status ändern zum ") +
                                   abrechnungsDatum.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("  "));
    m_ui->ComboBoxZahlungsArt->clear();
    const int art = liste.fieldByName(QStringLiteral("ZahlungsArt")).asInteger();
    for (const int angeboten : AngeboteneZahlungsarten(liste, abrechnungsDatum)) {
        m_ui->ComboBoxZahlungsArt->addItem(ZahlungsArtWahl(angeboten), angeboten);
        if (angeboten == art)
            m_ui->ComboBoxZahlungsArt->setCurrentIndex(m_ui->ComboBoxZahlungsArt->count() - 1);
    }
    m_ui->ButtonStorno->setEnabled(StornoMoeglich(liste));
}

int TFORM_DLG_VERTRAG_RECHNUNG_EDIT::GewaehlteZahlungsArt() const
{
    const QString text = m_ui->ComboBoxZahlungsArt->currentText();
    for (int art = 1; art <= 4; ++art) {
        if (text == ZahlungsArtWahl(art))
            return art;
    }
    return 0;
}

bool EditRechnungStatus(const Dataset& liste, const QString& dienstleisterName, const QDate& abrechnungsDatum,
                        QWidget* parent)
{
    if (liste.isEmpty())
        return false;
    TFORM_DLG_VERTRAG_RECHNUNG_EDIT dialog(parent);
    dialog.Load(liste, dienstleisterName, abrechnungsDatum);
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    const int art = dialog.GewaehlteZahlungsArt();
    if (art == 0)
        return false;
    QString abweichung;
    const StatusSchreiben ergebnis =
        StoreRechnungStatus(Session().connection(), GezeigteRechnungAusListe(liste), dialog.NeuerStatus(), art,
                            abrechnungsDatum, &ListenZeilenJetzt, &abweichung);
    if (ergebnis == StatusSchreiben::AnderswoGeaendert && abweichung.isEmpty())
        ShowError(QStringLiteral("Die Abrechnung wurde inzwischen an einem anderen Arbeitsplatz geändert und nicht "
                                 "gespeichert. Bitte aktualisieren Sie die Liste."));
    else if (ergebnis == StatusSchreiben::AnderswoGeaendert)
        ShowError(QStringLiteral("Die Abrechnung wurde nicht gespeichert. ") + abweichung);
    return ergebnis == StatusSchreiben::Gespeichert;
}
