#pragma once

#include <QByteArray>
#include <QLibrary>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "components/cardreader/ctapi_sim/ctapi_sim.h"

// The simulated terminal as the tests steer it: loaded through QLibrary like any driver.
class SimulatedTerminal {
public:
    static SimulatedTerminal& instance();

    // Known without loading the simulator.
    static QString libraryPath();
    QString controlDir() const { return m_controlDir.path(); }

    void reset() { m_reset(); }
    bool insert(quint16 ctn, const std::string& image, int slot = 1) { return m_insert(ctn, slot, image.c_str()) == 0; }
    bool remove(quint16 ctn, int slot = 1) { return m_remove(ctn, slot) == 0; }
    bool fault(quint16 ctn, const char* options) { return m_fault(ctn, options) == 0; }
    bool command(const std::string& line) { return m_command(line.c_str()) == 0; }
    QByteArray memory(quint16 ctn, int slot = 1);
    // "<dad>:<hex>" per command since the last reset.
    QStringList log(quint16 ctn);

private:
    SimulatedTerminal();

    QTemporaryDir m_controlDir;
    QLibrary m_library;
    ctsim_reset_fn m_reset = nullptr;
    ctsim_command_fn m_command = nullptr;
    ctsim_insert_card_fn m_insert = nullptr;
    ctsim_remove_card_fn m_remove = nullptr;
    ctsim_inject_fault_fn m_fault = nullptr;
    ctsim_card_memory_fn m_memory = nullptr;
    ctsim_command_log_fn m_log = nullptr;
};

// Puts a command file (name.cmd, answered in name.out) into the simulator's control folder, as
// another process does.
bool SendControlFile(const QString& dir, const QString& name, const QByteArray& lines);

QByteArray GzipBytes(const QByteArray& data);
QByteArray ToLatin9(const QString& text);

// Image text of a memory card with these bytes from offset 0 (the rest FF).
std::string MemoryCardImage(const QByteArray& memory, int kvkOffset = -1, const char* pin = nullptr);

// EF.PD and EF.VD of an eGK; pointers and length may be overridden to break the containers.
struct EGKFiles {
    QByteArray pdContainer;             // gzip of PD
    QByteArray vdContainer;             // gzip of VD
    QByteArray gvdContainer;            // gzip of GVD, empty for none
    int pdLength = -1;                  // length field of EF.PD; -1: the container's size
    int pointers[4] = {-1, -1, -1, -1}; // VD start/end, GVD start/end; -1: computed
    int vdPadding = 16;

    std::string image() const;
};
EGKFiles EGKFilesOf(const QByteArray& pd, const QByteArray& vd, const QByteArray& gvd = {});

// eGK documents with the usual elements; fields a test does not set keep plain defaults.
struct EGKPerson {
    QString id = QStringLiteral("X110000001");
    QString geburtsdatum = QStringLiteral("19650412");
    QString vorname = QStringLiteral("Erika");
    QString nachname = QStringLiteral("Mustermann");
    QString geschlecht = QStringLiteral("W");
    QString titel;
    QString namenszusatz;
    QString vorsatzwort;
    QString strasse = QStringLiteral("Hauptstraße");
    QString hausnummer = QStringLiteral("5");
    QString postfach; // set: a post-box address instead of the street
    QString plz = QStringLiteral("10115");
    QString ort = QStringLiteral("Berlin");
    QString land = QStringLiteral("D");
};
struct EGKInsurance {
    QString ende = QStringLiteral("20251231");
    QString kennung = QStringLiteral("109519005");
    QString name = QStringLiteral("AOK Nordost");
    QString abrechnenderKennung; // set: an AbrechnenderKostentraeger
    QString abrechnenderName;
    QString rechtskreis = QStringLiteral("1");
    QString versichertenart = QStringLiteral("1");
    QString rsaStatus = QStringLiteral("1");
    QString wop = QStringLiteral("3");
};
// prefix: the namespace prefix ("vsd:"), "" for a default namespace, "-" for none.
QByteArray PDDocument(const EGKPerson& p, const char* encoding = "UTF-8", const QString& prefix = "vsd:");
QByteArray VDDocument(const EGKInsurance& v, const char* encoding = "UTF-8", const QString& prefix = "vsd:");
QByteArray GVDDocument(const QString& personengruppe, const QString& dmp, const char* encoding = "UTF-8");
