#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace tw {

struct PromoDataSerializeableScript;

namespace ui {
class Image;
}

// The start menu's icon for another of the maker's games: shows one promoted game not yet
// pressed, and a press opens its store page, which takes it out of the draw for good. Put it
// on an object other than the icon's own, since a hidden icon is a deactivated object.
class PromoClickController : public Component {
    TW_COMPONENT(PromoClickController)
public:
    static void describe(TypeBuilder<PromoClickController>& t);

    // One picture per promoted game, in Id order.
    std::vector<ui::Sprite> promoSpriteList;
    Handle<ui::Image> promoImage;

    // The entry now shown: the promotion list's own, not a copy; null when none is.
    PromoDataSerializeableScript* promo() const;

    void refreshPromoData();
    void PromoteGame();

    // Shows `entry`'s picture, or hides the icon when there is none to show or its Id has no
    // picture.
    static void showPromo(const PromoDataSerializeableScript* entry,
                          const std::vector<ui::Sprite>& sprites, ui::Image* image);

protected:
    void onEnable() override { refreshPromoData(); }

private:
    std::optional<std::size_t> promoIndex_;
};

} // namespace tw
