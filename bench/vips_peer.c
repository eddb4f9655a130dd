// SPDX-License-Identifier: MIT
// The comparison's libvips peer: the framing job done through libvips's C API in one process, as a
// program using the library would do it, with its default PNG settings.
//
//   vips_peer SHOT BEZEL OUT SX SY SW SH                      at the bezel's own size, with alpha
//   vips_peer SHOT BEZEL OUT SX SY SW SH W H RRGGBB RRGGBB    centred on a W x H canvas on a vertical
//                                                             gradient, opaque
//
// SX SY SW SH is the screen window in bezel pixels; the screenshot is fitted into it, centred.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <vips/vips.h>

static int fail(const char *what) {
    fprintf(stderr, "vips_peer: %s: %s\n", what, vips_error_buffer());
    return 1;
}

static void channels(const char *hex, double out[3]) {
    const long value = strtol(hex, NULL, 16);
    out[0] = (double)((value >> 16) & 255);
    out[1] = (double)((value >> 8) & 255);
    out[2] = (double)(value & 255);
}

// A W x H RGB image running from top to bottom between the two colours.
static VipsImage *gradient(VipsObject *scope, int width, int height, const char *top, const char *bottom) {
    double from[3], to[3], a[3];
    channels(top, from);
    channels(bottom, to);
    for (int i = 0; i < 3; ++i)
        a[i] = (to[i] - from[i]) / (height > 1 ? height - 1 : 1);
    VipsImage **t = (VipsImage **)vips_object_local_array(scope, 4);
    if (vips_xyz(&t[0], width, height, NULL) || vips_extract_band(t[0], &t[1], 1, NULL) ||
        vips_linear(t[1], &t[2], a, from, 3, NULL) || vips_cast_uchar(t[2], &t[3], NULL))
        return NULL;
    t[3]->Type = VIPS_INTERPRETATION_sRGB;
    return t[3];
}

int main(int argc, char **argv) {
    if (argc != 8 && argc != 12) {
        fprintf(stderr, "usage: %s SHOT BEZEL OUT SX SY SW SH [W H RRGGBB RRGGBB]\n", argv[0]);
        return 2;
    }
    if (VIPS_INIT(argv[0]))
        return fail("init");
    VipsObject *scope = VIPS_OBJECT(vips_image_new());
    VipsImage **t = (VipsImage **)vips_object_local_array(scope, 11);
    const double sx = atof(argv[4]), sy = atof(argv[5]), sw = atof(argv[6]), sh = atof(argv[7]);
    if (!(t[0] = vips_image_new_from_file(argv[1], "access", VIPS_ACCESS_SEQUENTIAL, NULL)) ||
        !(t[1] = vips_image_new_from_file(argv[2], NULL)))
        return fail("load");
    const double bw = t[1]->Xsize, bh = t[1]->Ysize;
    const int canvas = argc == 12;
    const double width = canvas ? atof(argv[8]) : bw, height = canvas ? atof(argv[9]) : bh;
    const double s = fmin(width / bw, height / bh);
    const double ox = (width - bw * s) / 2, oy = (height - bh * s) / 2;
    const double k = fmin(sw / t[0]->Xsize, sh / t[0]->Ysize) * s;
    const double dw = t[0]->Xsize * k, dh = t[0]->Ysize * k;
    const int shotX = (int)lround(ox + (sx + sw / 2) * s - dw / 2);
    const int shotY = (int)lround(oy + (sy + sh / 2) * s - dh / 2);

    VipsImage *base, *shot = t[0];
    if (canvas) {
        base = gradient(scope, (int)width, (int)height, argv[10], argv[11]);
    } else {
        // A transparent surface; the screenshot gets an opaque alpha to be inserted into it.
        if (vips_black(&t[2], (int)width, (int)height, "bands", 4, NULL) || vips_cast_uchar(t[2], &t[3], NULL))
            return fail("surface");
        t[3]->Type = VIPS_INTERPRETATION_sRGB;
        base = t[3];
        if (vips_bandjoin_const1(t[0], &t[4], 255, NULL))
            return fail("alpha");
        shot = t[4];
    }
    if (!base || vips_resize(shot, &t[5], k, NULL) || vips_insert(base, t[5], &t[6], shotX, shotY, NULL))
        return fail("screenshot");
    VipsImage *bezel = t[1];
    if (s != 1) {
        if (vips_resize(t[1], &t[7], s, NULL))
            return fail("bezel");
        bezel = t[7];
    }
    if (vips_composite2(t[6], bezel, &t[8], VIPS_BLEND_MODE_OVER, "x", (int)lround(ox), "y", (int)lround(oy),
                        NULL))
        return fail("composite");
    VipsImage *out = t[8];
    if (canvas) {
        if (vips_extract_band(t[8], &t[9], 0, "n", 3, NULL))
            return fail("flatten");
        out = t[9];
    }
    if (vips_cast_uchar(out, &t[10], NULL) || vips_pngsave(t[10], argv[3], NULL))
        return fail("save");
    g_object_unref(scope);
    vips_shutdown();
    return 0;
}
