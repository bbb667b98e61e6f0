/*
 * Shows a stored handwritten signature with its purpose and dates, and supplies the small images
 * for signed and unsigned states. The Show functions fetch a record by its key, pass its text to
 * LoadSignature and set the window title; they return false only when no record was found.
 * LoadSignature creates the drawing view on first use and fills the labels from the decoded
 * signature. The viewer is not opened here; that is left to the caller.
 */
#include "shell/signatures/signature_viewer.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "components/panels/panel_image_list.h"
#include "components/signature/signature_control.h"
#include "components/signature/signature_data.h"
#include "components/signature/signature_view.h"
#include "data/domain/signature_records.h"
#include "ui_signature_viewer.h"

namespace {

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

QString ViewerTitle(const QString& part)
{
    return QStringLiteral("Signatur-Viewer [ ") + part + QStringLiteral(" ]");
}

bool ShowBillingSignature(TFORM_DLG_DIGITALE_SIGNATUR_VIEWER& viewer, const QString& signaturId)
{
    const std::optional<StoredSignature> stored = ReadBillingSignature(signaturId);
    if (!stored)
        return false;
    // Null means unreadable text, and the title then stays; an empty name is a readable signature
    // without a signer and still sets the title. Either way the result is true, since the record
    // exists.
    const QString signer = viewer.LoadSignature(stored->text, stored->erfassungszeitpunkt);
    if (!signer.isNull())
        viewer.setWindowTitle(ViewerTitle(signer));
    return true;
}

QPixmap StateImage(bool signedState)
{
    QPixmap image(16, 16);
    // A new QPixmap has undefined content, so it must be cleared before painting.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (signedState) {
        // A green seal with a white stroke of ink.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 150, 60));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        QPainterPath ink(QPointF(4, 10));
        ink.cubicTo(QPointF(6, 4), QPointF(8, 13), QPointF(12, 5));
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
        // drawPath would also fill the area under the curve with the current brush; only the
        // stroke is wanted.
        p.setBrush(Qt::NoBrush);
        p.drawPath(ink);
    } else {
        // An empty signing line.
        p.setPen(QPen(QColor(190, 40, 40), 1.5, Qt::DashLine, Qt::RoundCap));
        p.drawLine(QPointF(2, 12), QPointF(14, 12));
    }
    return image;
}

} // namespace

TFORM_DLG_DIGITALE_SIGNATUR_VIEWER::TFORM_DLG_DIGITALE_SIGNATUR_VIEWER(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFORM_DLG_DIGITALE_SIGNATUR_VIEWER>())
{
    m_ui->setupUi(this);
    connect(m_ui->BitBtn_OK, &QPushButton::clicked, this, &QDialog::accept);
}

// Needs the complete Ui class, so it can't be defaulted in a header that only declares it.
TFORM_DLG_DIGITALE_SIGNATUR_VIEWER::~TFORM_DLG_DIGITALE_SIGNATUR_VIEWER() = default;

QLabel* TFORM_DLG_DIGITALE_SIGNATUR_VIEWER::Label_am() const
{
    return m_ui->Label_am;
}

QLabel* TFORM_DLG_DIGITALE_SIGNATUR_VIEWER::Label_fuer() const
{
    return m_ui->Label_fuer;
}

QLabel* TFORM_DLG_DIGITALE_SIGNATUR_VIEWER::Label_Zeitpunkt_Erstellung() const
{
    return m_ui->Label_Zeitpunkt_Erstellung;
}

QWidget* TFORM_DLG_DIGITALE_SIGNATUR_VIEWER::Panel_Signatur() const
{
    return m_ui->Panel_Signatur;
}

QString TFORM_DLG_DIGITALE_SIGNATUR_VIEWER::LoadSignature(const QString& storedText,
                                                          const QDateTime& erfassungszeitpunkt)
{
    // Created once and reused, so the viewer can show several signatures in turn. The panel owns
    // the view and must have a layout from the form.
    if (!m_view) {
        m_view = new SignatureView(m_ui->Panel_Signatur);
        m_view->setObjectName(QStringLiteral("SignatureView_DS"));
        m_view->setBackground(Qt::white);
        m_ui->Panel_Signatur->layout()->addWidget(m_view);
    }
    if (!m_view->loadText(storedText))
        return QString(); // unreadable: the labels keep their texts
    const SignatureData& signature = m_view->signature();
    m_ui->Label_fuer->setText(signature.why());
    // The signing date comes from the signature itself, the creation date below from the caller's
    // record. An invalid date empties its label, so no date of an earlier signature remains.
    m_ui->Label_am->setText(signature.when().isValid() ? signature.when().toString(kDateFormat) : QString());
    m_ui->Label_Zeitpunkt_Erstellung->setText(erfassungszeitpunkt.isValid() ? erfassungszeitpunkt.toString(kDateFormat)
                                                                            : QString());
    // Turns a null signer into an empty string, because null is reserved for unreadable text.
    return signature.who().isNull() ? QStringLiteral("") : signature.who();
}

bool ShowVisitSignature(TFORM_DLG_DIGITALE_SIGNATUR_VIEWER& viewer, const QString& verlaufId, int standort,
                        const QString& title)
{
    const std::optional<StoredSignature> stored = ReadVisitSignature(verlaufId, standort);
    if (!stored)
        return false;
    // The result is not needed, as the title comes from the caller; it is set even when the text
    // can't be read.
    viewer.LoadSignature(stored->text, stored->erfassungszeitpunkt);
    viewer.setWindowTitle(ViewerTitle(title));
    return true;
}

// Takes the same path as ShowBillingSignatureUEL; a change in ShowBillingSignature affects both.
bool ShowBillingSignatureLEB(TFORM_DLG_DIGITALE_SIGNATUR_VIEWER& viewer, const QString& signaturId)
{
    return ShowBillingSignature(viewer, signaturId);
}

bool ShowBillingSignatureUEL(TFORM_DLG_DIGITALE_SIGNATUR_VIEWER& viewer, const QString& signaturId)
{
    return ShowBillingSignature(viewer, signaturId);
}

PanelImageList* SignatureStateImages()
{
    // Built on the first call and then shared by all callers, who must not delete it. The first
    // call needs a running QGuiApplication, which QPixmap requires.
    static PanelImageList* images = [] {
        auto* list = new PanelImageList(QSize(16, 16));
        // Unsigned goes in first and signed second; swapping the two calls would swap their
        // positions in the list.
        list->Add(StateImage(false));
        list->Add(StateImage(true));
        return list;
    }();
    return images;
}
