/*
 * Chooses an installed font through fontconfig. A pattern is built from the language, the sample
 * characters and a wish for scalable fonts, fontconfig sorts its fonts by closeness to it, and the
 * first one that covers the whole sample wins. The deleters let unique_ptr release the fontconfig
 * objects on every return path.
 */
#include "engine/ui/FontFinder.h"

#include <fontconfig/fontconfig.h>
#include <memory>
#include <string>

namespace tw::ui {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct CharSetDeleter {
    void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};
struct LangSetDeleter {
    void operator()(FcLangSet* l) const { FcLangSetDestroy(l); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

bool covers(FcPattern* font, std::u32string_view sample) {
    // Points into the font's pattern, which keeps ownership, so it must not be destroyed here.
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) {
        return false;
    }
    for (char32_t ch : sample) {
        if (!FcCharSetHasChar(charset, ch)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<FontFile> findFontFor(std::string_view language, std::u32string_view sample) {
    if (!FcInit()) {
        return std::nullopt;
    }
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    std::unique_ptr<FcLangSet, LangSetDeleter> languages(FcLangSetCreate());
    std::unique_ptr<FcCharSet, CharSetDeleter> wanted(FcCharSetCreate());
    // A string_view need not end in a null character, which fontconfig expects, hence the copy.
    const std::string tag(language);
    FcLangSetAdd(languages.get(), reinterpret_cast<const FcChar8*>(tag.c_str()));
    for (char32_t ch : sample) {
        FcCharSetAddChar(wanted.get(), ch);
    }
    // The pattern takes its own hold on what is added, so the unique_ptrs still release theirs.
    FcPatternAddLangSet(pattern.get(), FC_LANG, languages.get());
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // Both substitutions have to run before the sort, which expects a completed pattern.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    // The best match may still lack a character; walk the sorted list for the first that covers
    // them all.
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off. Trimming drops fonts that add no characters to those before
    // them, which could remove the one font that covers the sample alone.
    std::unique_ptr<FcFontSet, FontSetDeleter> fonts(
        FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    if (!fonts) {
        return std::nullopt;
    }
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcChar8* file = nullptr;
        if (!covers(font, sample) || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) {
            continue;
        }
        // Stays 0, the first face, if the pattern has no index.
        int index = 0;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        // The file name belongs to the font set, so it is copied into the path before the set is
        // destroyed.
        return FontFile{reinterpret_cast<const char*>(file), index};
    }
    return std::nullopt;
}

std::optional<FontFile> findUiFont() {
    return findFontFor("zh-cn", U"超时了！0123456789AZaz:");
}

} // namespace tw::ui
