/*
 * Keeps the list of opened locations, the pointer to the current one and the factory that equips
 * each new location with a frame manager. OpenStandort finds or creates the location, makes it
 * current if asked, then runs the OnLoadStandort handler and last the signal. The factory must be
 * installed before the first location is opened, since it is consulted only during construction.
 */
#include "data/session/standorte.h"

#include "data/core/scope_guard.h"

namespace {
FrameManagerFactory& frameManagerFactory()
{
    // One instance for the whole process, built on first use, so it can be set at any point of
    // startup.
    static FrameManagerFactory factory;
    return factory;
}
} // namespace

TZorvDevStandort::TZorvDevStandort(QObject* owner, const QString& name, int standortId)
    : QObject(owner), m_standortId(standortId), m_name(name)
{
    setObjectName(QStringLiteral("ZorvDevStandort_%1").arg(standortId));
    // Runs last in the constructor, so the factory already sees the location's id, name and object
    // name.
    if (const FrameManagerFactory& factory = frameManagerFactory())
        m_frameManager = factory(*this);
}

// The frame manager goes first: its frames may still ask about their location.
TZorvDevStandort::~TZorvDevStandort()
{
    m_frameManager.reset();
}

void TZorvDevStandort::setFrameManagerFactory(FrameManagerFactory factory)
{
    frameManagerFactory() = std::move(factory);
}

TZorvDevStandorte::TZorvDevStandorte(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("ZorvDevStandorte"));
}

// The locations go while this object is still whole: a frame may ask about them on its way out.
TZorvDevStandorte::~TZorvDevStandorte()
{
    // Cleared first, so that a frame asking during teardown finds no current location instead of a
    // dangling pointer.
    m_current = nullptr;
    // Closes in reverse opening order; the login location goes last.
    while (!m_standorte.empty())
        m_standorte.pop_back();
}

std::vector<TZorvDevStandort*> TZorvDevStandorte::Standorte() const
{
    std::vector<TZorvDevStandort*> result;
    for (const auto& s : m_standorte)
        result.push_back(s.get());
    return result;
}

TZorvDevStandort* TZorvDevStandorte::OpenStandort(int standortId, const QString& name, bool makeCurrent)
{
    TZorvDevStandort* standort = nullptr;
    for (const auto& s : m_standorte) {
        if (s->StandortID() == standortId) {
            standort = s.get();
            break;
        }
    }
    if (!standort) {
        // No QObject parent is passed because the unique_ptr is the owner; a parent would delete
        // the location a second time.
        m_standorte.push_back(std::make_unique<TZorvDevStandort>(nullptr, name, standortId));
        standort = m_standorte.back().get();
    }
    // Switched before the handler and the signal, so both already see the new current location.
    if (makeCurrent)
        m_current = standort;

    ScopedValue loading(m_loading, true);
    if (OnLoadStandort) {
        bool allowChange = true;
        OnLoadStandort(this, standort, allowChange);
    }
    Q_EMIT standortLoaded(standort);
    return standort;
}

bool TZorvDevStandorte::IsLoginStandortCurrent() const
{
    return m_current && !m_standorte.empty() && m_standorte.front().get() == m_current;
}

int TZorvDevStandorte::CurrentStandortID() const
{
    return m_current ? m_current->StandortID() : 0;
}
