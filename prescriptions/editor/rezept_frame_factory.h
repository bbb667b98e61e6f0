#pragma once

#include <QHash>
#include <QPair>

#include <functional>

#include "customers/interfaces/prescription_tabs.h"
#include "prescriptions/editor/rezept_frame_default.h"

// The prescriptions library's frame factory: each editor frame class registers itself for the
// kinds and form versions it edits; the card asks for a frame by kind and form version.
class TRezeptFrameFactory : public PrescriptionFrameFactory {
public:
    using Creator = std::function<PrescriptionFrame*(QWidget* owner, int rezeptArtId)>;

    static TRezeptFrameFactory& instance();

    // A second registration of a kind and form version replaces the first.
    void Register(int rezeptArtId, int formVersion, Creator creator);

    bool HasRezeptFrame(int rezeptArtId, int formVersion) const override;
    PrescriptionFrame* CreateRezeptFrame(QWidget* owner, int rezeptArtId, int formVersion) override;

private:
    QHash<QPair<int, int>, Creator> m_creators;
};

// Registers T (a TFRAME_Rezept_DEFAULT) for the kind and form version (0 for kinds 3 and 5).
template <class T> void RegisterRezeptFrameClass(int rezeptArtId, int formVersion)
{
    TRezeptFrameFactory::instance().Register(rezeptArtId, formVersion, [](QWidget* owner, int kind) {
        return static_cast<PrescriptionFrame*>(TFRAME_Rezept_DEFAULT::CreateRezeptFrame<T>(owner, kind));
    });
}
