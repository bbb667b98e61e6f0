#include "components/cardreader/ctapi_dll.h"

#include <array>
#include <cstring>

TCTAPIDLL::~TCTAPIDLL()
{
    UnloadDll();
}

void TCTAPIDLL::LoadDll(const QString& libraryName)
{
    UnloadDll();
    m_loadError.clear();
    if (libraryName.isEmpty()) {
        m_loadError = QStringLiteral("Kein Bibliotheksname angegeben");
        return;
    }
    m_library.setFileName(libraryName);
    if (!m_library.load()) {
        m_loadError = m_library.errorString();
        return;
    }
    m_init = reinterpret_cast<CT_init_fn>(m_library.resolve("CT_init"));
    m_data = reinterpret_cast<CT_data_fn>(m_library.resolve("CT_data"));
    m_close = reinterpret_cast<CT_close_fn>(m_library.resolve("CT_close"));
    if (!IsLoaded()) {
        m_loadError = QStringLiteral("CT_init, CT_data oder CT_close fehlt in ") + libraryName;
        UnloadDll();
        return;
    }
    m_fileName = libraryName;
}

void TCTAPIDLL::UnloadDll()
{
    m_init = nullptr;
    m_data = nullptr;
    m_close = nullptr;
    m_fileName.clear();
    if (m_library.isLoaded())
        m_library.unload();
}

int TCTAPIDLL::Init(quint16 ctn, quint16 pn)
{
    if (!IsLoaded())
        return NotLoaded;
    return -static_cast<int>(m_init(ctn, pn));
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
    if (lenc > 0)
        std::memcpy(buffer.data(), command, lenc);
    return -static_cast<int>(m_data(ctn, &dad, &sad, lenc, buffer.data(), &lenr, response));
}

int TCTAPIDLL::Close(quint16 ctn)
{
    if (!IsLoaded())
        return NotLoaded;
    return -static_cast<int>(m_close(ctn));
}
