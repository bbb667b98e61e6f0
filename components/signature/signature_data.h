#pragma once

#include <QDateTime>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

// One sample of the pen: position in pad pixels, pressure 0..1, milliseconds since the
// first sample of the signature.
struct SignaturePoint {
    double x = 0;
    double y = 0;
    double pressure = 0.5;
    int timeMs = 0;

    bool operator==(const SignaturePoint&) const = default;
};

using SignatureStroke = std::vector<SignaturePoint>;

// A captured handwritten signature: the ink, who signed, why and when, and the size of the
// pad screen it was written on. Its stored form is the versioned text of docs/signatures.md.
class SignatureData {
public:
    // First line of every stored signature of this version.
    static constexpr const char* FormatTag = "MVSIG1";

    bool isEmpty() const;
    bool hasInk() const;
    int pointCount() const;
    void clear();

    const std::vector<SignatureStroke>& strokes() const { return m_strokes; }
    void addStroke(SignatureStroke stroke);
    // Appends to the last stroke (starts one when there is none).
    void appendPoint(const SignaturePoint& point);
    void beginStroke();

    const QString& who() const { return m_who; }
    void setWho(const QString& who) { m_who = who; }
    const QString& why() const { return m_why; }
    void setWhy(const QString& why) { m_why = why; }
    // Workstation wall-clock time of signing; invalid when not signed yet.
    const QDateTime& when() const { return m_when; }
    void setWhen(const QDateTime& when);
    QSize area() const { return m_area; }
    void setArea(const QSize& area) { m_area = area; }

    // Bounding box of every sample; empty rectangle for no ink.
    QRectF inkBounds() const;

    // The stored form; an empty signature gives an empty text.
    QString toText() const;
    // Reads a stored form. An empty text is an empty signature; anything that is not a
    // complete text of a known version gives no value and, when asked, the reason. Never throws.
    static std::optional<SignatureData> fromText(const QString& text, QString* error = nullptr);

    bool operator==(const SignatureData&) const = default;

private:
    std::vector<SignatureStroke> m_strokes;
    QString m_who;
    QString m_why;
    QDateTime m_when;
    QSize m_area;
};
