/*
 * Paints one employee's month in a hand-drawn grid, either as time bars per day or as a table of
 * figures. The dialog reads employee, month and year, loads the rows through the session's
 * connection, has a picture (texts, bars, total) computed from them and hands a copy to the grid
 * widget, which only paints. Anzeigen is the common entry: showing the dialog and changing a
 * control lead there, and it picks the mode. The constructor fills and presets the boxes before it
 * connects their signals, so the presets cause no loading.
 */
#include "staff/timesheet/azn_month_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPushButton>

#include <algorithm>

#include "components/grid/grid_designer.h"
#include "data/core/db_connection.h"
#include "shell/session/session_context.h"
#include "staff/record/timesheet_record.h"
#include "staff/timesheet/azn_pick.h"
#include "staff/timesheet/dm_azn.h"
#include "ui_azn_month_dialog.h"

namespace {
// One heading row and up to 31 days. A row takes 16 pixels, 15 plus its grid line, and a bar of 13
// leaves one pixel free above and below within the 15.
constexpr int kMonatRows = 32;
constexpr int kMonatRowHeight = 15;
constexpr int kMonatBarHeight = 13;
// The 720 pixels of the middle column are 24 hours of 30 pixels; paintEvent draws the hours with
// that fixed step, so the two must change together.
constexpr int kMonatWidths[] = {42, 720, 120};
constexpr int kMonatZellenRand = 1;
const QColor kWochenende(0xC0, 0xE0, 0xFF);

QColor balkenFarbe(AznBalkenFarbe farbe)
{
    switch (farbe) {
    case AznBalkenFarbe::Kollision:
        return Qt::red;
    case AznBalkenFarbe::NichtGezaehlt:
        return QColor(0, 0, 0x80);
    // The counted colour is also the fallback, so the function returns a colour for any value.
    case AznBalkenFarbe::Gezaehlt:
        break;
    }
    return QColor(0xC0, 0xFF, 0xC0);
}

} // namespace

AznMonatsGitter::AznMonatsGitter(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StringGrid_Monat"));
}

std::array<int, 3> AznMonatsGitter::Breiten() const
{
    // The first column takes its widest text ("Datum", "24. MO" ... "30. SO") in the grid's font.
    const QFontMetrics fm(font());
    int erste = fm.horizontalAdvance(QStringLiteral("Datum"));
    // 24 June 2024 is a Monday, so these seven dates cover each weekday with a two-digit day.
    for (int tag = 24; tag <= 30; ++tag)
        erste = std::max(erste, fm.horizontalAdvance(AznTagesKopf(QDate(2024, 6, tag))));
    return {std::max(kMonatWidths[0], erste + 2 * kMonatZellenRand), kMonatWidths[1], kMonatWidths[2]};
}

// The column must be 0 to 2, as it indexes the widths. Each column to the left adds its width and
// one pixel of grid line: with widths 42, 720 and 120, row 3 of column 1 starts at x = 43 + 1 = 44
// and y = 3 * 16 + 1 = 49, and is 719 by 14 pixels.
QRect AznMonatsGitter::Zelle(int zeile, int spalte) const
{
    const std::array<int, 3> breiten = Breiten();
    int links = 0;
    for (int c = 0; c < spalte; ++c)
        links += breiten[size_t(c)] + 1;
    return {links + kMonatZellenRand, zeile * (kMonatRowHeight + 1) + 1, breiten[size_t(spalte)] - kMonatZellenRand,
            kMonatRowHeight - 1};
}

QSize AznMonatsGitter::sizeHint() const
{
    const std::array<int, 3> breiten = Breiten();
    // With the smallest widths this gives 42 + 720 + 120 + 4 = 886 by 32 * 16 + 1 = 513 pixels.
    return {breiten[0] + breiten[1] + breiten[2] + 4, kMonatRows * (kMonatRowHeight + 1) + 1};
}

