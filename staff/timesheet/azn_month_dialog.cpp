#include "staff/timesheet/azn_month_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "components/grid/grid_designer.h"
#include "data/core/db_connection.h"
#include "shell/session/session_context.h"
#include "staff/record/timesheet_record.h"
#include "staff/timesheet/azn_pick.h"
#include "staff/timesheet/dm_azn.h"

namespace {
constexpr int kMonatRows = 32;
constexpr int kMonatRowHeight = 15;
constexpr int kMonatBarHeight = 13;
constexpr int kMonatWidths[] = {42, 720, 120};
const QColor kWochenende(0xC0, 0xE0, 0xFF);

QColor balkenFarbe(AznBalkenFarbe farbe)
{
    switch (farbe) {
    case AznBalkenFarbe::Kollision:
        return Qt::red;
    case AznBalkenFarbe::NichtGezaehlt:
        return QColor(0, 0, 0x80);
    case AznBalkenFarbe::Gezaehlt:
        break;
    }
    return QColor(0xC0, 0xFF, 0xC0);
}

QLabel* legendenFeld(QWidget* parent, const char* text, const QColor& farbe, const char* hint)
{
    auto* feld = new QLabel(QString::fromUtf8(text), parent);
    feld->setAutoFillBackground(true);
    QPalette p = feld->palette();
    p.setColor(QPalette::Window, farbe);
    p.setColor(QPalette::WindowText, farbe.lightness() < 128 ? Qt::white : Qt::black);
    feld->setPalette(p);
    feld->setToolTip(QString::fromUtf8(hint));
    return feld;
}
} // namespace

AznMonatsGitter::AznMonatsGitter(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StringGrid_Monat"));
}

QSize AznMonatsGitter::sizeHint() const
{
    return {kMonatWidths[0] + kMonatWidths[1] + kMonatWidths[2] + 4, kMonatRows * (kMonatRowHeight + 1) + 1};
}

void AznMonatsGitter::Zeigen(const AznMonatsBild& bild, bool grafik, int wochentagDesErsten)
{
    m_bild = bild;
    m_grafik = grafik;
    m_wochentag = wochentagDesErsten;
    update();
}

void AznMonatsGitter::paintEvent(QPaintEvent*)
{
    static const TZorvDevRowColors farben;
    QPainter p(this);
    const int zeile = kMonatRowHeight + 1;
    const int x1 = kMonatWidths[0] + 1;
    const int x2 = x1 + kMonatWidths[1] + 1;
    const int breite = x2 + kMonatWidths[2];
    for (int r = 0; r < m_bild.zeilen.size(); ++r) {
        const QRect row(0, r * zeile, breite, kMonatRowHeight);
        QColor hinten = r == 0 ? farben.FixedCellColor() : r % 2 ? farben.OddRowColor() : farben.EvenRowColor();
        if (m_grafik && r > 0 && (m_wochentag + r - 2) % 7 >= 5)
            hinten = kWochenende;
        p.fillRect(row, hinten);
        if (m_grafik && r == 0) {
            // One teal box per hour, headed with its number.
            for (int h = 0; h < 24; ++h) {
                const QRect box(x1 + h * 60 / 2, 0, 29, kMonatRowHeight);
                p.fillRect(box, QColor(0, 0x80, 0x80));
                p.setPen(Qt::white);
                p.drawText(box, Qt::AlignCenter, QString::number(h));
            }
        } else if (m_grafik) {
            p.setPen(Qt::cyan);
            for (int h = 1; h < 24; ++h)
                p.drawLine(x1 + h * 30, row.top(), x1 + h * 30, row.bottom());
        }
        p.setPen(r == 0 ? farben.FixedCellTextColor() : farben.OddRowTextColor());
        const QStringList& texte = m_bild.zeilen[r];
        const int links[] = {0, x1, x2};
        for (int c = 0; c < 3 && c < texte.size(); ++c) {
            const QRect zelle(links[c] + 1, row.top() + 1, kMonatWidths[c] - 1, kMonatRowHeight - 1);
            const Qt::Alignment ausrichtung = !m_grafik && c == 0 ? Qt::AlignHCenter : Qt::AlignLeft;
            p.drawText(zelle, int(ausrichtung | Qt::AlignTop), texte[c]);
        }
        p.setPen(farben.GridlineColorCells());
        p.drawLine(0, row.bottom() + 1, breite, row.bottom() + 1);
    }
    for (const AznBalken& b : m_bild.balken) {
        const QRect bar(x1 + b.links + 1, zeile * b.zeile + 1, std::max(b.breite, 1), kMonatBarHeight);
        p.fillRect(bar, balkenFarbe(b.farbe));
        p.setPen(balkenFarbe(b.farbe).lighter(150));
        p.drawLine(bar.topLeft(), bar.topRight());
        p.drawLine(bar.topLeft(), bar.bottomLeft());
        p.setPen(balkenFarbe(b.farbe).darker(150));
        p.drawLine(bar.bottomLeft(), bar.bottomRight());
        p.drawLine(bar.topRight(), bar.bottomRight());
    }
}

