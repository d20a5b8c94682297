#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/CatalogueRecords.h"
#include "core/Player.h"

namespace Controller {

// Records stored as XML files in the persistent data folder
// (engine::DataFolder). Main thread only; each call opens, writes and
// closes its file. File system errors reach the caller as exceptions (but
// for TrySavePlayerData and the profile's load, which log them), and a
// failed write leaves the previous file as it was.
class SaveSystem {
  public:
    // Rewrites "PlayerData.xml" whole. The text goes to a temporary file in
    // the same folder first, is flushed to the disk and then renamed over the
    // profile, so a crash mid-save leaves the old profile or the new one,
    // never half of one. Logs "Player data saved".
    static void SavePlayerData(const Player& player);
    // SavePlayerData for the game's flows: a failed save is logged as an
    // error and answered false instead of thrown.
    static bool TrySavePlayerData(const Player& player);

    // The saved profile, or a new one that is saved at once (first start).
    // A profile that exists but cannot be read (truncated, garbage, edited
    // into nonsense, not a regular file, larger than kMaxProfileBytes) is
    // renamed aside as "PlayerData.corrupt-YYYYMMDD-HHMMSS.xml", logged as an
    // error, and a new profile replaces it, so one bad file never stops the
    // game from starting. Values no rule can use are reset
    // (RepairProfileValues), each logged as a warning, and saved at once.
    static PlayerRef LoadPlayerData();
    // Far above any real profile (a few KB), far below what could hurt.
    static constexpr std::uintmax_t kMaxProfileBytes = 4 << 20;

    // <data folder>/PlayerData.xml
    static std::filesystem::path PlayerDataPath();

    // Storage the game's flows do not call: boss challenges and the track
    // directory, in the formats these files have always had.
    // <data folder>/BossChallenges/<planetId>BossChallengeData.xml
    static void SaveBossChallenge(const PlayerChallenge& bossChallenge, std::string_view planetId);
    // nullptr when the planet has no stored boss challenge; a file that is not
    // a challenge throws Xml::ReadError (core/XmlRecord.h).
    static PlayerChallengeRef LoadBossChallengeData(std::string_view planetId);
    // <data folder>/FinalBossChallenges/<planetId>FinalBossChallengeData.xml
    static void SaveFinalBossChallenge(const PlayerChallenge& finalBossChallenge,
                                       std::string_view planetId);
    // The stored final boss challenges in planet slot order; planets without
    // one are skipped.
    static std::vector<PlayerChallengeRef> LoadFinalBossChallengeData();
    // <data folder>/TrackData/<TrackID>.xml
    static void UpdateTrackData(const Track& track);
    // Mirrors the catalogue's tracks into the track directory (writing the
    // files that are missing, all of them when the directory is) and returns
    // the catalogue's tracks.
    static TrackList LoadTrackData(const TrackList& idealTracks);
    // Writes every track's file afresh and returns the tracks.
    static TrackList GenerateTrackDirectory(const TrackList& idealTracks);
};

}  // namespace Controller
