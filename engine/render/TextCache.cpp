// Label pictures through SDL2_ttf: rich-text runs, word wrap, one RGBA texture per label.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render/RenderPasses.h"

namespace engine::render::detail {

namespace {

// One level of rich-text formatting. An opening tag copies the current style and changes one
// member, so nested tags add up.
struct Style {
    SDL_Color color{255, 255, 255, 255};
    bool bold = false, italic = false;
    float size = 0;  // canvas units; 0: the label's own size
};

struct Piece {
    std::string text;  // one word, one space, one CJK character, or "\n"
    Style style;
};

// Accepts an exact lower-case name, #RRGGBB or #RRGGBBAA, with alpha 255 when it is left out. On
// failure `out` is untouched and Parse shows the tag as plain text.
bool ParseColor(std::string_view v, SDL_Color& out) {
    static const std::pair<std::string_view, SDL_Color> named[] = {
        {"white", {255, 255, 255, 255}}, {"black", {0, 0, 0, 255}},     {"red", {255, 0, 0, 255}},
        {"green", {0, 128, 0, 255}},     {"blue", {0, 0, 255, 255}},    {"yellow", {255, 255, 0, 255}},
        {"orange", {255, 165, 0, 255}},  {"grey", {128, 128, 128, 255}}, {"gray", {128, 128, 128, 255}},
    };
    for (const auto& [name, c] : named)
        if (v == name) {
            out = c;
            return true;
        }
    // The size test comes first, so v[0] is not read from an empty view.
    if ((v.size() != 7 && v.size() != 9) || v[0] != '#') return false;
    unsigned vals[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (v.size() - 1) / 2; ++i) {
        // strtoul needs a terminated string and a view has none, so each digit pair is copied.
        // "#FF8000" gives 255, 128, 0.
        const char buf[3] = {v[1 + i * 2], v[2 + i * 2], 0};
        char* end = nullptr;
        vals[i] = static_cast<unsigned>(std::strtoul(buf, &end, 16));
        if (end != buf + 2) return false;
    }
    out = {static_cast<Uint8>(vals[0]), static_cast<Uint8>(vals[1]), static_cast<Uint8>(vals[2]),
           static_cast<Uint8>(vals[3])};
    return true;
}

// Length of the UTF-8 sequence starting with `c` (1 for a stray byte).
size_t Utf8Length(unsigned char c) {
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

// Decodes the n-byte sequence at `i`. The bytes E4 B8 AD give 0x4000 | 0xE00 | 0x2D = 0x4E2D. A
// sequence cut off by the end of the text yields its lead byte, which stays below the wrap
// threshold in Parse.
uint32_t Utf8Code(std::string_view s, size_t i, size_t n) {
    auto b = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F); };
    const auto c = static_cast<unsigned char>(s[i]);
    if (n == 2 && i + 1 < s.size()) return ((c & 0x1Fu) << 6) | b(1);
    if (n == 3 && i + 2 < s.size()) return ((c & 0x0Fu) << 12) | (b(1) << 6) | b(2);
    if (n == 4 && i + 3 < s.size()) return ((c & 0x07u) << 18) | (b(1) << 12) | (b(2) << 6) | b(3);
    return c;
}

// Splits rich text into pieces that wrap independently.
std::vector<Piece> Parse(std::string_view text) {
    std::vector<Piece> pieces;
    // The plain style at the bottom is never popped, so stack.back() is valid throughout.
    std::vector<Style> stack{Style{}};
    std::string word;
    // Ends the word in progress with the style on top of the stack, so it has to run before a tag
    // changes the stack.
    auto flush = [&] {
        if (!word.empty()) pieces.push_back({std::move(word), stack.back()});
        word.clear();
    };
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                Style next = stack.back();
                // An unknown or malformed tag leaves `known` false; its '<' then falls through and
                // is kept as ordinary text, as is a '<' with no '>' after it.
                bool known = true, pop = false;
                if (tag == "b") next.bold = true;
                else if (tag == "i") next.italic = true;
                else if (tag.starts_with("color=")) known = ParseColor(tag.substr(6), next.color);
                else if (tag.starts_with("size=")) {
                    char* end = nullptr;
                    const std::string num(tag.substr(5));
                    next.size = std::strtof(num.c_str(), &end);
                    // The whole value must be a number between 0 and 1000, both excluded; "12px"
                    // or an empty value is refused.
                    known = end && *end == 0 && next.size > 0 && next.size < 1000;
                } else if (tag == "/b" || tag == "/i" || tag == "/color" || tag == "/size") pop = true;
                else known = false;
                if (known) {
                    flush();
                    if (pop) {
                        // A closing tag with nothing open is swallowed without effect.
                        if (stack.size() > 1) stack.pop_back();
                    } else {
                        stack.push_back(next);
                    }
                    i = close + 1;
                    continue;
                }
            }
        }
        if (c == ' ' || c == '\n') {
            flush();
            pieces.push_back({std::string(1, c), stack.back()});
            ++i;
            continue;
        }
        // Limited to the bytes left, so a sequence cut short at the end of the text is not read
        // past it.
        const size_t n = std::min(Utf8Length(static_cast<unsigned char>(c)), text.size() - i);
        const uint32_t code = Utf8Code(text, i, n);
        if (code >= 0x2E80) {  // CJK and other scripts that wrap between characters
            flush();
            pieces.push_back({std::string(text.substr(i, n)), stack.back()});
        } else {
            word.append(text.substr(i, n));
        }
        i += n;
    }
    flush();
    return pieces;
}

}  // namespace