TFORM_AZN_Monatsuebersicht::TFORM_AZN_Monatsuebersicht(TDM_AZN& dm, const QString& mitarbeiterId, QWidget* parent)
    : AznDialog(parent), m_dm(dm), m_mitarbeiterId(mitarbeiterId.left(10))
{
    setObjectName(QStringLiteral("FORM_AZN_Monatsuebersicht"));
    setWindowTitle(QStringLiteral("Monatsübersicht"));
    setWindowFlag(Qt::Tool);
    auto* column = new QVBoxLayout(this);
    auto* oben = new QHBoxLayout;
    column->addLayout(oben);

    m_mitarbeiter = AznPickBox(this, "ComboBox_Mitarbeiter", 0);
    m_mitarbeiter->setToolTip(QStringLiteral("Mitarbeiter auswählen"));
    m_mitarbeiter->setMaxVisibleItems(32);
    AznPickList(m_mitarbeiter, m_dm.Mitarbeiter(), "Mitarbeiter");
    AznPickSelect(m_mitarbeiter, "Mitarbeiter_ID", m_mitarbeiterId);
    oben->addWidget(m_mitarbeiter);

    m_monat = new QComboBox(this);
    m_monat->setObjectName(QStringLiteral("ComboBox_Monat"));
    m_monat->setToolTip(QStringLiteral("Monat auswählen"));
    m_monat->addItems({QStringLiteral("Januar"), QStringLiteral("Februar"), QStringLiteral("März"),
                       QStringLiteral("April"), QStringLiteral("Mai"), QStringLiteral("Juni"), QStringLiteral("Juli"),
                       QStringLiteral("August"), QStringLiteral("September"), QStringLiteral("Oktober"),
                       QStringLiteral("November"), QStringLiteral("Dezember")});
    oben->addWidget(m_monat);
    m_jahr = new QComboBox(this);
    m_jahr->setObjectName(QStringLiteral("ComboBox_Jahr"));
    m_jahr->setToolTip(QStringLiteral("Jahr auswählen"));
    const QDate heute = Session().workstationDate();
    for (int y = 2007; y <= heute.year() + 1; ++y)
        m_jahr->addItem(QString::number(y));
    m_jahr->setCurrentText(QString::number(heute.year()));
    m_monat->setCurrentIndex(heute.month() - 1);
    oben->addWidget(m_jahr);

    m_kollisionen = new QCheckBox(QStringLiteral("Kollisionen hervorheben"), this);
    m_kollisionen->setObjectName(QStringLiteral("CheckBox_Kollisionen"));
    m_kollisionen->setToolTip(QStringLiteral("Überschneidungen anzeigen"));
    oben->addWidget(m_kollisionen);
    m_modus = new QPushButton(QStringLiteral("Statistik"), this);
    m_modus->setObjectName(QStringLiteral("Button_Modus"));
    m_modus->setToolTip(QStringLiteral("Modus Umschalten"));
    m_modus->setAutoDefault(false);
    oben->addWidget(m_modus);
    m_ablage = new QPushButton(QStringLiteral("In die Zwischenablage"), this);
    m_ablage->setObjectName(QStringLiteral("Button_Zwischenablage"));
    m_ablage->setToolTip(QStringLiteral("Ein Bildschirmfoto in die Zwischenablage zur weiteren Verarbeitung"));
    m_ablage->setAutoDefault(false);
    oben->addWidget(m_ablage);
    oben->addStretch();

    m_gitter = new AznMonatsGitter(this);
    m_gitter->setMinimumSize(m_gitter->sizeHint()); // the grid's three columns are wider than 807
    column->addWidget(m_gitter);

    auto* unten = new QHBoxLayout;
    column->addLayout(unten);
    auto* label = new QLabel(QStringLiteral("Monatsarbeitszeit:"), this);
    label->setToolTip(QStringLiteral("Echte Monatsarbeitszeit"));
    unten->addWidget(label);
    m_gesamt = new QLabel(this);
    m_gesamt->setObjectName(QStringLiteral("Label_Monatsarbeitszeit"));
    m_gesamt->setToolTip(label->toolTip());
    unten->addWidget(m_gesamt);
    unten->addStretch();
    m_legende = new QWidget(this);
    m_legende->setObjectName(QStringLiteral("Panel_Legende"));
    auto* felder = new QHBoxLayout(m_legende);
    felder->setContentsMargins(0, 0, 0, 0);
    felder->addWidget(legendenFeld(m_legende, "gezählt", balkenFarbe(AznBalkenFarbe::Gezaehlt),
                                   "Fließt in die Monatsberechnung mit ein"));
    felder->addWidget(legendenFeld(m_legende, "nicht gezählt", balkenFarbe(AznBalkenFarbe::NichtGezaehlt),
                                   "Fließt NICHT in die Monatsberechnung mit ein"));
    felder->addWidget(legendenFeld(m_legende, "Kollision", balkenFarbe(AznBalkenFarbe::Kollision),
                                   "Mehrere Einträge übereinander - Wird nur einmal gezählt - Achtung:  Pausen "
                                   "\"überschreiben\" Arbeitszeit"));
    m_legende->hide();
    unten->addWidget(m_legende);
    auto* frage = new QPushButton(QStringLiteral("?"), this);
    frage->setObjectName(QStringLiteral("Button_Legende"));
    frage->setToolTip(QStringLiteral("Legende"));
    frage->setFlat(true);
    frage->setAutoDefault(false);
    unten->addWidget(frage);
    resize(807, 608);

    connect(frage, &QPushButton::clicked, this, [this] { m_legende->setVisible(m_legende->isHidden()); });
    connect(m_modus, &QPushButton::clicked, this, [this] {
        m_grafik = !m_grafik;
        m_modus->setText(m_grafik ? QStringLiteral("Statistik") : QStringLiteral("Grafik"));
        Anzeigen();
    });
    connect(m_ablage, &QPushButton::clicked, this, [this] {
        m_ablage->hide();
        QApplication::clipboard()->setPixmap(grab());
        m_ablage->show();
    });
    connect(m_mitarbeiter, &QComboBox::activated, this, [this] {
        m_mitarbeiterId = AznPickKey(m_mitarbeiter, "Mitarbeiter_ID");
        Anzeigen();
    });
    for (QComboBox* box : {m_monat, m_jahr})
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (isVisible())
                Anzeigen();
        });
    connect(m_kollisionen, &QCheckBox::toggled, this, [this] { Anzeigen(); });
}

