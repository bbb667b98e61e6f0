/*
 * Keeps one process-wide table from kind and form version to a creator function, and builds editor
 * frames from it on request.
 */
#include "prescriptions/editor/rezept_frame_factory.h"

TRezeptFrameFactory& TRezeptFrameFactory::instance()
{
    // Built on first use, so registrations made during static initialisation find it ready
    // whatever their order.
    static TRezeptFrameFactory factory;
    return factory;
}

void TRezeptFrameFactory::Register(int rezeptArtId, int formVersion, Creator creator)
{
    m_creators.insert({rezeptArtId, formVersion}, std::move(creator));
}

bool TRezeptFrameFactory::HasRezeptFrame(int rezeptArtId, int formVersion) const
{
    return m_creators.contains({rezeptArtId, formVersion});
}

PrescriptionFrame* TRezeptFrameFactory::CreateRezeptFrame(QWidget* owner, int rezeptArtId, int formVersion)
{
    const auto creator = m_creators.constFind({rezeptArtId, formVersion});
    // A pair nobody registered gives null, which the caller has to expect.
    if (creator == m_creators.constEnd())
        return nullptr;
    return (*creator)(owner, rezeptArtId);
}
