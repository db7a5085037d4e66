/*
 * Every call goes straight to the control array and no brick state is cached here, so the rules
 * read and move the form's own images.
 */
#pragma once
// The pyramid's bricks as the form holds them: BrickArray over the control array imCihla.
#include "brick_pyramid.h"
#include "forms/form.h"

namespace brickfall {

// BrickArray over the form's control array of brick images.
class ImageBricks final : public BrickArray {
public:
    explicit ImageBricks(rt::ControlArray<rt::Image>& images) : images_(images) {}

    Integer count() const override { return images_.Count(); }
    void load(Integer k) override { images_.load(k); }
    void unload(Integer k) override { images_.unload(k); }
    Single left(Integer k) const override { return images_[k].Left; }
    void setLeft(Integer k, Single value) override { images_[k].Left = value; }
    Single top(Integer k) const override { return images_[k].Top; }
    void setTop(Integer k, Single value) override { images_[k].Top = value; }
    Single width(Integer k) const override { return images_[k].Width; }
    Single height(Integer k) const override { return images_[k].Height; }
    Boolean visible(Integer k) const override { return rt::toBoolean(images_[k].Visible); }
    // Visibility is converted on the way in and out, because the rules use Boolean where the
    // image's property does not.
    void setVisible(Integer k, Boolean value) override { images_[k].Visible = rt::isTrue(value); }
    // Looks the image up once, where the inherited version would do so five times; the values must
    // follow Brick's field order.
    Brick brick(Integer k) const override {
        const rt::Image& b = images_[k];
        return {b.Left, b.Top, b.Width, b.Height, rt::toBoolean(b.Visible)};
    }

private:
    // Not owned: the array must outlive this object, so Form1 declares imCihla before bricks_.
    rt::ControlArray<rt::Image>& images_;
};

} // namespace brickfall
