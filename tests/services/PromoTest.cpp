/*
 * Exercises the promo feature from its saved file to the icon on screen. A controller loads the
 * stored record or builds it from the scene's defaults, a draw chooses an entry to show, and a
 * press marks entries, saves and draws again. The controller does its loading as its object
 * becomes active, so a test has to put the file and the defaults in place first and look at
 * results afterwards. Expected records are built from the same rows as the scene's defaults, so
 * one comparison covers the whole list. The icon tests reach the controller through the shared
 * PromoDataController::Instance.
 */
#include "ServicesTest.h"
#include "core/RecordCodec.h"
#include "engine/core/Random.h"
#include "engine/serial/FileIo.h"
#include "engine/ui/Image.h"
#include "services/AnalyticsScript.h"
#include "services/PromoClickController.h"
#include "services/PromoData.h"
#include "services/PromoDataController.h"
#include "services/PromoDraw.h"

#include <algorithm>
#include <fstream>
#include <gmock/gmock.h>

namespace {

using tw::PromoDataController;
using tw::PromoDataSerializeableScript;
using tw::PromoDataSrialized;
using tw::PromoList;
using tw::SceneObject;

// One row of test data, which feeds both the scene's defaults and the record expected from them.
// gameLink must not be null, because listOf turns it into a std::string.
struct Entry {
    int Id;
    const char* gameLink;
    bool isPromoClicked;
};

// Adds the rows in their order and passes repeated ids on as they are; the press test depends on
// that.
PromoList listOf(const std::vector<Entry>& entries) {
    PromoList list;
    for (const Entry& e : entries) {
        list.add(PromoDataSerializeableScript{e.Id, std::string(e.gameLink), e.isPromoClicked});
    }
    return list;
}

PromoDataSrialized recordOf(const std::vector<Entry>& entries) {
    PromoDataSrialized record;
    record.PromoListList = listOf(entries);
    return record;
}

// Ids count from 1 in list order, so the entry with id n sits at index n - 1, which the icon tests
// use to look entries up. Entry 2 starts pressed, leaving 1 and 3 as the games that can be shown.
const std::vector<Entry> kDefaults = {{1, "https://tarnwheel.example/store/one", false},
                                      {2, "https://tarnwheel.example/store/two", true},
                                      {3, "https://tarnwheel.example/store/three", false}};

class PromoTest : public twtest::ServicesTest {
protected:
    // The name is joined without the leading slash that the controller's fileName has: on POSIX
    // systems, joining a path that starts with a slash would drop the data folder.
    std::filesystem::path promoFile() const { return h.dataFolder() / "Promodata.Gd"; }

    // The scene's default entries, on one object with a child per entry.
    SceneObject& makeDefaults(const std::vector<Entry>& entries) {
        SceneObject& defaults = h.create("PromoDefaults");
        tw::PromoData& data = defaults.addComponent<tw::PromoData>();
        for (const Entry& e : entries) {
            tw::PromoDataScript& script = h.add<tw::PromoDataScript>("Game", &defaults);
            script.Id = e.Id;
            script.gameLink = e.gameLink;
            script.isPromoClicked = e.isPromoClicked;
            // The list refers to the script components on the child objects, and its order is the
            // order of the rows, not of the ids.
            data.PromoListList.emplace_back(&script);
        }
        return defaults;
    }

    // A controller whose scene data is in place before it is created, as when a scene loads.
    PromoDataController& makeController(SceneObject* defaults) {
        SceneObject& object = h.create("PromoDataController");
        // The object stays inactive while the component is added, so the controller cannot start
        // before defaultPlayerDataObject is set. Activating it first would make it load without
        // any defaults.
        object.setActive(false);
        PromoDataController& controller = object.addComponent<PromoDataController>();
        controller.defaultPlayerDataObject = defaults;
        object.setActive(true);
        return controller;
    }

    PromoDataSrialized readFile() const {
        auto bytes = tw::serial::readFileBytes(promoFile(), 1 << 20);
        EXPECT_TRUE(bytes.ok());
        auto record = tw::decodePromoData(bytes.value());
        // EXPECT is used because ASSERT cannot leave a function that returns a value. A record
        // that fails to decode is reported here and comes back default-built, so the caller still
        // gets something to compare.
        EXPECT_TRUE(record.ok()) << (record.ok() ? "" : record.error());
        return record.ok() ? record.value() : PromoDataSrialized{};
    }

