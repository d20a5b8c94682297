// The boss challenge and track files: storage the game's flows do not call,
// kept in the paths and formats these files have always had.
#include "core/AtomicFile.h"
#include "core/SaveSystem.h"
#include "core/StorageXml.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"

namespace Controller {

namespace {
std::filesystem::path StoredFile(const char* folderName, std::string_view fileName) {
    return engine::DataFolder::Path() / folderName / fileName;
}

// The planet id goes into the file name as it stands: "Mars" gives
// BossChallenges/MarsBossChallengeData.xml. There is one file per planet, so a later save replaces
// the earlier one.
std::filesystem::path BossChallengePath(std::string_view planetId) {
    return StoredFile("BossChallenges", std::string(planetId) + "BossChallengeData.xml");
}

std::filesystem::path FinalBossChallengePath(std::string_view planetId) {
    return StoredFile("FinalBossChallenges", std::string(planetId) + "FinalBossChallengeData.xml");
}

std::filesystem::path TrackFolder() { return engine::DataFolder::Path() / "TrackData"; }

// The track's id is its file name, so "T1" is kept in TrackData/T1.xml and two tracks with the
// same id would share one file.
std::filesystem::path TrackPath(const Track& track) {
    return TrackFolder() / (track.TrackID + ".xml");
}

// The folder comes first because a file cannot be created in a missing one; a folder that already
// exists is left as it is.
void WriteRecordFile(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    WriteFileAtomically(path, text);
}

// Callers check that the file exists first. Content that is not a PlayerChallenge record leaves as
// a ReadError, not as a null result.
PlayerChallengeRef ReadChallengeFile(const std::filesystem::path& path) {
    return std::make_shared<PlayerChallenge>(Xml::ReadPlayerChallenge(ReadWholeFile(path)));
}
}  // namespace

void SaveSystem::SaveBossChallenge(const PlayerChallenge& bossChallenge,
                                   std::string_view planetId) {
    WriteRecordFile(BossChallengePath(planetId), Xml::WritePlayerChallenge(bossChallenge));
    engine::Log::Info("BossChallengeSaved");
}

PlayerChallengeRef SaveSystem::LoadBossChallengeData(std::string_view planetId) {
    std::filesystem::path path = BossChallengePath(planetId);
    // Null means that nothing has been saved for this planet, which callers can tell apart from an
    // unreadable file, since that throws.
    if (!std::filesystem::exists(path)) return nullptr;
    engine::Log::Info("Challenge data loaded.");
    return ReadChallengeFile(path);
}

void SaveSystem::SaveFinalBossChallenge(const PlayerChallenge& finalBossChallenge,
                                        std::string_view planetId) {
    WriteRecordFile(FinalBossChallengePath(planetId),
                    Xml::WritePlayerChallenge(finalBossChallenge));
    engine::Log::Info("Challenge saved as final boss on " + std::string(planetId) + " planet.");
}

// Planets without a file are skipped, so a position in the result is not a position in
// kPlanetIdsBySlot: with files for the second and fourth ids alone, they come back at 0 and 1. One
// unreadable file ends the whole load with its exception.
std::vector<PlayerChallengeRef> SaveSystem::LoadFinalBossChallengeData() {
    std::vector<PlayerChallengeRef> challenges;
    for (std::string_view planetId : kPlanetIdsBySlot) {
        std::filesystem::path path = FinalBossChallengePath(planetId);
        if (std::filesystem::exists(path)) challenges.push_back(ReadChallengeFile(path));
    }
    return challenges;
}

void SaveSystem::UpdateTrackData(const Track& track) {
    WriteRecordFile(TrackPath(track), Xml::WriteTrack(track));
    engine::Log::Info("Track Updated");
}

// The files are checked for existence but not read: the result is the list passed in. Its entries
// are dereferenced, so none may be null.
TrackList SaveSystem::LoadTrackData(const TrackList& idealTracks) {
    if (!std::filesystem::exists(TrackFolder())) {
        engine::Log::Info("The directory for track data does not exist. Generating...");
        GenerateTrackDirectory(idealTracks);
    } else {
        for (const auto& track : idealTracks) {
            // A track file that exists keeps its contents, even if the ideal track now differs.
            if (!std::filesystem::exists(TrackPath(*track))) UpdateTrackData(*track);
        }
    }
    engine::Log::Info("Track Data Loaded");
    return idealTracks;
}

// Unlike the fill-in above, this rewrites the file of every track in the list. Creating the folder
// separately means that an empty list still leaves one behind.
TrackList SaveSystem::GenerateTrackDirectory(const TrackList& idealTracks) {
    std::filesystem::create_directories(TrackFolder());
    for (const auto& track : idealTracks) UpdateTrackData(*track);
    engine::Log::Info("Track directory generated");
    return idealTracks;
}

}  // namespace Controller
