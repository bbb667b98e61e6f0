/*
 * Keeps a pad's screen as a list of objects, computes where each one lies and turns pen and button
 * input into ink and events. A screen is built with reset, the add calls and then display, since
 * adding an object announces no change by itself. Pen samples pass from penDown and penMove to the
 * SignatureControl of the signature object. Both click and pressByUser end in press, which acts on
 * the signature first and tells the handler last. The connected, displayed and capture-closed
 * flags together decide whether ink counts.
 */
#include "components/signature/basic_signature_pad.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

#include "components/signature/signature_control.h"

namespace {

constexpr double EdgeMargin = 5.0;
// Added once to the font height, while ButtonTextMargin is added on both sides of the label.
constexpr double ButtonPadding = 12.0;
constexpr double ButtonTextMargin = 8.0;

// Button ids match in any letter case, so "OK" acts as "Ok"; findObject and setObjectText compare
// exactly.
bool sameId(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QSize PadScreenSize(TZorvDevSigPadType type)
{
    // The screen layouts reach x 680 and y 430; the smaller model shows them in the
    // 640 x 480 space of the maker's wizard screens, the larger one at its native 800 x 480.
    switch (type) {
    case TZorvDevSigPadType::spTWacomSTU300:
        return {640, 480};
    case TZorvDevSigPadType::spTWacomSTU530:
        return {800, 480};
    case TZorvDevSigPadType::spTUndefined:
        break;
    }
    return {640, 480};
}

QString PadModelText(TZorvDevSigPadType type)
{
    switch (type) {
    case TZorvDevSigPadType::spTWacomSTU300:
        return QStringLiteral("STU-300");
    case TZorvDevSigPadType::spTWacomSTU530:
        return QStringLiteral("STU-530");
    case TZorvDevSigPadType::spTUndefined:
        break;
    }
    return {};
}

QString PadCoord::toString() const
{
    switch (kind) {
    case Kind::Left:
        return QStringLiteral("left");
    case Kind::Right:
        return QStringLiteral("right");
    case Kind::Value:
        break;
    }
    return QString::number(value);
}

BasicSignaturePad::BasicSignaturePad(TZorvDevSigPadType model)
    : m_model(model), m_screenSize(PadScreenSize(model)), m_font(QStringLiteral("Verdana"), 10),
      m_clock([] { return QDateTime::currentDateTime(); })
{
}

bool BasicSignaturePad::padConnect()
{
    m_connected = openDevice();
    return m_connected;
}

void BasicSignaturePad::padDisconnect()
{
    // closeDevice runs only after a successful openDevice, and a second call does not close again.
    // The objects stay, but display must be called again before ink counts.
    if (m_connected)
        closeDevice();
    m_connected = false;
    m_displayed = false;
    m_penDown = false;
}

void BasicSignaturePad::reset()
{
    // Pointers and references to objects become invalid here. Font, handler and connection are
    // kept.
    m_objects.clear();
    m_displayed = false;
    m_captureClosed = false;
    m_penDown = false;
    screenChanged();
}

void BasicSignaturePad::display()
{
    m_displayed = true;
    screenChanged();
}

void BasicSignaturePad::setFont(const QFont& font)
{
    // Applies only to objects added later, because appendObject copies the font into each one.
    m_font = font;
}

// The reference holds only until the list next changes, so callers fill in the remaining fields at
// once.
PadObject& BasicSignaturePad::appendObject(PadObjectType type, const QString& id, PadCoord x, int y)
{
    PadObject o;
    o.type = type;
    o.id = id;
    o.x = x;
    o.y = y;
    o.font = m_font;
    m_objects.push_back(o);
    return m_objects.back();
}

void BasicSignaturePad::addText(const QString& id, PadCoord x, int y, const QString& text)
{
    appendObject(PadObjectType::Text, id, x, y).text = text;
}

void BasicSignaturePad::addButton(const QString& id, PadCoord x, int y, const QString& text, int width)
{
    PadObject& o = appendObject(PadObjectType::Button, id, x, y);
    o.text = text;
    o.width = width;
}

// The pad stores the bare pointer and does not own the control, which must stay alive until reset
// or the next addSignature drops it.
void BasicSignaturePad::addSignature(const QString& id, PadCoord x, int y, SignatureControl* signature)
{
    // One signature field per screen: a new one replaces the earlier.
    std::erase_if(m_objects, [](const PadObject& o) { return o.type == PadObjectType::Signature; });
    appendObject(PadObjectType::Signature, id, x, y).signature = signature;
    // A new field opens the capture again after an earlier "Ok" or "Cancel".
    m_captureClosed = false;
    if (signature)
        signature->setArea(m_screenSize);
}

void BasicSignaturePad::setObjectText(const QString& id, const QString& text)
{
    // Changes every text or button with this id. The screen change is announced even when none
    // matched.
    for (auto& o : m_objects)
        if (o.id == id && o.type != PadObjectType::Signature)
            o.text = text;
    screenChanged();
}

void BasicSignaturePad::setEventHandler(SignaturePadEvents* handler)
{
    m_handler = handler;
}

// Unlike pressByUser, this works without a connection and for a button that is off the screen or
// not yet displayed.
void BasicSignaturePad::click(const QString& id)
{
    if (const PadObject* button = findButton(id))
        press(button->id);
}

bool BasicSignaturePad::isCapturing() const
{
    return m_connected && m_displayed && !m_captureClosed && signatureTarget() != nullptr;
}

const PadObject* BasicSignaturePad::findObject(const QString& id) const
{
    for (const auto& o : m_objects)
        if (o.id == id)
            return &o;
    return nullptr;
}

const PadObject* BasicSignaturePad::findButton(const QString& id) const
{
    for (const auto& o : m_objects)
        if (o.type == PadObjectType::Button && sameId(o.id, id))
            return &o;
    return nullptr;
}

SignatureControl* BasicSignaturePad::signatureTarget() const
{
    for (const auto& o : m_objects)
        if (o.type == PadObjectType::Signature)
            return o.signature;
    return nullptr;
}

QFont BasicSignaturePad::screenFont(const QFont& font)
{
    QFont f = font;
    // 10 points give 10 * 96 / 72 = 13.33, rounded to 13 pixels. A font sized in pixels reports a
    // point size of -1 and passes unchanged.
    if (font.pointSizeF() > 0)
        f.setPixelSize(std::max(1, int(std::lround(font.pointSizeF() * 96.0 / 72.0))));
    return f;
}

QRectF BasicSignaturePad::objectRect(const PadObject& object) const
{
    if (object.type == PadObjectType::Signature)
        return QRectF(QPointF(0, 0), QSizeF(m_screenSize)); // the field at 0,0 takes the whole screen
    const QFontMetricsF fm(screenFont(object.font));
    // A button is at least as wide as its label: the given widths were made for the pad's own font.
    const double textWidth = fm.horizontalAdvance(object.text);
    // A button given 80 wide with a label of 70 becomes 70 + 2 * 8 = 86 wide.
    const double width = object.type == PadObjectType::Button
                             ? std::max<double>(object.width, textWidth + 2 * ButtonTextMargin)
                             : textWidth;
    const double height = object.type == PadObjectType::Button ? fm.height() + ButtonPadding : fm.height();
    // The width has to be known first, because Right counts back from it: on a screen 800 wide, a
    // button of 86 starts at 800 - 5 - 86 = 709.
    double x = object.x.value;
    if (object.x.kind == PadCoord::Kind::Left)
        x = EdgeMargin;
    else if (object.x.kind == PadCoord::Kind::Right)
        x = m_screenSize.width() - EdgeMargin - width;
    return QRectF(x, object.y, width, height);
}

bool BasicSignaturePad::isReachable(const PadObject& button) const
{
    return m_displayed && button.type == PadObjectType::Button &&
           objectRect(button).intersects(QRectF(QPointF(0, 0), QSizeF(m_screenSize)));
}

const PadObject* BasicSignaturePad::buttonAt(const QPointF& point) const
{
    if (!m_displayed)
        return nullptr;
    // Where buttons overlap, the one added first wins.
    for (const auto& o : m_objects)
        if (o.type == PadObjectType::Button && isReachable(o) && objectRect(o).contains(point))
            return &o;
    return nullptr;
}

bool BasicSignaturePad::penDown(const QPointF& point, double pressure, int timeMs)
{
    // Cleared first, so after a refused touch the following moves add no ink to the earlier
    // stroke.
    m_penDown = false;
    SignatureControl* target = signatureTarget();
    // isCapturing also proves that target is not null, which the calls below rely on.
    if (!isCapturing() || !QRectF(QPointF(0, 0), QSizeF(m_screenSize)).contains(point) || buttonAt(point))
        return false;
    m_penDown = true;
    target->beginStroke();
    target->appendPoint({point.x(), point.y(), pressure, timeMs});
    screenChanged();
    return true;
}

bool BasicSignaturePad::penMove(const QPointF& point, double pressure, int timeMs)
{
    SignatureControl* target = signatureTarget();
    // Buttons are checked only in penDown, so a stroke begun outside may run across one.
    if (!m_penDown || !isCapturing())
        return false;
    // The pen leaving the screen ends nothing; the sample is kept on its edge.
    const QPointF p(std::clamp(point.x(), 0.0, double(m_screenSize.width())),
                    std::clamp(point.y(), 0.0, double(m_screenSize.height())));
    // On an 800 x 480 screen a sample at 812,-3 is stored as 800,0.
    target->appendPoint({p.x(), p.y(), pressure, timeMs});
    screenChanged();
    return true;
}

void BasicSignaturePad::penUp()
{
    // The control is not told; its next stroke starts with beginStroke in penDown.
    m_penDown = false;
}

bool BasicSignaturePad::pressByUser(const QString& id)
{
    const PadObject* button = findButton(id);
    if (!button || !m_connected || !isReachable(*button))
        return false;
    press(button->id);
    return true;
}

void BasicSignaturePad::press(QString id)
{
    // Lifts the pen, so moves after a button press add nothing until the next penDown.
    m_penDown = false;
    SignatureControl* target = signatureTarget();
    if (sameId(id, QStringLiteral("Ok"))) {
        // The closed flag lets finish run only once per capture, and keeps a later "Clear" or
        // "Cancel" from wiping a finished signature.
        if (target && !m_captureClosed) {
            // The signer's name and reason come from the texts shown under these ids; a missing
            // object gives an empty string.
            const PadObject* who = findObject(QStringLiteral("who"));
            const PadObject* why = findObject(QStringLiteral("why"));
            target->finish(who ? who->text : QString(), why ? why->text : QString(), m_clock());
        }
        m_captureClosed = true;
    } else if (sameId(id, QStringLiteral("Clear"))) {
        // The capture stays open after "Clear", so the signer can start again at once.
        if (target && !m_captureClosed)
            target->clearInk();
    } else if (sameId(id, QStringLiteral("Cancel"))) {
        if (target && !m_captureClosed)
            target->clearInk();
        m_captureClosed = true;
    }
    // A button with any other id changes no ink or flag beyond the lifted pen, but is still
    // reported to the handler.
    screenChanged();
    // Last step: the handler may reset or disconnect this pad.
    if (m_handler)
        m_handler->padEvent(this, id, PadButtonEvent);
}
