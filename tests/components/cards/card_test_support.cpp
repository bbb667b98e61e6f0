/*
 * Drives a simulated card terminal and builds the cards that go into it. The terminal is a library
 * loaded at run time, one instance of it shared by the whole test process, and its functions are
 * called through resolved pointers. For an eGK, the document builders produce encoded XML,
 * EGKFilesOf() compresses it, and image() lays the containers out as the two files in the text
 * form that insert() hands to the simulator. Memory cards take the shorter way through
 * MemoryCardImage(), from raw bytes straight to image text.
 */
#include "components/cards/card_test_support.h"

#include <QDir>
#include <QFile>

#include <ctapi_sim_path.h>
#include <gtest/gtest.h>
#include <zlib.h>

// The static is built on the first call and lives until the process ends, so terminal state
// carries over from one test to the next until reset() is called.
SimulatedTerminal& SimulatedTerminal::instance()
{
    static SimulatedTerminal terminal;
    return terminal;
}

// The control folder is ready before the body runs, since members are built first. The variable is
// set ahead of load(), so it is already in place when the simulator's code first runs.
SimulatedTerminal::SimulatedTerminal() : m_library(QStringLiteral(CTAPI_SIM_LIBRARY))
{
    // Control files of a test run stay in a folder of their own.
    qputenv("MOVANTA_CTSIM_DIR", m_controlDir.path().toLocal8Bit());
    // The fatal ASSERT macros cannot be used in a constructor, so a load error is recorded against
    // the running test and construction goes on.
    if (!m_library.load())
        ADD_FAILURE() << "simulator not loadable: " << m_library.errorString().toStdString();
    // Symbols are looked up by their plain names and cast without a check, so the function types
    // in ctapi_sim.h must match what the library exports.
    m_reset = reinterpret_cast<ctsim_reset_fn>(m_library.resolve("ctsim_reset"));
    m_command = reinterpret_cast<ctsim_command_fn>(m_library.resolve("ctsim_command"));
    m_insert = reinterpret_cast<ctsim_insert_card_fn>(m_library.resolve("ctsim_insert_card"));
    m_remove = reinterpret_cast<ctsim_remove_card_fn>(m_library.resolve("ctsim_remove_card"));
    m_fault = reinterpret_cast<ctsim_inject_fault_fn>(m_library.resolve("ctsim_inject_fault"));
    m_memory = reinterpret_cast<ctsim_card_memory_fn>(m_library.resolve("ctsim_card_memory"));
    m_log = reinterpret_cast<ctsim_command_log_fn>(m_library.resolve("ctsim_command_log"));
}

QString SimulatedTerminal::libraryPath()
{
    return QStringLiteral(CTAPI_SIM_LIBRARY);
}

