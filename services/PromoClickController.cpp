/*
 * Draws an entry of the live promotion list, shows its picture and answers a press on it. The
 * drawn index is kept rather than a pointer, so promo() looks the entry up afresh in whatever list
 * is live now. A press runs in a fixed order: mark, save, open the page, draw again, report.
 */
#include "services/PromoClickController.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsScript.h"
#include "services/PromoDataController.h"
#include "services/PromoDraw.h"

namespace tw {

void PromoClickController::describe(TypeBuilder<PromoClickController>& t) {
    t.field("promoSpriteList", &PromoClickController::promoSpriteList)
        .field("promoImage", &PromoClickController::promoImage)
        .method("refreshPromoData", &PromoClickController::refreshPromoData)
        .method("PromoteGame", &PromoClickController::PromoteGame);
}

PromoDataSerializeableScript* PromoClickController::promo() const {
    PromoList* list = livePromoList();
    return list != nullptr && promoIndex_ ? list->entry(*promoIndex_) : nullptr;
}

void PromoClickController::refreshPromoData() {
    PromoList* list = livePromoList();
    if (list == nullptr) {
        return;
    }
    const PromoDraw draw = drawPromo(*list, random());
    promoIndex_ = draw.index;
    showPromo(draw.show ? promo() : nullptr, promoSpriteList, promoImage.get());
}

void PromoClickController::PromoteGame() {
    PromoDataSerializeableScript* entry = promo();
    if (entry == nullptr) {
        return;
    }
    // Marked and saved before the page opens, whether or not it opens.
    const std::optional<std::string> link = entry->gameLink;
    // Marking goes by Id, so entries sharing this one leave the draw as well. Both dereferences
    // here rely on promo() having found an entry, which takes a live controller with a list.
    markPromoPressed(*livePromoList(), entry->Id);
    PromoDataController::Instance->Save();
    if (link) {
        engine().openUrl(*link);
    }
    refreshPromoData();
    AnalyticsScript::send(analytics::PromoClicked());
}

void PromoClickController::showPromo(const PromoDataSerializeableScript* entry,
                                     const std::vector<ui::Sprite>& sprites, ui::Image* image) {
    if (image == nullptr) {
        return;
    }
    // Ids come from a file: one without a picture is not shown rather than trusted.
    const bool shown =
        entry != nullptr && entry->Id >= 1 && static_cast<std::size_t>(entry->Id) <= sprites.size();
    if (shown) {
        // Ids count from 1 and pictures from 0: with 3 pictures, Id 3 takes sprites[2], while Ids
        // 0 and 4 hide the icon.
        image->setSprite(sprites[static_cast<std::size_t>(entry->Id) - 1]);
    }
    image->object().setActive(shown);
}

} // namespace tw
