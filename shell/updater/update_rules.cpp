/*
 * Stateless steps that lead from an announced update to an exchanged program file. ReadUpdateInfo
 * turns the information document into numbers for IsNewerVersion, and DownloadUrl and SignatureUrl
 * derive where the file and its signature lie. UpdateManifest rebuilds the signed text from the
 * received bytes; VerifyDownloadSignature has to accept it before ReplaceProgramFile runs, which
 * does not examine the download itself. Refused input comes back as nullopt, an empty value or
 * false, though ReadUpdateInfo can also throw.
 */
#include "shell/updater/update_rules.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

#include <sodium.h>

#include "data/core/bounded_reader.h"

std::optional<TZorvDevVersion> ParseProgramVersion(const QString& text)
{
    const QStringList parts = text.trimmed().split(u'.');
    // More than four parts must be refused before the loop, which uses the part's index directly
    // on the four-element array.
    if (text.trimmed().isEmpty() || parts.size() > 4)
        return std::nullopt;
    TZorvDevVersion version{};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        version[i] = parts.at(i).toInt(&ok);
        // An empty part, as in "3..1", fails in toInt; "-1" converts, so the sign needs its own
        // test.
        if (!ok || version[i] < 0)
            return std::nullopt;
    }
    return version;
}

QString VersionText(const TZorvDevVersion& version)
{
    QStringList parts;
    for (const int number : version)
        parts << QString::number(number);
    return parts.join(u'.');
}

bool IsNewerVersion(const TZorvDevVersion& announced, const TZorvDevVersion& program)
{
    return announced > program;
}

std::optional<TZorvDevUpdateInfo> ReadUpdateInfo(const QByteArray& document, const QString& applicationName,
                                                 const QString& fileName)
{
    // With an empty name firstChildElement would return the first child of whatever name, and so
    // perhaps another application's entry.
    if (applicationName.isEmpty())
        return std::nullopt;
    ReadBounds bounds;
    bounds.bytes = 1024 * 1024;
    const QDomDocument dom =
        ReadBoundedDom(document, QStringLiteral("Die Updateinformation „%1“").arg(fileName), bounds);
    const QDomElement application = dom.documentElement().firstChildElement(applicationName);
    if (application.isNull())
        return std::nullopt;
    // A missing child element gives empty text: descriptive fields then stay empty, while a
    // missing number fails toInt below and ends in nullopt.
    const auto text = [&application](const char* name) {
        return application.firstChildElement(QLatin1String(name)).text().trimmed();
    };
    TZorvDevUpdateInfo info;
    info.produktname = text("produktname");
    info.version = text("version");
    info.ausgabedatum = text("ausgabedatum");
    info.url = text("url");
    const char* numbers[] = {"hauptversion", "nebenversion", "ausgabe", "build"};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        info.numbers[i] = text(numbers[i]).toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return info;
}

QUrl UpdateInfoUrl(const QUrl& server, const QString& directory, const QString& fileName)
{
    QUrl url = server;
    QString path = server.path();
    if (!path.endsWith(u'/'))
        path += u'/';
    url.setPath(path + directory + u'/' + fileName);
    return url;
}

QUrl DownloadUrl(const QUrl& server, const QString& path)
{
    // Only a path: "//host/x" or "http://..." would name another server.
    if (!path.startsWith(u'/') || path.startsWith(QLatin1String("//")) || path.contains(u'\\'))
        return {};
    QUrl url = server;
    // Parsed separately to split off a query: "/a/p.exe?x=1" gives the path "/a/p.exe" and the
    // query "x=1", where setPath alone would make the question mark part of the path.
    const QUrl relative(path, QUrl::StrictMode);
    if (!relative.isValid() || !relative.scheme().isEmpty() || !relative.host().isEmpty())
        return {};
    url.setPath(relative.path());
    url.setQuery(relative.query());
    return url.isValid() ? url : QUrl();
}

QUrl SignatureUrl(const QUrl& download)
{
    QUrl url = download;
    // Added to the path so that a query stays behind it: "/a/p.exe?x=1" becomes
    // "/a/p.exe.sig?x=1".
    url.setPath(download.path() + QStringLiteral(".sig"));
    return url;
}

QByteArray DecodePublisherKey(const QString& base64)
{
    const auto decoded =
        QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != crypto_sign_PUBLICKEYBYTES)
        return {};
    return decoded.decoded;
}

QByteArray DecodeSignature(const QByteArray& signatureFile)
{
    // Strict decoding rejects line breaks, so a newline at the end of the file has to be trimmed
    // first.
    const auto decoded =
        QByteArray::fromBase64Encoding(signatureFile.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != crypto_sign_BYTES)
        return {};
    return decoded.decoded;
}

QByteArray UpdateManifest(const QString& applicationName, const QString& fileName, const TZorvDevVersion& version,
                          const QByteArray& content)
{
    // The signature covers these exact bytes, so a changed space, label or final newline makes
    // existing signatures fail. Size and hash come from the content received, not from anything
    // announced.
    return QByteArrayLiteral("movanta-update 1\napplication: ") + applicationName.toUtf8() +
           QByteArrayLiteral("\nfile: ") + fileName.toUtf8() + QByteArrayLiteral("\nversion: ") +
           VersionText(version).toLatin1() + QByteArrayLiteral("\nsize: ") + QByteArray::number(content.size()) +
           QByteArrayLiteral("\nsha512: ") + QCryptographicHash::hash(content, QCryptographicHash::Sha512).toHex() +
           '\n';
}

bool VerifyDownloadSignature(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey)
{
    // libsodium gets bare pointers for signature and key and reads fixed lengths, so the sizes
    // must be checked first; this also turns the decoders' empty results into false. sodium_init
    // returns 1 when already initialised, hence the test for below 0.
    if (signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES || sodium_init() < 0)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       reinterpret_cast<const unsigned char*>(message.constData()),
                                       static_cast<unsigned long long>(message.size()),
                                       reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}

QString KilobyteText(qint64 bytes)
{
    return QLocale(QLocale::German, QLocale::Germany).toString(static_cast<double>(bytes) / 1024.0, 'f', 0) +
           QStringLiteral(" kb");
}

QString OldProgramPath(const QString& programPath)
{
    const QFileInfo program(programPath);
    // Only the last extension is exchanged: "prog.1.exe" becomes "prog.1.old".
    return program.dir().filePath(program.completeBaseName() + QStringLiteral(".old"));
}

bool ReplaceProgramFile(const QString& programPath, const QString& downloadPath, QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QString oldPath = OldProgramPath(programPath);
    // Read before the rename, after which no file has this path.
    const QFileDevice::Permissions permissions = QFile::permissions(programPath);
    // QFile::rename does not overwrite, so the ".old" file of an earlier update has to go first.
    if (QFile::exists(oldPath) && !QFile::remove(oldPath))
        return fail(QStringLiteral("Die Datei ") + oldPath + QStringLiteral(" kann nicht gelöscht werden."));
    if (!QFile::rename(programPath, oldPath))
        return fail(QStringLiteral("Die Programmdatei kann nicht umbenannt werden."));
    if (!QFile::copy(downloadPath, programPath) || !QFile::setPermissions(programPath, permissions)) {
        // A copy whose permissions could not be set already occupies the path and would block the
        // rename back.
        QFile::remove(programPath);
        QFile::rename(oldPath, programPath);
        return fail(QStringLiteral("Die neue Programmdatei kann nicht geschrieben werden."));
    }
    return true;
}
