// SPDX-License-Identifier: MIT
// Bezel sidecar records: whatever reads must write back as the same record, and the geometry
// built from any record must hold.
#include "bezel.h"
#include "error.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Bezel bezel;
    try {
        bezel = Bezel::decode(Fuzz::bytes(data, size));
    } catch (const Error &) {
        return 0;
    }
    QByteArray written;
    try {
        written = bezel.encoded();
    } catch (const JsonError &) {
        return 0; // a value JSON cannot hold is refused, not written
    }
    try {
        if (!(Bezel::decode(written) == bezel))
            Fuzz::broken("a sidecar reads back as the record it was written from");
    } catch (const Error &) {
        Fuzz::broken("a written sidecar reads again");
    }
    for (const BezelOrientation orientation : {BezelOrientation::portrait, BezelOrientation::landscape}) {
        const Bezel turned = bezel.turned(orientation);
        if (turned.effectiveOrientation() != orientation)
            Fuzz::broken("a turned record is in the orientation asked for");
        turned.quarterTurns(orientation);
        turned.aperture.clipPath();
    }
    bezel.modelName();
    return 0;
}
