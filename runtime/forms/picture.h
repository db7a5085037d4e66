#pragma once
// A picture: pixels in memory, loaded from an image asset. The core needs its size (for
// AutoSize and Image) and the pixels for tests; the Qt layer paints them.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rt {

struct PictureData {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb; // row by row, 0xAARRGGBB
};

class Picture {
public:
    Picture() = default;

    // Loads an XPM image given as its C array of lines (the asset is #included as C++).
    // Throws std::invalid_argument when the data is no XPM image or has too few lines.
    static Picture fromXpm(std::span<const char* const> lines);

    bool empty() const { return !data_; }
    int width() const { return data_ ? data_->width : 0; }
    int height() const { return data_ ? data_->height : 0; }
    std::uint32_t pixel(int x, int y) const { return data_->argb[std::size_t(y) * width() + x]; }
    const PictureData* data() const { return data_.get(); }

    bool operator==(const Picture& o) const { return data_ == o.data_; }

private:
    std::shared_ptr<const PictureData> data_;
};

} // namespace rt