void TFORM_AZN_Monatsuebersicht::SetMonat(int year, int month)
{
    m_jahr->setCurrentText(QString::number(year));
    m_monat->setCurrentIndex(month - 1);
}

int TFORM_AZN_Monatsuebersicht::jahr() const
{
    return m_jahr->currentText().toInt();
}

int TFORM_AZN_Monatsuebersicht::monat() const
{
    return m_monat->currentIndex() + 1;
}

void TFORM_AZN_Monatsuebersicht::showEvent(QShowEvent* event)
{
    AznDialog::showEvent(event);
    Anzeigen();
}

void TFORM_AZN_Monatsuebersicht::Anzeigen()
{
    if (m_zeichnet)
        return;
    m_zeichnet = true;
    if (m_grafik)
        GrafikZeigen();
    else
        StatistikZeigen();
    m_zeichnet = false;
}

void TFORM_AZN_Monatsuebersicht::GrafikZeigen()
{
    m_bild =
        AznMonatsGrafik(jahr(), monat(), AznMonatsEintraege(Session().connection(), m_mitarbeiterId, jahr(), monat()),
                        m_kollisionen->isChecked());
    m_gesamt->setText(m_bild.gesamt);
    m_gitter->Zeigen(m_bild, true, QDate(jahr(), monat(), 1).dayOfWeek());
}

void TFORM_AZN_Monatsuebersicht::StatistikZeigen()
{
    m_bild =
        AznMonatsStatistik(AznMonatsLeistungen(Session().connection(), m_mitarbeiterId, jahr(), monat()), kMonatRows);
    m_gesamt->clear();
    m_gitter->Zeigen(m_bild, false, 1);
}
