#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tw {

// The state of the current game that the menu scene and the level scene hand to each other.
// It lives once per process, starts from these values each time the game starts and is never
// saved. Components read and write the fields directly.
class MConstants {
public:
    enum class GAME_MODES : std::int32_t {
        FREE = 0,
        LEVEL = 1,
    };

    // The cargo a level carries.
    enum class GOODS_TYPES : std::int32_t {
        NUCLEAR_WASTE = 0,
        MISSILE = 1,
        WEAPON_BOXES = 2,
        SOLDIERS = 3,
        SOLDIER = 4,
    };

    // The look of a level; scene data only.
    enum class LVL_ENV : std::int32_t {
        SUMMER_04 = 0,
        SUMMER_05 = 1,
        WINTER_04 = 2,
        WINTER_05 = 3,
        AUTOMN_04 = 4,
        AUTOMN_05 = 5,
    };

    // The level chosen or being played, from 1; a process that skips the menu plays level 8.
    static inline std::int32_t CurrentLevelNumber = 8;
    static inline bool isPlayerWin = false;
    static inline bool isGameOver = false;
    // Every environment plays in the one level scene, which holds all their levels.
    static constexpr std::string_view Env_1 = "DodoDerudi_Env_Final";
    static constexpr std::string_view Env_2 = "DodoDerudi_Env_Final";
    static constexpr std::string_view Env_3 = "DodoDerudi_Env_Final";
    // The game's store page: opened by the rating prompt and put into the share text.
    static inline std::string RATE_US = "https://tarnwheel.example/store/tarnwheel";
    static inline bool isPassengerPicked = false;
    static inline bool isPassengerMissed = false;
    static inline bool isGameStarted = false;
    static inline bool isTimeOver = false;
    static inline bool isArmyKilled = false;
    static inline GAME_MODES CurrentGameMode = GAME_MODES::LEVEL;
    // Positions in the level scene's list of selectable vehicles.
    static constexpr std::int32_t PLAIN_TRUCK = 0;
    static constexpr std::int32_t HILUX = 1;
    static constexpr std::int32_t TANK = 2;
    static constexpr std::int32_t MODEL_TRUCK = 3;
    static constexpr std::int32_t ARMY_TRUCK = 4;
};

// Level numbers run from 1 to this.
inline constexpr std::int32_t kLevelCount = 15;

} // namespace tw
