#pragma once

#include <QLibrary>
#include <QString>

#include "components/cardreader/ctapi.h"

// The CT-API driver library of one card reader: loads it by file name and calls its three
// functions. Every call answers the negated CT-API return code: 0 OK, else the positive error
// number; 255 while no library is loaded.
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
    void UnloadDll();
    bool IsLoaded() const { return m_init && m_data && m_close; }
    const QString& FileName() const { return m_fileName; }
    // Why the last load failed (for the log); empty after a successful load.
    const QString& LoadError() const { return m_loadError; }

    int Init(quint16 ctn, quint16 pn);
    // lenr: in the response buffer's size, out the response length.
    int Data(quint16 ctn, quint8& dad, quint8& sad, quint16 lenc, const quint8* command, quint16& lenr,
             quint8* response);
    int Close(quint16 ctn);

private:
    QLibrary m_library;
    CT_init_fn m_init = nullptr;
    CT_data_fn m_data = nullptr;
    CT_close_fn m_close = nullptr;
    QString m_fileName;
    QString m_loadError;
};
