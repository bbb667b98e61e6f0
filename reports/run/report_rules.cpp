/*
 * Turns a visit's stored signature into a picture a report can embed: the database text is parsed,
 * drawn as a PNG and encoded as Base64, and a stage without a result ends in an empty string.
 */
#include "reports/run/report_rules.h"

#include "components/signature/signature_data.h"
#include "components/signature/signature_renderer.h"
#include "data/core/db_connection.h"
#include "reports/run/reports_sql.h"

QString SignatureDataUrl(DbConnection& connection, const QString& verlaufId, int standortId)
{
    const SqlRows rows = connection.select(SqlVisitSignature(verlaufId, standortId));
    if (rows.isEmpty())
        return {};
    const std::optional<SignatureData> signature =
        SignatureData::fromText(rows.value(0, QStringLiteral("DS")).toString());
    // A signature without strokes counts as none, so the report gets no blank picture.
    if (!signature || !signature->hasInk())
        return {};
    SignatureRenderOptions options;
    options.width = 600;
    options.height = 150;
    options.inkWidth = 2;
    options.background = Qt::transparent;
    const QByteArray png = SignaturePng(*signature, options);
    if (png.isEmpty())
        return {};
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}
