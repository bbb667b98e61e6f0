/*
 * Forwards calls to the shared driver library that LoadDll acquires and flips the sign of each
 * result, which is widened to int first, so -8 becomes 8 and -128 becomes 128.
 */
#include "components/cardreader/ctapi_dll.h"

#include <array>
#include <cstring>

TCTAPIDLL::~TCTAPIDLL()
{
    UnloadDll();
}

void TCTAPIDLL::LoadDll(const QString& libraryName)
{
    // The old library goes before the new one is tried, so a failed load leaves no file name
    // either.
    UnloadDll();
    m_loadError.clear();
    m_library = CTAPILibrary::Acquire(libraryName, &m_loadError);
    if (m_library)
        m_fileName = libraryName;
}

void TCTAPIDLL::UnloadDll()
{
    m_library.reset();
    m_fileName.clear();
}

int TCTAPIDLL::Init(quint16 ctn, quint16 pn)
{
    if (!IsLoaded())
        return NotLoaded;
    return -static_cast<int>(m_library->init(ctn, pn));
}

int TCTAPIDLL::Data(quint16 ctn, quint8& dad, quint8& sad, quint16 lenc, const quint8* command, quint16& lenr,
                    quint8* response)
{
    if (!IsLoaded())
        return NotLoaded;
    if (lenc > MaxCommandLength)
        return -CTAPI_ERR_INVALID;
    // The driver takes a writable command buffer; it gets a copy.
    std::array<quint8, MaxCommandLength> buffer{};
    // A command of length 0 may come with a null pointer, which memcpy must not get.
    if (lenc > 0)
        std::memcpy(buffer.data(), command, lenc);
    return -static_cast<int>(m_library->data(ctn, &dad, &sad, lenc, buffer.data(), &lenr, response));
}

int TCTAPIDLL::Close(quint16 ctn)
{
    if (!IsLoaded())
        return NotLoaded;
    return -static_cast<int>(m_library->close(ctn));
}
