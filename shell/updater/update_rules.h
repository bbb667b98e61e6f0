#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <array>
#include <optional>

// The plain rules of the program updater: versions, the information document, the download's
// signature and the replacement of the program file.

// Main version, minor version, edition, build.
using TZorvDevVersion = std::array<int, 4>;

// "3.2.0.15"; missing trailing numbers count as 0 ("3.2" is 3.2.0.0). nullopt for anything else.
std::optional<TZorvDevVersion> ParseProgramVersion(const QString& text);
// The four numbers joined by ".".
QString VersionText(const TZorvDevVersion& version);
// Newer exactly when the announced numbers are greater, compared from the left.
bool IsNewerVersion(const TZorvDevVersion& announced, const TZorvDevVersion& program);

// What the information document announces for one application.
struct TZorvDevUpdateInfo {
    QString produktname;
    QString version;
    TZorvDevVersion numbers{};
    QString ausgabedatum;
    // The file's path on the update server.
    QString url;
};

// The element named like the application below the document element; nullopt when the document
// lacks the element or a version number is not a whole number. Throws InputRefused for a document
// past the bounds of outside input or not well-formed; its message names `fileName`.
std::optional<TZorvDevUpdateInfo> ReadUpdateInfo(const QByteArray& document, const QString& applicationName,
                                                 const QString& fileName);

// The information document: server + "/" + directory + "/" + file name.
QUrl UpdateInfoUrl(const QUrl& server, const QString& directory, const QString& fileName);
// The announced file on the same server: its path replaces the server's. Invalid for a path that
// does not start with "/" or that would lead to another server.
QUrl DownloadUrl(const QUrl& server, const QString& path);
// The detached signature lies beside the download under the same name with ".sig" added.
QUrl SignatureUrl(const QUrl& download);

// The publisher's key from its Base64 text: 32 bytes, or empty when the text is no such key.
QByteArray DecodePublisherKey(const QString& base64);
// The signature file: the Ed25519 signature of the download's manifest, in Base64 (64 bytes);
// empty when it is no such text.
QByteArray DecodeSignature(const QByteArray& signatureFile);
// What the publisher signs for a download: the file's name, the version it is announced as, its
// size and its SHA-512, so that a genuine file cannot be passed off as another version or file:
//   "movanta-update 1\napplication: <name>\nfile: <file name>\nversion: <a.b.c.d>\nsize: <bytes>\n"
//   "sha512: <128 lower-case hexadecimal digits>\n"
QByteArray UpdateManifest(const QString& applicationName, const QString& fileName, const TZorvDevVersion& version,
                          const QByteArray& content);
// True only for a valid Ed25519 signature of `message` made with the publisher's key.
bool VerifyDownloadSignature(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey);

// Sizes in the progress window: kilobytes, no decimals, thousands separated ("1.234 kb").
QString KilobyteText(qint64 bytes);

// The program file's former self: its name with the extension ".old".
QString OldProgramPath(const QString& programPath);
// Moves the program file to its ".old" name (replacing an older one) and copies the download into
// its place with the program's permissions. When the copy fails the program file is moved back,
// so the program stays as it was; the answer is then false with the reason in `error`.
bool ReplaceProgramFile(const QString& programPath, const QString& downloadPath, QString* error = nullptr);
