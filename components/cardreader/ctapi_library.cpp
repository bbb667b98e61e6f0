#include "components/cardreader/ctapi_library.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <dlfcn.h>
#include <map>

namespace {

// Loaded libraries by file. The entries do not own them: the readers' handles do.
struct Registry {
    QMutex lock;
    std::map<QString, std::weak_ptr<const CTAPILibrary>> libraries;
};

Registry& registry()
{
    // Outlives every reader, also one destroyed while the process exits.
    static Registry* const instance = new Registry;
    return *instance;
}

// One entry per file, however a setting spells its path; bare names go to the loader's search.
QString keyOf(const QString& fileName)
{
    const QString canonical = QFileInfo(fileName).canonicalFilePath();
    return fileName.contains(u'/') && !canonical.isEmpty() ? canonical : fileName;
}

QString loaderError()
{
    const char* message = dlerror();
    return message ? QString::fromLocal8Bit(message) : QStringLiteral("unbekannter Fehler");
}

} // namespace

CTAPILibrary::CTAPILibrary(void* handle, const QString& key, CT_init_fn initFn, CT_data_fn dataFn, CT_close_fn closeFn)
    : init(initFn), data(dataFn), close(closeFn), m_handle(handle), m_key(key)
{
}

CTAPILibrary::~CTAPILibrary()
{
    Registry& r = registry();
    QMutexLocker lock(&r.lock);
    // A reader may have loaded the file anew since the last handle went; that entry stays.
    const auto it = r.libraries.find(m_key);
    if (it != r.libraries.end() && it->second.expired())
        r.libraries.erase(it);
    dlclose(m_handle);
}

std::shared_ptr<const CTAPILibrary> CTAPILibrary::Acquire(const QString& fileName, QString* error)
{
    if (fileName.isEmpty()) {
        if (error)
            *error = QStringLiteral("Kein Bibliotheksname angegeben");
        return nullptr;
    }
    const QString key = keyOf(fileName);
    Registry& r = registry();
    QMutexLocker lock(&r.lock);
    if (auto loaded = r.libraries[key].lock())
        return loaded;
    // Not QLibrary: its objects of one file share a single load, which the unload of any of them
    // ends for all. dlopen counts every load.
    void* handle = dlopen(QFile::encodeName(key).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        r.libraries.erase(key);
        if (error)
            *error = loaderError();
        return nullptr;
    }
    const auto initFn = reinterpret_cast<CT_init_fn>(dlsym(handle, "CT_init"));
    const auto dataFn = reinterpret_cast<CT_data_fn>(dlsym(handle, "CT_data"));
    const auto closeFn = reinterpret_cast<CT_close_fn>(dlsym(handle, "CT_close"));
    if (!initFn || !dataFn || !closeFn) {
        dlclose(handle);
        r.libraries.erase(key);
        if (error)
            *error = QStringLiteral("CT_init, CT_data oder CT_close fehlt in ") + fileName;
        return nullptr;
    }
    std::shared_ptr<const CTAPILibrary> library(new CTAPILibrary(handle, key, initFn, dataFn, closeFn));
    r.libraries[key] = library;
    return library;
}