// Reads up to 256 bytes and cuts the buffer to the count reported. A negative count gives an empty
// array, which looks the same as a card with no bytes.
QByteArray SimulatedTerminal::memory(quint16 ctn, int slot)
{
    QByteArray bytes(256, '\0');
    const int n = m_memory(ctn, slot, reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    return n < 0 ? QByteArray() : bytes.left(n);
}

QStringList SimulatedTerminal::log(quint16 ctn)
{
    // The first call passes no buffer and just asks for the length; the second fetches the text.
    // The extra byte leaves room for a terminating zero, which left(n) cuts off again.
    const int n = m_log(ctn, nullptr, 0);
    QByteArray text(n + 1, '\0');
    m_log(ctn, text.data(), n + 1);
    return QString::fromLatin1(text.left(n)).split(u'\n', Qt::SkipEmptyParts);
}

bool SendControlFile(const QString& dir, const QString& name, const QByteArray& lines)
{
    // Written aside and renamed, so that the simulator never sees half a file.
    const QDir folder(dir);
    QFile file(folder.filePath(name + QStringLiteral(".tmp")));
    // A short write counts as a failure too, and then no .cmd file appears.
    if (!file.open(QIODevice::WriteOnly) || file.write(lines) != lines.size())
        return false;
    file.close();
    // QFile::rename does not overwrite, so this returns false while a command file of the same
    // name is still there.
    return file.rename(folder.filePath(name + QStringLiteral(".cmd")));
}

QByteArray GzipBytes(const QByteArray& data)
{
    // Zeroed fields make zlib use its default allocators.
    z_stream zs{};
    // 15 is the largest window, 32 KB; adding 16 asks for a gzip header and trailer instead of the
    // zlib ones.
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound() needs the initialised stream to count the wrapper. With a buffer of at least
    // that size, the single Z_FINISH call below can complete the stream.
    QByteArray out(static_cast<qsizetype>(deflateBound(&zs, static_cast<uLong>(data.size())) + 32), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.truncate(static_cast<qsizetype>(zs.total_out));
    deflateEnd(&zs);
    return out;
}

// The euro sign and S and Z with caron get their ISO 8859-15 bytes, other characters below 0x100
// keep their code, and the rest become a question mark. So U+20AC turns into A4, while U+00E4
// stays E4.
QByteArray ToLatin9(const QString& text)
{
    QByteArray bytes;
    for (QChar c : text) {
        switch (c.unicode()) {
        case 0x20AC:
            bytes += '\xA4';
            break;
        case 0x0160:
            bytes += '\xA6';
            break;
        case 0x0161:
            bytes += '\xA8';
            break;
        case 0x017D:
            bytes += '\xB4';
            break;
        case 0x017E:
            bytes += '\xB8';
            break;
        default:
            bytes += c.unicode() < 0x100 ? static_cast<char>(c.unicode()) : '?';
            break;
        }
    }
    return bytes;
}

// Lines are written just for what is given: offset 0 counts as given, a negative one does not.
// Bytes 01 02 with offset 0 and no pin give "type memory", "memory 0102" and "kvk-offset 0".
std::string MemoryCardImage(const QByteArray& memory, int kvkOffset, const char* pin)
{
    std::string image = "type memory\n";
    if (!memory.isEmpty())
        image += "memory " + memory.toHex().toStdString() + "\n";
    if (kvkOffset >= 0)
        image += "kvk-offset " + std::to_string(kvkOffset) + "\n";
    if (pin)
        image += std::string("pin ") + pin + "\n";
    return image;
}

EGKFiles EGKFilesOf(const QByteArray& pd, const QByteArray& vd, const QByteArray& gvd)
{
    EGKFiles files;
    files.pdContainer = GzipBytes(pd);
    files.vdContainer = GzipBytes(vd);
    // Even empty input compresses to a gzip header and trailer, so compressing here regardless
    // would make image() see a GVD that the test did not ask for.
    if (!gvd.isEmpty())
        files.gvdContainer = GzipBytes(gvd);
    return files;
}

std::string EGKFiles::image() const
{
    // High byte first: 300 becomes 01 2C.
    auto be16 = [](int v) {
        QByteArray b;
        b.append(static_cast<char>((v >> 8) & 0xFF));
        b.append(static_cast<char>(v & 0xFF));
        return b;
    };
    // EF.PD is a two-byte length followed by the container. The zeros appended next lie outside
    // that length, so a reader has to go by the field and not by the file size.
    QByteArray pd = be16(pdLength >= 0 ? pdLength : static_cast<int>(pdContainer.size())) + pdContainer;
    pd.append(16, '\0');

    // Four pointers of two bytes each come before the first container.
    const int vdStart = 8;
    // End pointers name the last byte itself, not the one after it. A VD of 100 bytes and a GVD of
    // 50 give 8, 107, 108 and 157; without a GVD the last two are FFFF.
    const int vdEnd = vdStart + static_cast<int>(vdContainer.size()) - 1;
    const bool hasGvd = !gvdContainer.isEmpty();
    const int computed[4] = {vdStart, vdEnd, hasGvd ? vdEnd + 1 : 0xFFFF,
                             hasGvd ? vdEnd + static_cast<int>(gvdContainer.size()) : 0xFFFF};
    QByteArray vd;
    // An override replaces just the pointer, 0 included; the containers stay where they are, so
    // the two can be made to disagree.
    for (int i = 0; i < 4; ++i)
        vd += be16(pointers[i] >= 0 ? pointers[i] : computed[i]);
    vd += vdContainer + gvdContainer;
    vd.append(vdPadding, '\0');
    return "type processor\nfile PD " + pd.toHex().toStdString() + "\nfile VD " + vd.toHex().toStdString() + "\n";
}

namespace {

// Exactly "UTF-8" selects UTF-8; any other name is declared as given, but the bytes come from
// ToLatin9(). The text is added after arg(), so a percent sign in it is not taken for a
// placeholder.
QByteArray encodeDocument(const QString& text, const char* encoding)
{
    const QString declared = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\" standalone=\"yes\"?>\n")
                                 .arg(QString::fromLatin1(encoding)) +
                             text;
    return qstrcmp(encoding, "UTF-8") == 0 ? declared.toUtf8() : ToLatin9(declared);
}

// Writes elements with the chosen prefix; "-" writes no namespace at all.
class XmlText {
public:
    explicit XmlText(const QString& prefix) : m_prefix(prefix == u"-" ? QString() : prefix) {}
    // Content goes in as it stands because it is often nested markup; a value holding & or < must
    // arrive already escaped.
    QString element(const QString& name, const QString& content) const
    {
        return u'<' + m_prefix + name + u'>' + content + QStringLiteral("</") + m_prefix + name + u'>';
    }
    QString optional(const QString& name, const QString& content) const
    {
        return content.isEmpty() ? QString() : element(name, content);
    }
    // The raw prefix is needed because m_prefix is empty both for "" and for "-", and only the
    // latter leaves the namespace out. "vsd:" gives xmlns:vsd, with the colon chopped off, and ""
    // gives a plain xmlns.
    QString root(const QString& name, const QString& content, const QString& rawPrefix) const
    {
        QString ns;
        if (rawPrefix != u"-")
            ns = QStringLiteral(" xmlns%1=\"http://ws.gematik.de/fa/vsdm/vsd/v5.2\"")
                     .arg(m_prefix.isEmpty() ? QString() : QString(u':' + m_prefix.chopped(1)));
        return u'<' + m_prefix + name + ns + u'>' + content + QStringLiteral("</") + m_prefix + name + u'>';
    }

private:
    QString m_prefix;
};

} // namespace

// A filled postfach picks the post-box address, and strasse and hausnummer are then ignored. Empty
// optional parts such as the title vanish, while an empty first name still leaves an empty
// element.
QByteArray PDDocument(const EGKPerson& p, const char* encoding, const QString& prefix)
{
    const XmlText x(prefix);
    QString address;
    if (p.postfach.isEmpty()) {
        address =
            x.element(QStringLiteral("StrassenAdresse"),
                      x.element(QStringLiteral("Postleitzahl"), p.plz) + x.element(QStringLiteral("Ort"), p.ort) +
                          x.element(QStringLiteral("Land"), x.element(QStringLiteral("Wohnsitzlaendercode"), p.land)) +
                          x.element(QStringLiteral("Strasse"), p.strasse) +
                          x.optional(QStringLiteral("Hausnummer"), p.hausnummer));
    } else {
        address =
            x.element(QStringLiteral("PostfachAdresse"),
                      x.element(QStringLiteral("Postleitzahl"), p.plz) + x.element(QStringLiteral("Ort"), p.ort) +
                          x.element(QStringLiteral("Postfach"), p.postfach) +
                          x.element(QStringLiteral("Land"), x.element(QStringLiteral("Wohnsitzlaendercode"), p.land)));
    }
    const QString person = x.element(
        QStringLiteral("Person"),
        x.element(QStringLiteral("Geburtsdatum"), p.geburtsdatum) + x.element(QStringLiteral("Vorname"), p.vorname) +
            x.element(QStringLiteral("Nachname"), p.nachname) + x.element(QStringLiteral("Geschlecht"), p.geschlecht) +
            x.optional(QStringLiteral("Vorsatzwort"), p.vorsatzwort) +
            x.optional(QStringLiteral("Namenszusatz"), p.namenszusatz) + x.optional(QStringLiteral("Titel"), p.titel) +
            address);
    const QString body =
        x.element(QStringLiteral("Versicherter"), x.element(QStringLiteral("Versicherten_ID"), p.id) + u'\n' + person);
    return encodeDocument(x.root(QStringLiteral("UC_PersoenlicheVersichertendatenXML"), body, prefix), encoding);
}

QByteArray VDDocument(const EGKInsurance& v, const char* encoding, const QString& prefix)
{
    const XmlText x(prefix);
    QString abrechnender;
    // The identifier alone decides; a name set without it is not written. The block ends up inside
    // the Kostentraeger element, not beside it.
    if (!v.abrechnenderKennung.isEmpty())
        abrechnender = x.element(QStringLiteral("AbrechnenderKostentraeger"),
                                 x.element(QStringLiteral("Kostentraegerkennung"), v.abrechnenderKennung) +
                                     x.element(QStringLiteral("Name"), v.abrechnenderName));
    const QString kostentraeger =
        x.element(QStringLiteral("Kostentraeger"), x.element(QStringLiteral("Kostentraegerkennung"), v.kennung) +
                                                       x.element(QStringLiteral("Name"), v.name) + abrechnender);
    const QString schutz = x.element(QStringLiteral("Versicherungsschutz"),
                                     x.element(QStringLiteral("Beginn"), QStringLiteral("20200101")) +
                                         x.optional(QStringLiteral("Ende"), v.ende) + kostentraeger);
    // The inner Zusatzinfos_Abrechnung_GKV element is written even when wop is empty.
    const QString gkv = x.element(
        QStringLiteral("ZusatzinfosGKV"),
        x.optional(QStringLiteral("Versichertenart"), v.versichertenart) +
            x.optional(QStringLiteral("Rechtskreis"), v.rechtskreis) +
            x.optional(QStringLiteral("Versichertenstatus_RSA"), v.rsaStatus) +
            x.element(QStringLiteral("Zusatzinfos_Abrechnung_GKV"), x.optional(QStringLiteral("WOP"), v.wop)));
    const QString body =
        x.element(QStringLiteral("Versicherter"), schutz + x.element(QStringLiteral("Zusatzinfos"), gkv));
    return encodeDocument(x.root(QStringLiteral("UC_AllgemeineVersicherungsdatenXML"), body, prefix), encoding);
}

// With both values empty this still yields a document with a bare root, which EGKFilesOf() packs
// as a GVD. For a card without one, pass it an empty array instead.
QByteArray GVDDocument(const QString& personengruppe, const QString& dmp, const char* encoding)
{
    const XmlText x(QStringLiteral("vsd:"));
    return encodeDocument(x.root(QStringLiteral("UC_GeschuetzteVersichertendatenXML"),
                                 x.optional(QStringLiteral("Besondere_Personengruppe"), personengruppe) +
                                     x.optional(QStringLiteral("DMP_Kennzeichnung"), dmp),
                                 QStringLiteral("vsd:")),
                          encoding);
}