// Keeps its own copy of the picture because update() only schedules the painting, which can happen
// later and again at any time.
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
    const std::array<int, 3> breiten = Breiten();
    const int x1 = breiten[0] + 1;
    const int x2 = x1 + breiten[1] + 1;
    const int breite = x2 + breiten[2];
    for (int r = 0; r < m_bild.zeilen.size(); ++r) {
        const QRect row(0, r * zeile, breite, kMonatRowHeight);
        QColor hinten = r == 0 ? farben.FixedCellColor() : r % 2 ? farben.OddRowColor() : farben.EvenRowColor();
        // Row r is day r, and the sum gives its weekday from Monday 0 to Sunday 6. In a month that
        // starts on a Saturday (6), day 1 gives (6 + 1 - 2) % 7 = 5 and is tinted, while day 3
        // gives 0, a Monday.
        if (m_grafik && r > 0 && (m_wochentag + r - 2) % 7 >= 5)
            hinten = kWochenende;
        p.fillRect(row, hinten);
        if (m_grafik && r == 0) {
            // One teal box per hour, headed with its number.
            for (int h = 0; h < 24; ++h) {
                // An hour is 30 pixels wide; the box takes 29 and leaves a gap of one before the
                // next.
                const QRect box(x1 + h * 60 / 2, 0, 29, kMonatRowHeight);
                p.fillRect(box, QColor(0, 0x80, 0x80));
                p.setPen(Qt::white);
                p.drawText(box, Qt::AlignCenter, QString::number(h));
            }
        } else if (m_grafik) {
            p.setPen(Qt::cyan);
            // Hour 0 needs no line, as it would fall on the column's left edge.
            for (int h = 1; h < 24; ++h)
                p.drawLine(x1 + h * 30, row.top(), x1 + h * 30, row.bottom());
        }
        p.setPen(r == 0 ? farben.FixedCellTextColor() : farben.OddRowTextColor());
        const QStringList& texte = m_bild.zeilen[r];
        // A row may hold fewer than three texts; the missing cells stay blank.
        for (int c = 0; c < 3 && c < texte.size(); ++c) {
            const Qt::Alignment ausrichtung = !m_grafik && c == 0 ? Qt::AlignHCenter : Qt::AlignLeft;
            p.drawText(Zelle(r, c), int(ausrichtung | Qt::AlignTop), texte[c]);
        }
        p.setPen(farben.GridlineColorCells());
        p.drawLine(0, row.bottom() + 1, breite, row.bottom() + 1);
    }
    // The bars come after all rows, otherwise the next row's background and the hour lines would
    // cover them. Where bars overlap, the later one in the list lies on top.
    for (const AznBalken& b : m_bild.balken) {
        // A bar with links 240 in row 5 starts at x1 + 241, just right of the line for hour 8, and
        // at y = 5 * 16 + 1 = 81. The minimum of one pixel keeps an entry of no width visible.
        const QRect bar(x1 + b.links + 1, zeile * b.zeile + 1, std::max(b.breite, 1), kMonatBarHeight);
        p.fillRect(bar, balkenFarbe(b.farbe));
        // Light top and left edges and dark bottom and right edges make the bar look raised. On a
        // bar one pixel wide the dark edge is drawn last and wins.
        p.setPen(balkenFarbe(b.farbe).lighter(150));
        p.drawLine(bar.topLeft(), bar.topRight());
        p.drawLine(bar.topLeft(), bar.bottomLeft());
        p.setPen(balkenFarbe(b.farbe).darker(150));
        p.drawLine(bar.bottomLeft(), bar.bottomRight());
        p.drawLine(bar.topRight(), bar.bottomRight());
    }
}

TFORM_AZN_Monatsuebersicht::TFORM_AZN_Monatsuebersicht(TDM_AZN& dm, const QString& mitarbeiterId, QWidget* parent)
    : AznDialog(parent), m_ui(std::make_unique<Ui::TFORM_AZN_Monatsuebersicht>()), m_dm(dm),
      m_mitarbeiterId(mitarbeiterId.left(10))
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::Tool);
    AznPickList(m_ui->ComboBox_Mitarbeiter, m_dm.Mitarbeiter(), "Mitarbeiter");
    // The list must be attached first, since the key is looked up in it. A key that is not found
    // leaves the box empty, but m_mitarbeiterId keeps it and the month is still loaded for that
    // employee.
    AznPickSelect(m_ui->ComboBox_Mitarbeiter, "Mitarbeiter_ID", m_mitarbeiterId);
    const QDate heute = Session().workstationDate();
    // The years run to the one after the workstation's date, so next year can be chosen too.
    for (int y = 2007; y <= heute.year() + 1; ++y)
        m_ui->ComboBox_Jahr->addItem(QString::number(y));
    m_ui->ComboBox_Jahr->setCurrentText(QString::number(heute.year()));
    m_ui->ComboBox_Monat->setCurrentIndex(heute.month() - 1);
    // The grid's three columns are wider than the 807 pixels the dialog asks for.
    m_ui->StringGrid_Monat->setMinimumSize(m_ui->StringGrid_Monat->sizeHint());
    // The legend in the colours of the bars.
    const std::pair<QLabel*, AznBalkenFarbe> legende[] = {{m_ui->Label_Gezaehlt, AznBalkenFarbe::Gezaehlt},
                                                          {m_ui->Label_NichtGezaehlt, AznBalkenFarbe::NichtGezaehlt},
                                                          {m_ui->Label_Kollision, AznBalkenFarbe::Kollision}};
    for (const auto& [feld, art] : legende) {
        const QColor farbe = balkenFarbe(art);
        QPalette p = feld->palette();
        p.setColor(QPalette::Window, farbe);
        // Dark colours get white text: the navy has a lightness of 64, the light green about 223
        // and so black text.
        p.setColor(QPalette::WindowText, farbe.lightness() < 128 ? Qt::white : Qt::black);
        feld->setPalette(p);
    }

    connect(m_ui->Button_Legende, &QPushButton::clicked, this,
            [this] { m_ui->Panel_Legende->setVisible(m_ui->Panel_Legende->isHidden()); });
    connect(m_ui->Button_Modus, &QPushButton::clicked, this, [this] {
        m_grafik = !m_grafik;
        // The button names the mode it switches to, not the one on screen.
        m_ui->Button_Modus->setText(m_grafik ? QStringLiteral("Statistik") : QStringLiteral("Grafik"));
        Anzeigen();
    });
    connect(m_ui->Button_Zwischenablage, &QPushButton::clicked, this, [this] {
        // The button is hidden while the dialog is grabbed, so it does not appear in the copied
        // image.
        m_ui->Button_Zwischenablage->hide();
        QApplication::clipboard()->setPixmap(grab());
        m_ui->Button_Zwischenablage->show();
    });
    // activated comes only from a choice by the user, so selecting by code or a reset of the list
    // does not change the employee.
    connect(m_ui->ComboBox_Mitarbeiter, &QComboBox::activated, this, [this] {
        m_mitarbeiterId = AznPickKey(m_ui->ComboBox_Mitarbeiter, "Mitarbeiter_ID");
        Anzeigen();
    });
    for (QComboBox* box : {m_ui->ComboBox_Monat, m_ui->ComboBox_Jahr})
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            // Before the dialog is shown a change only sets the box, and showEvent draws once with
            // the final values. While it is visible, SetMonat can draw twice, first with the new
            // year and the old month.
            if (isVisible())
                Anzeigen();
        });
    connect(m_ui->CheckBox_Kollisionen, &QCheckBox::toggled, this, [this] { Anzeigen(); });
}

