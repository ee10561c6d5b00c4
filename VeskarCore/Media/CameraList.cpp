/*
 * Keeps the built-in table of camera makes and models, and flattens it into a lookup from model
 * name to short folder name. The lookup is built from the table on first use, so a model added to
 * the table appears in both.
 */
#include "VeskarCore/Media/CameraList.h"

#include <QHashFunctions>

namespace CameraList {

// The first string of each pair is a lookup key: CameraNames::shortName() finds it by exact
// spelling, and a model that isn't found is named by its full model name instead. "Drone" is also
// the name CameraBody::isDrone() compares with.
const std::vector<Make>& makes() {
    static const std::vector<Make> list{
        {"Sony",
         {{"FX3", "FX3"}, {"FX30", "FX30"}, {"FX6", "FX6"}, {"FX9", "FX9"}, {"FX2", "FX2"}, {"A7S III", "Siii"},
          {"A7 IV", "A7IV"}, {"A7 III", "A7III"}, {"A7R V", "A7RV"}, {"A7R IV", "A7RIV"}, {"A7C II", "A7CII"},
          {"A1", "A1"}, {"A1 II", "A1II"}, {"A9 III", "A9III"}, {"A6700", "A6700"}, {"ZV-E1", "ZV-E1"}}},
        {"Canon",
         {{"Canon EOS R5", "R5"}, {"Canon EOS R5 Mark II", "R5II"}, {"Canon EOS R5 C", "R5C"},
          {"Canon EOS R6", "R6"}, {"Canon EOS R6 Mark II", "R6II"}, {"Canon EOS R3", "R3"},
          {"Canon EOS R1", "R1"}, {"Canon EOS R7", "R7"}, {"Canon EOS R8", "R8"}, {"Canon EOS C70", "C70"},
          {"Canon EOS 5D Mark IV", "5D IV"}}},
        {"Nikon",
         {{"Nikon Z8", "Z8"}, {"Nikon Z9", "Z9"}, {"Nikon Z6 III", "Z6III"}, {"Nikon Z6 II", "Z6II"},
          {"Nikon Zf", "Zf"}, {"Nikon Z7 II", "Z7II"}, {"Nikon D850", "D850"}}},
        {"Panasonic",
         {{"Lumix GH7", "GH7"}, {"Lumix GH6", "GH6"}, {"Lumix GH5S", "GH5S"}, {"Lumix S5 II", "S5II"},
          {"Lumix S5 IIX", "S5IIX"}, {"Lumix S1H", "S1H"}, {"Lumix BGH1", "BGH1"}, {"Lumix G9 II", "G9II"}}},
        {"Fujifilm",
         {{"X-H2S", "XH2S"}, {"X-H2", "XH2"}, {"X-T5", "XT5"}, {"X-S20", "XS20"}, {"GFX100 II", "GFX100II"}}},
        {"Blackmagic",
         {{"Blackmagic Pocket Cinema Camera 6K", "BMPCC 6K"}, {"Blackmagic Pocket Cinema Camera 4K", "BMPCC 4K"},
          {"Blackmagic Cinema Camera 6K", "BMCC 6K"}}},
        {"DJI", {{"Drone", "Drone"}}},
    };
    return list;
}

const QHash<QString, QString>& folders() {
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> m;
        for (const Make& make : makes()) {
            // Makes aren't part of the key, so a model name has to be unique across all makes; a
            // repeated one would replace the earlier folder name.
            for (const Model& model : make.models) m.insert(model.name, model.folder);
        }
        return m;
    }();
    return map;
}

// Covers the same two members as equality, so equal models hash alike.
size_t qHash(const Model& m, size_t seed) { return qHashMulti(seed, m.name, m.folder); }

}  // namespace CameraList
