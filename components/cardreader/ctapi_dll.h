#pragma once

#include <QString>

#include <memory>

#include "components/cardreader/ctapi_library.h"

// The CT-API driver library of one card reader: loads it by file name (shared with the other
// readers of that file) and calls its three functions. Every call answers the negated CT-API
// return code: 0 OK, else the positive error number; 255 while no library is loaded.
class TCTAPIDLL {
public:
    static constexpr int NotLoaded = 255;
    static constexpr int MaxCommandLength = 1024;

    TCTAPIDLL() = default;
    ~TCTAPIDLL();
    TCTAPIDLL(const TCTAPIDLL&) = delete;
    TCTAPIDLL& operator=(const TCTAPIDLL&) = delete;

    // Unloads first; stays unloaded when the library lacks one of the three functions.
    void LoadDll(const QString& libraryName);
    // Lets go of the library; it leaves the process with its last reader.
    void UnloadDll();
    bool IsLoaded() const { return m_library != nullptr; }
    const QString& FileName() const { return m_fileName; }
    // Why the last load failed (for the log); empty after a successful load.
    const QString& LoadError() const { return m_loadError; }

    int Init(quint16 ctn, quint16 pn);
    // lenr: in the response buffer's size, out the response length.
    int Data(quint16 ctn, quint8& dad, quint8& sad, quint16 lenc, const quint8* command, quint16& lenr,
             quint8* response);
    int Close(quint16 ctn);

private:
    std::shared_ptr<const CTAPILibrary> m_library;
    QString m_fileName;
    QString m_loadError;
};
