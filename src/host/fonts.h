#pragma once

#include "base/result.h"
#include "host/bitmap.h"

#include <memory>
#include <string>
#include <string_view>

namespace vosa::host {

enum class FontStyle { normal = 1, bold, italic };

// The host's own record of a typeface.
class FontHandle {
public:
    virtual ~FontHandle() = default;
};

// A typeface, at no size in particular. Copies share it, and a default-made one is no font at all.
class Font {
public:
    Font() = default;
    explicit Font(std::shared_ptr<const FontHandle> handle) : handle_(std::move(handle)) {}

    explicit operator bool() const { return handle_ != nullptr; }
    bool operator==(const Font&) const = default;
    const FontHandle& handle() const { return *handle_; }

private:
    std::shared_ptr<const FontHandle> handle_;
};

// The box of one line of text, in pixels. The baseline is measured from its top.
struct TextMetrics {
    int width = 0;
    int height = 0;
    int baseline = 0;

    bool operator==(const TextMetrics&) const = default;
};

// Finds, measures and draws typefaces. What cannot be loaded comes back as no font.
class FontFunctions {
public:
    virtual ~FontFunctions() = default;

    virtual Font getDefaultFont() = 0;
    virtual Font systemFont(const std::string& name, FontStyle style) = 0;
    virtual Font fontFromAssets(const std::string& name) = 0;
    virtual Font fontFromFile(const std::string& fullpath) = 0;
    virtual Font copyWithStyle(const Font& font, FontStyle style) = 0;

    virtual TextMetrics measureText(std::string_view text, const Font& font, int fontSize) = 0;
    virtual void renderText(std::string_view text, int x, int y, const Font& font, int fontSize, Bitmap& target,
                            Rgba color) = 0;
};

// Texts are UTF-8, and their positions and lengths count bytes. Sizes are in pixels, with fractions cut off.

Font defaultFont();
Result<Font> systemFont(const std::string& name, FontStyle style = FontStyle::normal);
Result<Font> loadFont(const Path& path);
Result<Font> copyWithStyle(const Font& font, FontStyle style);

// All 0 for an empty text, no font or no size.
TextMetrics measureText(std::string_view text, const Font& font, double fontSize);

// The same for a range, which starts at byte `start` (from 0). An empty range still has the height of a line.
TextMetrics measureSubText(std::string_view text, std::size_t start, std::size_t length, const Font& font,
                           double fontSize);

// The bytes of the longest run of whole characters, from the start, that fits the width.
std::size_t getCharacterCount(std::string_view text, const Font& font, double fontSize, double width);

// Draws one line with its left edge at x and its baseline on row y. With no font it draws nothing.
void renderText(std::string_view text, double x, double y, const Font& font, double textSize, Bitmap& target,
                Rgba color = kOpaqueWhite);

} // namespace vosa::host