// Only references are kept, so both objects must outlive the cache.
TextCache::TextCache(const gl::Api& gl, TextureCache& textures) : gl_(gl), textures_(textures) {}

// Needs the GL context that made the textures to be still current. Fonts are closed before
// TTF_Quit, which shuts down the library they belong to.
TextCache::~TextCache() {
    for (auto& [id, e] : entries_)
        if (e.picture.texture) gl_.DeleteTextures(1, &e.picture.texture);
    for (auto& [size, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ttf_) TTF_Quit();
}

bool TextCache::Init(const std::string& fontPath) {
    if (TTF_Init() != 0) {
        Log::Warning(std::string("renderer: no text rendering (") + TTF_GetError() + "); labels draw placeholder boxes");
        return false;
    }
    // Set before the font is tried, so the destructor shuts SDL_ttf down even when the font cannot
    // be opened.
    ttf_ = true;
    // Opened only to prove that the file is usable; Font() opens the sizes that labels really
    // need.
    TTF_Font* probe = TTF_OpenFont(fontPath.c_str(), 16);
    if (!probe) {
        Log::Warning("renderer: cannot open the font " + fontPath + " (" + TTF_GetError() +
                     "); labels draw placeholder boxes");
        return false;
    }
    TTF_CloseFont(probe);
    path_ = fontPath;
    return true;
}

// Opens each size and style once and keeps it until the cache dies. A failed open is stored as
// null too, so it is not tried again for every piece of text.
TTF_Font* TextCache::Font(int pixelSize, bool bold, bool italic) {
    pixelSize = std::clamp(pixelSize, 4, 512);
    // The two style bits fit below size * 4, so keys cannot collide: 16 px bold italic is 64 + 3 =
    // 67.
    const int key = pixelSize * 4 + (bold ? 1 : 0) + (italic ? 2 : 0);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path_.c_str(), pixelSize);
    if (font) TTF_SetFontStyle(font, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
    fonts_[key] = font;
    return font;
}

// Returns the label's picture, rebuilding it only when something that shapes it has changed. Null
// means no font, empty text or a failed build. Colour and alpha of the label are not part of the
// test, because the UI pass applies them when drawing.
const TextCache::Picture* TextCache::Get(uint64_t labelId, const std::string& text, float fontSize, float scale,
                                         int wrapWidth, int64_t frame) {
    if (!hasFont() || text.empty()) return nullptr;
    Entry& e = entries_[labelId];
    // Marked before the cache test, so an unchanged label also counts as used and survives Sweep.
    e.lastUsed = frame;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    // `scale` is compared as well as pixelSize because <size=> runs are scaled separately: two
    // scales may round to the same base size and still differ there.
    if (e.picture.texture && e.text == text && e.pixelSize == pixelSize && e.scale == scale && e.wrapWidth == wrapWidth)
        return &e.picture;
    e.text = text;
    e.pixelSize = pixelSize;
    e.scale = scale;
    e.wrapWidth = wrapWidth;
    if (e.picture.texture) gl_.DeleteTextures(1, &e.picture.texture);
    // Forgets the deleted texture, so a failed Make leaves no stale id behind.
    e.picture = {};
    if (!Make(e)) return nullptr;
    return &e.picture;
}

// Works in two steps: first it measures the pieces and assigns them to lines, then it paints them
// on a canvas of the resulting size and uploads that.
bool TextCache::Make(Entry& e) {
    struct Placed {
        const Piece* piece;
        TTF_Font* font;
        int x, line, w;
    };
    // Placed entries point into this vector, so it must stay unchanged until painting is done.
    const std::vector<Piece> pieces = Parse(e.text);
    std::vector<Placed> placed;
    std::vector<int> lineWidth{0}, lineHeight{0}, lineAscent{0};
    int x = 0;
    for (const Piece& p : pieces) {
        if (p.text == "\n") {
            x = 0;
            lineWidth.push_back(0), lineHeight.push_back(0), lineAscent.push_back(0);
            continue;
        }
        const int px = p.style.size > 0 ? static_cast<int>(std::lround(p.style.size * e.scale)) : e.pixelSize;
        TTF_Font* font = Font(px, p.style.bold, p.style.italic);
        if (!font) continue;
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, p.text.c_str(), &w, &h) != 0) continue;
        const bool space = p.text == " ";
        // With wrapWidth 100 and x at 80, a 30 px word moves to the next line. The x > 0 test lets
        // a word wider than the limit stand alone instead of leaving an empty line before it.
        // Spaces never start a new line.
        if (e.wrapWidth > 0 && x > 0 && x + w > e.wrapWidth && !space) {
            x = 0;
            lineWidth.push_back(0), lineHeight.push_back(0), lineAscent.push_back(0);
        }
        if (space && x == 0 && lineWidth.size() > 1) continue;  // no space at the start of a wrapped line
        const int line = static_cast<int>(lineWidth.size()) - 1;
        placed.push_back({&p, font, x, line, w});
        x += w;
        lineWidth[line] = std::max(lineWidth[line], x);
        lineHeight[line] = std::max(lineHeight[line], TTF_FontLineSkip(font));
        // The largest ascent fixes the baseline that mixed font sizes on this line share.
        lineAscent[line] = std::max(lineAscent[line], TTF_FontAscent(font));
    }
    int width = 0, height = 0;
    std::vector<int> lineTop(lineWidth.size(), 0);
    for (size_t i = 0; i < lineWidth.size(); ++i) {
        // A line without pieces, as between two newlines, still gets the height of the label's
        // base font.
        if (lineHeight[i] == 0) lineHeight[i] = TTF_FontLineSkip(Font(e.pixelSize, false, false));
        lineTop[i] = height;
        height += lineHeight[i];
        width = std::max(width, lineWidth[i]);
    }
    // Text of newlines alone has no width and gets no picture.
    if (width <= 0 || height <= 0) return false;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!canvas) return false;
    // Alpha 0 keeps the area outside the glyphs invisible when the texture is blended.
    SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 255, 255, 255, 0));
    for (const Placed& pl : placed) {
        if (pl.piece->text == " ") continue;
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(pl.font, pl.piece->text.c_str(), pl.piece->style.color);
        if (!glyphs) continue;
        // Copies glyph colour and alpha as they are; blending would mix the soft edges with the
        // canvas's white.
        SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
        // Lines are centred; pieces of one line share its baseline.
        const int lineX = (width - lineWidth[pl.line]) / 2;
        // A piece with ascent 20 on a line with ascent 30 starts 10 px lower, which puts both on
        // one baseline.
        SDL_Rect at{lineX + pl.x, lineTop[pl.line] + lineAscent[pl.line] - TTF_FontAscent(pl.font), glyphs->w,
                    glyphs->h};
        SDL_BlitSurface(glyphs, nullptr, canvas, &at);
        SDL_FreeSurface(glyphs);
    }
    SDL_LockSurface(canvas);
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    // Copied row by row because the surface's pitch may be larger than width * 4, while the upload
    // buffer is tightly packed.
    for (int y = 0; y < height; ++y)
        std::copy_n(static_cast<const uint8_t*>(canvas->pixels) + static_cast<size_t>(y) * canvas->pitch,
                    static_cast<size_t>(width) * 4, rgba.data() + static_cast<size_t>(y) * width * 4);
    SDL_UnlockSurface(canvas);
    SDL_FreeSurface(canvas);
    // The entry now owns this texture; Get, Sweep or the destructor deletes it.
    e.picture.texture = textures_.Upload(width, height, rgba.data(), true);
    e.picture.width = width;
    e.picture.height = height;
    return true;
}

// Drops pictures not asked for during more than `frames` frames: at frame 500 with a limit of 300,
// one last used at 100 goes and one used at 200 stays. Fonts are kept.
void TextCache::Sweep(int64_t frame, int64_t frames) {
    stale_.clear();
    for (auto& [id, e] : entries_)
        if (frame - e.lastUsed > frames) stale_.push_back(id);
    // Erasing is a second step because removing entries inside the loop above would invalidate its
    // iterator.
    for (uint64_t id : stale_) {
        auto it = entries_.find(id);
        if (it->second.picture.texture) gl_.DeleteTextures(1, &it->second.picture.texture);
        entries_.erase(it);
    }
}

}  // namespace engine::render::detail
