#pragma once

#include "prescriptions_test_support.h"

// The prescription suite's provider with the older rehabilitation form and remedy prescriptions:
// RR00000011 (Rehasport issued 31.01.2010, approval code 3, heart-group data, five visits of
// which two billed), FR00000012 (Funktionstraining issued 01.03.2011), PR00000021 (position
// 20501 in category AK00000002, visits with Leistung 22, 129, 2 and 18), ER00000022 (no
// positions, subject to co-payment), and the remedies catalogue of the insurers 1000001 and
// 2000002.
class OlderFramesTest : public PrescriptionTest {
protected:
    void SetUp() override;
    // The frame of the kind and form version, loaded for KN00000001 at location 1.
    template <class T> T* openFrame(const QString& rezeptId, int kind, int formVersion)
    {
        PrescriptionFrameFactory* factory = PrescriptionFrameFactory::Installed();
        PrescriptionFrame* frame = factory ? factory->CreateRezeptFrame(owner.get(), kind, formVersion) : nullptr;
        if (!frame || !frame->LoadRezept(QStringLiteral("KN00000001"), QStringLiteral("1"), kind, rezeptId))
            return nullptr;
        return dynamic_cast<T*>(frame);
    }
};
