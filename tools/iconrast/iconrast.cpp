// The HUD's icons: SVG drawings kept in the repository (icons/*.svg), drawn
// by librsvg into PNG files of a fixed size for the game's Images. The same
// SVG gives the same bytes every time.
//
//     dusk_iconrast ICON_FOLDER OUT_FOLDER [SIZE]

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: dusk_iconrast ICON_FOLDER OUT_FOLDER [SIZE]\n");
        return 2;
    }
    const fs::path in(argv[1]), out(argv[2]);
    const int size = argc == 4 ? std::max(8, std::atoi(argv[3])) : 128;
    std::error_code ec;
    fs::create_directories(out, ec);
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(in, ec))
        if (e.path().extension() == ".svg") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "dusk_iconrast: no SVG files in %s\n", in.string().c_str());
        return 1;
    }
    for (const fs::path& f : files) {
        GError* error = nullptr;
        RsvgHandle* svg = rsvg_handle_new_from_file(f.string().c_str(), &error);
        if (!svg) {
            std::fprintf(stderr, "dusk_iconrast: %s: %s\n", f.string().c_str(), error ? error->message : "unreadable");
            if (error) g_error_free(error);
            return 1;
        }
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
        cairo_t* cr = cairo_create(surface);
        const RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
        const bool drawn = rsvg_handle_render_document(svg, cr, &viewport, &error);
        cairo_destroy(cr);
        g_object_unref(svg);
        if (!drawn) {
            std::fprintf(stderr, "dusk_iconrast: %s: %s\n", f.string().c_str(), error ? error->message : "cannot draw");
            if (error) g_error_free(error);
            cairo_surface_destroy(surface);
            return 1;
        }
        // Under a temporary name first, so a build beside this one never
        // reads half a file.
        const fs::path png = out / (f.stem().string() + ".png"), tmp = png.string() + ".tmp";
        const cairo_status_t st = cairo_surface_write_to_png(surface, tmp.string().c_str());
        cairo_surface_destroy(surface);
        if (st != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "dusk_iconrast: cannot write %s\n", png.string().c_str());
            return 1;
        }
        fs::rename(tmp, png, ec);
        if (ec) return 1;
    }
    return 0;
}
