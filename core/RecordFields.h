/*
 * Pairs each member of the saved structs with its name at compile time, so that generic code can
 * walk a record without knowing its type. The visitor's overloads decide what happens to each kind
 * of field, and a visitor that meets a list of records turns to the entry type's own
 * specialisation. A type without a specialisation fails to compile, as the primary template is
 * only declared.
 */
#pragma once

#include "core/PlayerDataSerializeable.h"
#include "core/PromoDataSrialized.h"

#include <string_view>

namespace tw {

// Each saved record's class name and fields in declared order, written once and walked by the
// save-file codec and the JSON form alike. `fields(record, visit)` calls
// `visit(name, field)` for every field; `record` may be const.
template <class T> struct Record;

template <> struct Record<PlayerCar> {
    static constexpr std::string_view className = "PlayerCar";
    // R is deduced as const or not, so one list serves both the JSON writer, which reads through
    // r, and the JSON reader, which assigns through it.
    template <class R, class V> static void fields(R& r, V&& visit) {
        visit("ID", r.ID);
        visit("UnlockPrice", r.UnlockPrice);
        visit("UpgradePrice", r.UpgradePrice);
        visit("UpgradeLevel", r.UpgradeLevel);
        visit("Speed", r.Speed);
        visit("Acceleration", r.Acceleration);
        visit("Control", r.Control);
        visit("N2O", r.N2O);
        visit("isLocked", r.isLocked);
        visit("isFullyUpgraded", r.isFullyUpgraded);
    }
};

template <> struct Record<PlayerEnvironment> {
    static constexpr std::string_view className = "PlayerEnvironment";
    template <class R, class V> static void fields(R& r, V&& visit) {
        visit("ID", r.ID);
        visit("UnlockPrice", r.UnlockPrice);
        visit("isLocked", r.isLocked);
    }
};

template <> struct Record<PlayerDataSerializeable> {
    static constexpr std::string_view className = "PlayerDataSerializeable";
    template <class R, class V> static void fields(R& r, V&& visit) {
        visit("PlayerGold", r.PlayerGold);
        visit("PlayerCash", r.PlayerCash);
        visit("Rank", r.Rank);
        visit("xpoints", r.xpoints);
        visit("CarsList", r.CarsList);
        // The quoted spelling is the key the JSON form uses, so respelling it would make existing
        // JSON fail as lacking this field.
        visit("envioronmentList", r.envioronmentList);
        visit("CurrentSelectedVehicle", r.CurrentSelectedVehicle);
        visit("LastUnlockedVehicle", r.LastUnlockedVehicle);
        visit("CurrentMode", r.CurrentMode);
        visit("CurrentEnvironment", r.CurrentEnvironment);
        visit("SelectedControl", r.SelectedControl);
        visit("isSoundOn", r.isSoundOn);
        visit("isPromoClicked", r.isPromoClicked);
        visit("currentSelectLevel", r.currentSelectLevel);
        visit("isRateUSDone", r.isRateUSDone);
        visit("LastUnlockedLevel", r.LastUnlockedLevel);
        visit("BestTime", r.BestTime);
        visit("isNotFirstTime", r.isNotFirstTime);
    }
};

template <> struct Record<PromoDataSerializeableScript> {
    static constexpr std::string_view className = "PromoDataSerializeableScript";
    template <class R, class V> static void fields(R& r, V&& visit) {
        visit("Id", r.Id);
        visit("gameLink", r.gameLink);
        visit("isPromoClicked", r.isPromoClicked);
    }
};

template <> struct Record<PromoDataSrialized> {
    static constexpr std::string_view className = "PromoDataSrialized";
    template <class R, class V> static void fields(R& r, V&& visit) {
        // recordFromJson also looks for this key to choose between the two root records, so the
        // name there must change together with this one.
        visit("PromoListList", r.PromoListList);
    }
};

} // namespace tw