TFORM_AZN_Monatsuebersicht::~TFORM_AZN_Monatsuebersicht() = default;

QComboBox* TFORM_AZN_Monatsuebersicht::ComboBox_Mitarbeiter() const
{
    return m_ui->ComboBox_Mitarbeiter;
}

QComboBox* TFORM_AZN_Monatsuebersicht::ComboBox_Monat() const
{
    return m_ui->ComboBox_Monat;
}

QComboBox* TFORM_AZN_Monatsuebersicht::ComboBox_Jahr() const
{
    return m_ui->ComboBox_Jahr;
}

QCheckBox* TFORM_AZN_Monatsuebersicht::CheckBox_Kollisionen() const
{
    return m_ui->CheckBox_Kollisionen;
}

QPushButton* TFORM_AZN_Monatsuebersicht::Button_Modus() const
{
    return m_ui->Button_Modus;
}

QPushButton* TFORM_AZN_Monatsuebersicht::Button_Zwischenablage() const
{
    return m_ui->Button_Zwischenablage;
}

QLabel* TFORM_AZN_Monatsuebersicht::Label_Monatsarbeitszeit() const
{
    return m_ui->Label_Monatsarbeitszeit;
}

QWidget* TFORM_AZN_Monatsuebersicht::Panel_Legende() const
{
    return m_ui->Panel_Legende;
}

void TFORM_AZN_Monatsuebersicht::SetMonat(int year, int month)
{
    // Unless the box is editable, a year missing from its list leaves the selection as it was.
    m_ui->ComboBox_Jahr->setCurrentText(QString::number(year));
    m_ui->ComboBox_Monat->setCurrentIndex(month - 1);
}

int TFORM_AZN_Monatsuebersicht::jahr() const
{
    return m_ui->ComboBox_Jahr->currentText().toInt();
}

int TFORM_AZN_Monatsuebersicht::monat() const
{
    return m_ui->ComboBox_Monat->currentIndex() + 1;
}

void TFORM_AZN_Monatsuebersicht::showEvent(QShowEvent* event)
{
    AznDialog::showEvent(event);
    Anzeigen();
}

void TFORM_AZN_Monatsuebersicht::Anzeigen()
{
    // A call that arrives while a drawing is still running is dropped, not queued.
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
                        m_ui->CheckBox_Kollisionen->isChecked());
    m_ui->Label_Monatsarbeitszeit->setText(m_bild.gesamt);
    // The weekday of the 1st lets the grid find the weekends without knowing the date.
    m_ui->StringGrid_Monat->Zeigen(m_bild, true, QDate(jahr(), monat(), 1).dayOfWeek());
}

void TFORM_AZN_Monatsuebersicht::StatistikZeigen()
{
    m_bild =
        AznMonatsStatistik(AznMonatsLeistungen(Session().connection(), m_mitarbeiterId, jahr(), monat()), kMonatRows);
    // The total belongs to the graphic mode and would otherwise stay on screen beside the
    // statistics.
    m_ui->Label_Monatsarbeitszeit->clear();
    // The weekday is read only in graphic mode, so the 1 has no effect here.
    m_ui->StringGrid_Monat->Zeigen(m_bild, false, 1);
}
