#pragma once

#include <QString>

#include <memory>

#include "components/cardreader/ctapi.h"

// A CT-API driver library in the process. Readers naming the same file share one load, which
// stays until the last of them lets go: one reader's disconnect or failed connect must not pull
// the driver from under another that still polls through it.
class CTAPILibrary {
public:
    // The library of that file with its three functions, loaded unless a reader holds it already;
    // null, with the reason in error, when it cannot be loaded or lacks one of them. Any thread.
    static std::shared_ptr<const CTAPILibrary> Acquire(const QString& fileName, QString* error = nullptr);

    ~CTAPILibrary();
    CTAPILibrary(const CTAPILibrary&) = delete;
    CTAPILibrary& operator=(const CTAPILibrary&) = delete;

    const CT_init_fn init;
    const CT_data_fn data;
    const CT_close_fn close;

private:
    CTAPILibrary(void* handle, const QString& key, CT_init_fn initFn, CT_data_fn dataFn, CT_close_fn closeFn);

    void* const m_handle;
    const QString m_key;
};
