#include "ludora/host/text/TyFontTable.h"

#include "ludora/host/text/TyFontManager.h"

#include <fontconfig/fontconfig.h>

#include <array>
#include <map>
#include <mutex>

namespace ludora {

namespace {

// Openly licensed faces from the distribution's font packages stand in for the faces the
// theme names. A face that is not installed falls back to the generic family.
constexpr std::array<TyFontTable::Face, 13> faces{{
    {".System", "Inter", 400, false, "sans-serif", false},
    {".System-Bold", "Inter", 700, false, "sans-serif", false},
    {"Helvetica", "Inter", 400, false, "sans-serif", false},
    {"Helvetica-Bold", "Inter", 700, false, "sans-serif", false},
    {"Helvetica-BoldOblique", "Inter", 700, true, "sans-serif", false},
    {"Georgia", "Charis SIL", 400, false, "serif", false},
    {"Georgia-Bold", "Charis SIL", 700, false, "serif", false},
    {"Georgia-Italic", "Charis SIL", 400, true, "serif", false},
    {"Superclarendon-Bold", "Roboto Slab", 700, false, "serif", false},
    {"Phosphate-Inline", "Roboto Slab", 700, false, "serif", false},
    {"VantorColorEmoji", "Noto Color Emoji", 400, false, "emoji", false},
    // The bundle's display face: it is the library's own file, registered at run time.
    {"Vellant-Regular", "Bebas Neue", 400, false, "sans-serif", true},
    {"Vellant", "Bebas Neue", 400, false, "sans-serif", true},
}};

} // namespace

const TyFontTable::Face* TyFontTable::faceNamed(std::string_view name) {
    for (const Face& face : faces)
        if (face.name == name)
            return &face;
    return nullptr;
}

const TyFontTable::Face& TyFontTable::systemFace(bool bold) {
    return faces[bold ? 1 : 0];
}

std::string TyFontTable::reportedName(std::string_view family, int weight, bool italic) {
    const Face* best = nullptr;
    int bestScore = -1;
    for (const Face& face : faces) {
        int score = (face.weight == weight ? 2 : 0) + (face.italic == italic ? 1 : 0);
        if (face.family == family && score > bestScore)
            best = &face, bestScore = score;
    }
    return best ? std::string(best->name) : std::string(family);
}

namespace {

bool askFontconfig(const std::string& name) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    bool found = set && set->nfont > 0;
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

} // namespace

bool TyFontTable::familyInstalled(std::string_view family) {
    // Fonts are made often (a theme makes one on every call); the answers are kept until the
    // registered fonts change.
    struct Answers {
        std::mutex lock;
        std::uint64_t generation = 0;
        std::map<std::string, bool, std::less<>> known;
    };
    static auto* answers = new Answers;
    std::uint64_t generation = TyFontManager::generation();
    {
        std::lock_guard guard(answers->lock);
        if (answers->generation != generation)
            answers->known.clear(), answers->generation = generation;
        if (auto found = answers->known.find(family); found != answers->known.end())
            return found->second;
    }
    bool installed = askFontconfig(std::string(family));
    std::lock_guard guard(answers->lock);
    answers->known[std::string(family)] = installed;
    return installed;
}

} // namespace ludora
