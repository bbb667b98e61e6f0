/*
 * Holds the one signature of a pad screen and emits changed() whenever its visible content is
 * replaced, extended or finished. beginStroke and setArea stay silent, so a view hears of a new
 * stroke with its first point.
 */
#include "components/signature/signature_control.h"

SignatureControl::SignatureControl(QObject* parent) : QObject(parent) {}

void SignatureControl::setSignature(const SignatureData& signature)
{
    m_signature = signature;
    Q_EMIT changed();
}

bool SignatureControl::loadText(const QString& text)
{
    const auto sig = SignatureData::fromText(text);
    // Unreadable text replaces the old signature with an empty one, and the views are told in both
    // cases.
    m_signature = sig.value_or(SignatureData());
    Q_EMIT changed();
    return sig.has_value();
}

void SignatureControl::beginStroke()
{
    m_signature.beginStroke();
}

void SignatureControl::appendPoint(const SignaturePoint& point)
{
    m_signature.appendPoint(point);
    Q_EMIT changed();
}

void SignatureControl::clearInk()
{
    // clear() resets the area too, so it is saved and put back; signer, reason and time are
    // dropped.
    const QSize area = m_signature.area();
    m_signature.clear();
    m_signature.setArea(area);
    Q_EMIT changed();
}

void SignatureControl::finish(const QString& who, const QString& why, const QDateTime& when)
{
    // Without ink there is nothing signed: the object stays empty, so its text is empty too.
    if (!m_signature.hasInk()) {
        m_signature.clear();
    } else {
        m_signature.setWho(who);
        m_signature.setWhy(why);
        m_signature.setWhen(when);
    }
    Q_EMIT changed();
}

void SignatureControl::setArea(const QSize& area)
{
    m_signature.setArea(area);
}
