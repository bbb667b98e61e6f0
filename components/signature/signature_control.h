#pragma once

#include <QObject>

#include "components/signature/signature_data.h"

// The signature object of one pad screen: the pad writes the ink into it while the signer
// writes, and the host takes the finished signature from it after "Ok". Views follow it live.
class SignatureControl : public QObject {
    Q_OBJECT
public:
    explicit SignatureControl(QObject* parent = nullptr);

    const SignatureData& Signature() const { return m_signature; }
    void setSignature(const SignatureData& signature);
    // Loads a stored form; false (and an empty signature) when it is unreadable.
    bool loadText(const QString& text);
    QString text() const { return m_signature.toText(); }

    // Used by the pads while capturing.
    void beginStroke();
    void appendPoint(const SignaturePoint& point);
    void clearInk();
    void finish(const QString& who, const QString& why, const QDateTime& when);
    void setArea(const QSize& area);

Q_SIGNALS:
    void changed();

private:
    SignatureData m_signature;
};