    // Opening the stream truncates, so earlier content is replaced, and an empty vector leaves a
    // file of zero bytes. The stream closes on return, so a controller made next finds all the
    // bytes on disk.
    void writeFile(const std::vector<std::uint8_t>& bytes) const {
        std::ofstream out(promoFile(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(PromoTest, TheFirstStartWritesTheDefaultsInSceneOrder) {
    PromoDataController& controller = makeController(&makeDefaults(kDefaults));
    EXPECT_EQ(PromoDataController::Instance.get(), &controller);
    EXPECT_EQ(controller.fileName, "/Promodata.Gd");
    EXPECT_EQ(controller.playerData, recordOf(kDefaults));
    EXPECT_EQ(readFile(), recordOf(kDefaults));
    // The "Path " line goes with reading a stored file: none on a first start, exactly one in the
    // test of a later start.
    EXPECT_EQ(h.logged("Path "), 0);
    EXPECT_TRUE(controller.object().survivesLoads());
}

TEST_F(PromoTest, ALaterStartReadsTheFileAndIgnoresChangedDefaults) {
    // One stored entry against three defaults: if the two were merged, or the defaults won, the
    // list would have a different length.
    const std::vector<Entry> stored = {{2, "https://tarnwheel.example/store/two", true}};
    writeFile(tw::encodeRecord(recordOf(stored)));
    PromoDataController& controller = makeController(&makeDefaults(kDefaults));
    EXPECT_EQ(controller.playerData, recordOf(stored));
    EXPECT_EQ(readFile(), recordOf(stored));
    EXPECT_EQ(h.logged("Path " + promoFile().string()), 1);
}

TEST_F(PromoTest, EveryNewControllerTakesOverAndReadsTheFileAgain) {
    SceneObject& defaults = makeDefaults(kDefaults);
    PromoDataController& older = makeController(&defaults);
    // entry(0) gives access to the controller's own record, so this change is what Save writes.
    // The default for this entry is unpressed, so a true flag in the newer controller can only
    // have come from the file.
    older.playerData.PromoListList->entry(0)->isPromoClicked = true;
    older.Save();
    PromoDataController& newer = makeController(&defaults);
    EXPECT_EQ(PromoDataController::Instance.get(), &newer);
    EXPECT_TRUE(newer.playerData.PromoListList->entry(0)->isPromoClicked);
    EXPECT_NE(h.find("PromoDataController"), nullptr);
}

TEST_F(PromoTest, WithoutDefaultsTheListIsEmpty) {
    PromoDataController& controller = makeController(nullptr);
    // A missing defaults object still yields a list, only an empty one. This has to be an ASSERT
    // because the next line goes through the list.
    ASSERT_TRUE(controller.playerData.PromoListList);
    EXPECT_TRUE(controller.playerData.PromoListList->empty());
    EXPECT_EQ(readFile(), controller.playerData);
}

struct UnreadableCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

// GoogleTest finds this overload by the argument's type, so it must stay in the same namespace as
// UnreadableCase. Without it a failure would print the raw object instead of the name.
void PrintTo(const UnreadableCase& c, std::ostream* os) {
    *os << c.name;
}

class UnreadableFile : public PromoTest, public testing::WithParamInterface<UnreadableCase> {};

// Start-up has to do two things with a file it cannot decode: keep its exact bytes under the
// ".damaged" name, and write a fresh, readable file from the defaults.
TEST_P(UnreadableFile, IsMovedAsideAndTheDefaultsRebuilt) {
    writeFile(GetParam().bytes);
    PromoDataController& controller = makeController(&makeDefaults(kDefaults));
    EXPECT_EQ(controller.playerData, recordOf(kDefaults));
    EXPECT_EQ(readFile(), recordOf(kDefaults));
    auto kept = tw::serial::readFileBytes(promoFile().string() + ".damaged", 1 << 20);
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ(kept.value(), GetParam().bytes);
    EXPECT_EQ(h.logged("Promodata.Gd cannot be read ("), 1);
}

// Covers four kinds of unreadable content: nothing at all, arbitrary bytes, a record cut short,
// and a complete record of another type. The last one decodes as something else, so being well
// formed is not enough.
INSTANTIATE_TEST_SUITE_P(
    Promo, UnreadableFile,
    testing::Values(UnreadableCase{"Empty", {}},
                    UnreadableCase{"Garbage", {0x00, 0x01, 0xff, 0x42, 0x13, 0x37}},
                    UnreadableCase{"Truncated",
                                   [] {
                                       auto bytes = tw::encodeRecord(recordOf(kDefaults));
                                       // Half of a real encoding starts like a good file and ends
                                       // too early, so the fault shows only after some of it has
                                       // been read.
                                       bytes.resize(bytes.size() / 2);
                                       return bytes;
                                   }()},
                    UnreadableCase{"PlayerRecord",
                                   tw::encodeRecord(tw::PlayerDataSerializeable{})}),
    [](const testing::TestParamInfo<UnreadableCase>& param) {
        // These names become part of the test names, so each must be unique and made of letters,
        // digits or underscores.
        return std::string(param.param.name);
    });

// An older damaged copy stays: the new one takes the next free name.
TEST_F(PromoTest, ASecondDamagedFileIsKeptBesideTheFirst) {
    const std::vector<std::uint8_t> older{0x00, 0x01, 0xff};
    // The two contents differ in bytes and length, so a swap or an overwrite of the kept copies
    // would show.
    const std::vector<std::uint8_t> newer{0x13, 0x37};
    std::filesystem::path damaged = promoFile().string() + ".damaged";
    writeFile(older);
    // The first start moves the older bytes aside and leaves a good file behind. The next
    // writeFile replaces that good file, so the second start meets damage again while ".damaged"
    // is already taken.
    makeController(&makeDefaults(kDefaults));
    writeFile(newer);
    PromoDataController& controller = makeController(&makeDefaults(kDefaults));
    EXPECT_EQ(controller.playerData, recordOf(kDefaults));
    EXPECT_EQ(tw::serial::readFileBytes(damaged, 1 << 20).value(), older);
    EXPECT_EQ(tw::serial::readFileBytes(damaged.string() + ".1", 1 << 20).value(), newer);
    EXPECT_EQ(h.logged("kept as Promodata.Gd.damaged.1,"), 1);
}

struct DrawCase {
    const char* name;
    std::vector<bool> pressed;
};

void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << c.name;
}

class Draw : public testing::TestWithParam<DrawCase> {};

// A draw may pick up to four times per entry before it gives up. With {true, false, true} that is
// 4 * 3 = 12 picks; if picks are even, all of them hit a pressed entry with a chance of (2/3)^12,
// about 0.8 percent. So 500 draws can see both outcomes, and the checks must hold for either.
TEST_P(Draw, ShowsOnlyUnpressedEntriesAndHidesAfterFourPicksPerEntry) {
    const std::vector<bool>& pressed = GetParam().pressed;
    PromoList list;
    for (std::size_t i = 0; i < pressed.size(); ++i) {
        list.add(PromoDataSerializeableScript{static_cast<int>(i) + 1, "", pressed[i]});
    }
    const int giveUp = 4 * static_cast<int>(pressed.size());
    const bool allPressed = std::all_of(pressed.begin(), pressed.end(), [](bool p) { return p; });
    const bool nonePressed = std::none_of(pressed.begin(), pressed.end(), [](bool p) { return p; });
    // A fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    tw::Random random(7);
    for (int draw = 0; draw < 500; ++draw) {
        const tw::PromoDraw result = tw::drawPromo(list, random);
        ASSERT_TRUE(result.index);
        // A hidden draw still carries an index, and that index must belong to a pressed entry.
        ASSERT_EQ(result.show, !pressed[*result.index]);
        if (result.show) {
            EXPECT_LE(result.picks, giveUp);
        } else {
            // Hiding is allowed only once the picks are used up; fewer would mean the draw stopped
            // early.
            EXPECT_EQ(result.picks, giveUp);
        }
        if (allPressed) {
            EXPECT_FALSE(result.show);
        }
        if (nonePressed) {
            EXPECT_EQ(result.picks, 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Promo, Draw,
                         testing::Values(DrawCase{"OnePressed", {true}},
                                         DrawCase{"ThreePressed", {true, true, true}},
                                         DrawCase{"NonePressed", {false, false, false}},
                                         DrawCase{"OneLeftOfThree", {true, false, true}},
                                         DrawCase{"OneLeftOfTwo", {true, false}}),
                         [](const testing::TestParamInfo<DrawCase>& param) {
                             return std::string(param.param.name);
                         });

// With no entries there is nothing to index, so the index is unset rather than 0.
TEST(Draw, AnEmptyListHidesTheIconWithoutAPick) {
    tw::Random random(1);
    const tw::PromoDraw result = tw::drawPromo(PromoList{}, random);
    EXPECT_FALSE(result.index);
    EXPECT_FALSE(result.show);
    EXPECT_EQ(result.picks, 0);
}

// A list of one would allow four picks, but an absent entry ends the draw at the first. The index
// still names the slot that was hit.
TEST(Draw, AnAbsentEntryStopsTheDrawHidden) {
    PromoList list;
    list.add(std::nullopt);
    tw::Random random(1);
    const tw::PromoDraw result = tw::drawPromo(list, random);
    EXPECT_EQ(result.index, 0u);
    EXPECT_FALSE(result.show);
    EXPECT_EQ(result.picks, 1);
}

// Ids need not be unique: both entries with id 1 are marked, and entry 2 between them is left
// alone.
TEST(Press, MarksEveryEntryWithTheSameId) {
    PromoList list = listOf({{1, "a", false}, {2, "b", false}, {1, "c", false}});
    tw::markPromoPressed(list, 1);
    EXPECT_EQ(list, listOf({{1, "a", true}, {2, "b", false}, {1, "c", true}}));
}

class PromoIconTest : public PromoTest {
protected:
    PromoIconTest() {
        // The controller has to exist first, because the click controller draws from its list as
        // soon as the holder is activated.
        makeController(&makeDefaults(kDefaults));
        h.add<tw::AnalyticsScript>("AnalyticsScript");
        SceneObject& holder = h.create("PromoHolder");
        holder.setActive(false);
        icon = &h.add<tw::ui::Image>("PromoIcon", &holder);
        clicker = &holder.addComponent<tw::PromoClickController>();
        // Pictures go by id, not by list position: id n uses sprite n - 1.
        clicker->promoSpriteList = {{"promo/one.png"}, {"promo/two.png"}, {"promo/three.png"}};
        clicker->promoImage = icon;
        holder.setActive(true);
    }

    tw::ui::Image* icon = nullptr;
    tw::PromoClickController* clicker = nullptr;
};

TEST_F(PromoIconTest, ShowsTheDrawnGamesPictureWhenEnabled) {
    ASSERT_NE(clicker->promo(), nullptr);
    EXPECT_FALSE(clicker->promo()->isPromoClicked);
    // Two of three entries are unpressed, so hiding would take twelve picks in a row on entry 2,
    // about 1 in 531441 if picks are even.
    EXPECT_TRUE(icon->object().activeSelf());
    EXPECT_EQ(icon->sprite().name, clicker->promoSpriteList[clicker->promo()->Id - 1].name);
    // The entry shown is the list's own.
    EXPECT_EQ(clicker->promo(), PromoDataController::Instance->playerData.PromoListList->entry(
                                    static_cast<std::size_t>(clicker->promo()->Id - 1)));
}

TEST_F(PromoIconTest, APressSavesOpensTheStorePageDrawsAgainAndReports) {
    // Id and link are copied before the press, because PromoteGame draws again and promo() may
    // then point to another entry.
    const int id = clicker->promo()->Id;
    const std::string link = *clicker->promo()->gameLink;
    clicker->PromoteGame();

    EXPECT_THAT(h->openedUrls(), testing::ElementsAre(link));
    EXPECT_TRUE(readFile().PromoListList->entry(static_cast<std::size_t>(id - 1))->isPromoClicked);
    // Only game 1 and 3 were unpressed; the other one is shown now, or none.
    ASSERT_NE(clicker->promo(), nullptr);
    // One unpressed entry of three is left after the press, so the give-up may have hidden the
    // icon, and the entry is checked only if it shows.
    if (icon->object().activeSelf()) {
        EXPECT_NE(clicker->promo()->Id, id);
        EXPECT_FALSE(clicker->promo()->isPromoClicked);
    }
    const auto& events = h->part<tw::Analytics>().events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "PromoClicked");
    EXPECT_TRUE(events[0].params.empty());
}

TEST_F(PromoIconTest, OncePressedEverywhereTheIconStaysHidden) {
    // Two games start unpressed, so two presses are enough. The loop ends sooner if a give-up
    // hides the icon, and the redraws below then bring back the game that is left.
    for (int press = 0; press < 2 && icon->object().activeSelf(); ++press) {
        clicker->PromoteGame();
    }
    // Redrawing until the one remaining game shows: the give-up may hide it now and then.
    for (int redraw = 0; redraw < 20 && !icon->object().activeSelf(); ++redraw) {
        clicker->refreshPromoData();
    }
    if (icon->object().activeSelf()) {
        clicker->PromoteGame();
    }
    for (const auto& entry : *PromoDataController::Instance->playerData.PromoListList) {
        EXPECT_TRUE(entry->isPromoClicked);
    }
    for (int redraw = 0; redraw < 20; ++redraw) {
        clicker->refreshPromoData();
        EXPECT_FALSE(icon->object().activeSelf());
    }
}

TEST_F(PromoIconTest, AnIdWithoutAPictureHidesTheIcon) {
    // Id 9 would need sprite 8, but there are only three, so the icon must hide although the entry
    // is unpressed.
    PromoDataController::Instance->playerData = recordOf({{9, "https://x.example", false}});
    clicker->refreshPromoData();
    EXPECT_FALSE(icon->object().activeSelf());
}

TEST_F(PromoIconTest, AnEmptyListHidesTheIcon) {
    PromoDataController::Instance->playerData = recordOf({});
    clicker->refreshPromoData();
    EXPECT_FALSE(icon->object().activeSelf());
    EXPECT_EQ(clicker->promo(), nullptr);
    // A press with no drawn entry must do nothing; there is no link to open.
    clicker->PromoteGame();
    EXPECT_TRUE(h->openedUrls().empty());
}

} // namespace
