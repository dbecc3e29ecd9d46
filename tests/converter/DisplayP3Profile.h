#pragma once

#include <lcms2.h>

// Display P3 as phones tag their photos: the P3 primaries at D65 with the sRGB curve. No Debian
// package ships it, so the tests and the batch bench make it with Little CMS. Null on failure;
// the caller closes it.
inline cmsHPROFILE CreateDisplayP3Profile() {
    cmsCIExyY white = {0.3127, 0.3290, 1.0};
    cmsCIExyYTRIPLE primaries = {{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
    const cmsFloat64Number srgbCurve[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, srgbCurve);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    if (profile) {
        cmsMLU* description = cmsMLUalloc(nullptr, 1);
        cmsMLUsetASCII(description, "en", "US", "Display P3");
        cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
        cmsMLUfree(description);
    }
    return profile;
}

// False when the file could not be written.
inline bool SaveDisplayP3Profile(const char* path) {
    cmsHPROFILE profile = CreateDisplayP3Profile();
    const bool saved = profile && cmsSaveProfileToFile(profile, path);
    if (profile) cmsCloseProfile(profile);
    return saved;
}
