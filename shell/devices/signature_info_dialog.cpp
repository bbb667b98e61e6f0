/*
 * Shows whether digital signatures are switched on and whether the signature pad answers, as two
 * grid rows with a red or green dot beside an info text. The constructor sets up the text, the two
 * pictures and a dataset that has no rows yet, so the grid stays empty until RefreshStatus is
 * called. RefreshStatus reads the setting, passes it on to the main window and writes the rows;
 * the pad is tried only when the setting is on. The number stored in a row is also the index of
 * its picture.
 */
#include "shell/devices/signature_info_dialog.h"

#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <stdexcept>

#include "components/grid/db_grid.h"
#include "components/grid/grid_column.h"
#include "components/panels/panel_image_list.h"
#include "components/signature/zorv_dev_signature.h"
#include "data/dataset/dataset.h"
#include "shell/window/main_window_services.h"
#include "ui_signature_info_dialog.h"

namespace {
QPixmap statusPicture(const QColor& color)
{
    // A new QPixmap has undefined content, so it is filled with transparency first; otherwise the
    // corners around the dot could show garbage. The circle starts at 2.5 and is 11 wide, so it
    // ends at 13.5 and leaves 2.5 pixels free on both sides of the 16 pixel picture.
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(color.darker(150));
    painter.setBrush(color);
    painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return picture;
}

// Tries the pad: true when it reports itself connected. It never stays connected.
bool padAnswers(TZorvDevSignature& pad)
{
    bool connected = false;
    try {
        // Drops a connection that may still be open, so the answer comes from a new Connect. If
        // this call throws, Connect is not tried and the pad counts as not answering.
        pad.Disconnect();
        pad.Connect();
        connected = pad.PadConnected();
    } catch (const std::runtime_error&) {
        connected = false;
    }
    // Has its own try block so that the pad is released after a failed connect too, and a failure
    // here leaves the result found above unchanged.
    try {
        pad.Disconnect();
    } catch (const std::runtime_error&) {
        // A pad that fails to let go is left to the next connect, which starts afresh.
    }
    return connected;
}
} // namespace

TForm_DLG_InfoDigitaleSignatur::TForm_DLG_InfoDigitaleSignatur(MainWindowServices& window, QWidget* parent)
    : QDialog(parent, Qt::Tool), m_ui(std::make_unique<Ui::TForm_DLG_InfoDigitaleSignatur>()), m_window(window),
      m_status(std::make_unique<Dataset>()), m_images(new PanelImageList(QSize(16, 16), this))
{
    m_ui->setupUi(this);
    // Paragraphs without line breaks of their own: the label wraps them at words, and the dialog
    // takes the size the text needs.
    m_ui->Memo_DS_Infotext->setText(
        QStringLiteral("Klären Sie bitte vor der Verwendung der digitalen Unterschrift ab, ob das von Ihnen "
                       "genutzte Abrechnungszentrum die Teilnahmebestätigungen in elektronisch signierter Form "
                       "annimmt.\n"
                       "\n"
                       "Holen Sie sich von jedem einzelnen Teilnehmer das schriftliche Einverständnis zur "
                       "Erhebung, Verarbeitung und Nutzung seiner elektronischen Unterschrift ein.\n"
                       "\n"
                       "Die datenschutzkonforme Einverständniserklärung können Sie im Reiter Verwaltung der "
                       "jeweiligen Verordnung des Kunden ausdrucken."));
    connect(m_ui->Button_OK, &QPushButton::clicked, this, &QDialog::accept);

    m_images->setObjectName(QStringLiteral("ImageList_DSigStatus"));
    // The order matters: the first picture gets index 0 (red, off) and the second index 1 (green,
    // on), the numbers RefreshStatus writes into "Value".
    m_images->Add(statusPicture(QColor(200, 40, 40)));
    m_images->Add(statusPicture(QColor(40, 170, 60)));
    m_status->setObjectName(QStringLiteral("ClientDataSet_DSigStatus"));
    m_status->addField(QStringLiteral("Wert"), FieldType::String, 25);
    m_status->addField(QStringLiteral("Value"), FieldType::Integer);
    m_status->createDataSet();

    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGrid1;
    // Clears just the title row and the indicator column from the grid's options and keeps the
    // others.
    grid->SetOptions(grid->Options() & ~TDBGridOptions(TDBGridOption::dgTitles) &
                     ~TDBGridOptions(TDBGridOption::dgIndicator));
    TZorvDevColumn* text = grid->Columns().Add(QStringLiteral("Wert"), QStringLiteral(" "), 200);
    text->SetReadOnly(true);
    text->SetAutoWidth(true);
    TZorvDevColumn* state = grid->Columns().Add(QStringLiteral("Value"), QStringLiteral(" "), 22);
    state->SetReadOnly(true);
    // Draws the number in "Value" as the picture with that index instead of as text.
    state->SetDrawStyle(TZorvColumnDrawStyle::cdsListImage);
    state->SetImageList(m_images);
    grid->SetDataSource(m_status.get());
}

// Defined here, where Dataset and the generated Ui class are complete types; the unique_ptr
// members could not delete them from the header, which only declares them.
TForm_DLG_InfoDigitaleSignatur::~TForm_DLG_InfoDigitaleSignatur() = default;

TZorvDevDbGrid* TForm_DLG_InfoDigitaleSignatur::ZorvDevDbGrid1() const
{
    return m_ui->ZorvDevDbGrid1;
}

void TForm_DLG_InfoDigitaleSignatur::RefreshStatus()
{
    const bool on = m_window.LoadSignatureSettings();
    m_window.SetDigitalSignaturesOn(on);
    // Begins again with an empty dataset, so that a repeated refresh shows two rows and not four.
    m_status->close();
    m_status->createDataSet();
    m_status->append();
    m_status->fieldByName(QStringLiteral("Wert")).setValue(QStringLiteral("Zertifikat"));
    m_status->fieldByName(QStringLiteral("Value")).setValue(on ? 1 : 0);
    m_status->post();
    m_status->append();
    m_status->fieldByName(QStringLiteral("Wert")).setValue(QStringLiteral("Signaturpad"));
    // Red is the default; it stays when signatures are off or the window has no pad, and is
    // overwritten only after the pad was tried.
    m_status->fieldByName(QStringLiteral("Value")).setValue(0);
    if (on) {
        if (TZorvDevSignature* pad = m_window.ZorvDevSignature())
            m_status->fieldByName(QStringLiteral("Value")).setValue(padAnswers(*pad) ? 1 : 0);
    }
    m_status->post();
    m_status->first();
    // Every status row in sight, without room for rows that never come.
    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGrid1;
    // The header length is the sum of the row heights, and the frame counts at top and bottom: two
    // rows of 24 pixels with a frame of 1 give 2 * 24 + 2 * 1 = 50.
    grid->setFixedHeight(grid->verticalHeader()->length() + 2 * grid->frameWidth());
}
