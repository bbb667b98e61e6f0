#pragma once

#include <QFont>
#include <QPointer>
#include <QSize>
#include <QString>

#include <stdexcept>

class SignatureControl;

// Pad models the program drives, and the screens it shows on them.
enum class TZorvDevSigPadType { spTUndefined, spTWacomSTU300, spTWacomSTU530 };
enum class TZorvDevSigPadGUI { spsNone, spsRehaFktSimple, spsUEL, spsLEB };

// An error of the pad or of the pad component; the message is German and shown as it stands.
class SignaturePadError : public std::runtime_error {
public:
    explicit SignaturePadError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Logical size of a model's pad screen; the screen layouts are given in this space.
QSize PadScreenSize(TZorvDevSigPadType type);
QString PadModelText(TZorvDevSigPadType type);

// Horizontal position of a screen object: a pixel value, or flush to the left or right edge.
struct PadCoord {
    enum class Kind { Value, Left, Right };
    Kind kind = Kind::Value;
    int value = 0;

    static PadCoord at(int v) { return {Kind::Value, v}; }
    static PadCoord left() { return {Kind::Left, 0}; }
    static PadCoord right() { return {Kind::Right, 0}; }
    QString toString() const;
};

enum class PadObjectType { Text = 0, Button = 1, Signature = 3 };

// One object of a pad screen, with the font that was set when it was added.
struct PadObject {
    PadObjectType type = PadObjectType::Text;
    QString id;
    PadCoord x;
    int y = 0;
    QString text;
    int width = 0; // buttons only
    QFont font;
    QPointer<SignatureControl> signature; // signature objects only
};

// Kind of a pad event; the pad reports only its buttons.
constexpr int PadButtonEvent = 1;

class SignaturePad;

// Receives the pad's button events, on the main thread.
class SignaturePadEvents {
public:
    virtual void padEvent(SignaturePad* pad, const QString& id, int eventType) = 0;

protected:
    ~SignaturePadEvents() = default;
};

// What the program needs of a signature pad: build a screen of texts, buttons and one
// signature field, show it, press its buttons, and report the signer's button presses.
// Failing operations throw SignaturePadError.
class SignaturePad {
public:
    virtual ~SignaturePad() = default;

    // True when the pad answered.
    virtual bool padConnect() = 0;
    virtual void padDisconnect() = 0;
    // Removes every object; the next display shows an empty screen.
    virtual void reset() = 0;
    virtual void display() = 0;
    // Font of the objects added after it.
    virtual void setFont(const QFont& font) = 0;
    virtual void addText(const QString& id, PadCoord x, int y, const QString& text) = 0;
    virtual void addButton(const QString& id, PadCoord x, int y, const QString& text, int width) = 0;
    // The signature field; the ink goes into `signature`. Texts with the ids "who" and "why"
    // become the signer and the reason of the finished signature.
    virtual void addSignature(const QString& id, PadCoord x, int y, SignatureControl* signature) = 0;
    virtual void setObjectText(const QString& id, const QString& text) = 0;
    virtual void setEventHandler(SignaturePadEvents* handler) = 0;
    // Presses a button from the program (id compared without regard to case); its event is
    // delivered before the call returns. An id that is not on the screen does nothing.
    virtual void click(const QString& id) = 0;
};
