// SPDX-License-Identifier: MIT
// Draws the bezels the program ships, each as a PNG with its sidecar, into one folder. The build
// names the bezels to draw; an unknown name fails the build rather than shipping less.
#include "bezel_naming.h"
#include "device_drawing.h"
#include "error.h"
#include "image_file.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <cstdio>
#include <functional>
#include <map>

namespace {

// Draws each bezel named on the command line and writes a PNG and a JSON sidecar for it into the
// output folder. main() makes the folder and hands the names to generate() in order; that looks
// the name up in the table, draws the design, saves the picture and writes what describe() makes
// of it. The table's key does double duty: it selects the drawing, and it becomes the file name
// from which BezelNaming::parse() takes the metadata.
const std::map<QString, std::function<DrawnBezel()>> &designs() {
    // Holds functions rather than pictures, so a run draws only the bezels it was asked for. The
    // arguments are the screen's size in pixels, its corner radius and the metal's finish.
    static const std::map<QString, std::function<DrawnBezel()>> table{
        {QStringLiteral("iPhone 6.3-inch - Black - Portrait"),
         [] {
             return DeviceDrawing::phone({1206, 2622}, 165, Finish::black());
         }},
        {QStringLiteral("iPhone 6.3-inch - Silver - Portrait"),
         [] {
             return DeviceDrawing::phone({1206, 2622}, 165, Finish::silver());
         }},
        {QStringLiteral("iPhone 6.9-inch - Black - Portrait"),
         [] {
             return DeviceDrawing::phone({1320, 2868}, 180, Finish::black());
         }},
        {QStringLiteral("iPad 13-inch - Silver - Portrait"),
         [] {
             return DeviceDrawing::tablet({2064, 2752}, 64, Finish::silver());
         }},
        {QStringLiteral("MacBook 13-inch - Silver - Landscape"),
         [] {
             return DeviceDrawing::laptop({2560, 1600}, 24, Finish::silver());
         }},
        {QStringLiteral("Apple Watch 46mm - Black"),
         [] {
             return DeviceDrawing::watch({416, 496}, 108, Finish::black());
         }},
    };
    return table;
}

// The sidecar says what was drawn, and what the names say, exactly as an import would read them.
Bezel describe(const QString &fileName, const DrawnBezel &drawn) {
    // Renaming a key in the table can therefore change the sidecar as well as the file names. When
    // the name yields no model, the file name without its suffix stands in.
    const BezelMeta meta = BezelNaming::parse(fileName);
    return Bezel::make(meta.model.value_or(QFileInfo(fileName).completeBaseName()), fileName,
                       drawn.image.size(), drawn.aperture, meta);
}

void generate(const QString &folder, const QString &name) {
    const auto design = designs().find(name);
    // Thrown before anything is drawn or written for this name; bezels finished earlier in the
    // same run stay in the folder.
    if (design == designs().end())
        throw Error(QStringLiteral("no design for the bezel \"%1\"").arg(name));
    const DrawnBezel drawn = design->second();
    const QString fileName = name + QStringLiteral(".png");
    ImageFile::writePNG(drawn.image, folder + QLatin1Char('/') + fileName);
    describe(fileName, drawn).write(folder + QLatin1Char('/') + name + QStringLiteral(".json"));
}

} // namespace

int main(int argc, char **argv) {
    // A folder without names is accepted: it is created, nothing is drawn and the exit code is 0.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder> <bezel name>...\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    try {
        // The first Error ends the loop, so the names after it are not drawn, and the exit code 1
        // tells the build.
        for (int i = 2; i < argc; ++i)
            generate(folder, QString::fromLocal8Bit(argv[i]));
    } catch (const Error &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
